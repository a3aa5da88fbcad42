/*
 * Runs Analityc in a real engine. The scene installs the analytics service, each wake() adds the
 * component to a new object, and a frame lets the pending initialisation complete. The tests then
 * read the service's counters and the engine's time scale.
 */
#include <gtest/gtest.h>

#include "flow/Analityc.h"
#include "platform/core/engine.h"
#include "platform/sdk/analytics.h"

namespace {

struct AnalyticsScene {
    AnalyticsScene() { rt::analytics::installAnalytics(engine, ""); }
    Analityc& wake() {
        return engine.world().addComponent<Analityc>(engine.world().createObject("Analytics"));
    }
    rt::analytics::AnalyticsService& sdk() { return *rt::analytics::AnalyticsSystem::find(); }
    rt::Engine engine;
};

} // namespace

TEST(AnalitycTest, WakingStartsTheSdkAndTheCompletionReportsAnActivation) {
    AnalyticsScene scene;
    scene.wake();
    EXPECT_EQ(scene.sdk().initCalls(), 1);
    EXPECT_EQ(scene.sdk().activations(), 0);
    // The completion arrives with this frame, which is why activations is 0 before it and 1 after
    // it.
    scene.engine.frame(1.0 / 60);
    EXPECT_TRUE(scene.sdk().initialized());
    EXPECT_EQ(scene.sdk().activations(), 1);
}

TEST(AnalitycTest, WokenAgainAfterInitialisationItOnlyReportsAnActivation) {
    AnalyticsScene scene;
    scene.wake();
    scene.engine.frame(1.0 / 60);
    scene.wake();
    EXPECT_EQ(scene.sdk().initCalls(), 1);
    EXPECT_EQ(scene.sdk().activations(), 2);
}

TEST(AnalitycTest, TheSdkCoveringTheGamePausesItAndLeavingResumesAtFullSpeed) {
    AnalyticsScene scene;
    scene.wake();
    scene.engine.frame(1.0 / 60);
    // Starting from 0.5 tells the two possible endings apart: closing the overlay sets the scale
    // to 1 and does not bring back 0.5.
    scene.engine.time().timeScale = 0.5f;
    scene.sdk().openOverlay();
    EXPECT_EQ(scene.engine.time().timeScale, 0.0f);
    scene.engine.frame(1.0 / 60);
    EXPECT_EQ(scene.engine.time().deltaTime, 0.0f);
    scene.sdk().closeOverlay();
    EXPECT_EQ(scene.engine.time().timeScale, 1.0f);
}
