/*
 * Reports an activation at once when the SDK is already running from an earlier scene, otherwise
 * starts the SDK and reports from its callback; the SDK's show and hide notices then drive the
 * game's time scale.
 */
#include "flow/Analityc.h"

#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/sdk/analytics.h"

RT_CLASS(Analityc) {
    cls.op("InitCallback", &Analityc::InitCallback);
    cls.op("OnHideGame", &Analityc::OnHideGame);
}

void Analityc::awake() {
    if (rt::analytics::isInitialized()) {
        rt::analytics::activateApp();
        return;
    }
    // The SDK outlives the scene; its callbacks find this component only while it exists.
    rt::Ref<Analityc> self(this);
    rt::analytics::init(
        [self] {
            if (Analityc* a = self.get())
                rt::Engine::contained(*a, "InitCallback", [a] { a->InitCallback(); });
        },
        [self](bool isGameShown) {
            if (Analityc* a = self.get())
                rt::Engine::contained(*a, "OnHideGame", [a, isGameShown] { a->OnHideGame(isGameShown); });
        });
}

void Analityc::InitCallback() {
    if (rt::analytics::isInitialized()) rt::analytics::activateApp();
}

// Hiding sets the scale to 0; showing sets it to 1, whatever it was before.
void Analityc::OnHideGame(bool isGameShown) { rt::engine().time().timeScale = isGameShown ? 1.0f : 0.0f; }
