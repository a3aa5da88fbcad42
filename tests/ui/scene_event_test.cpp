/*
 * Checks that a scene event runs its bindings when its object is shown, touched or triggered. Each
 * list calls the same probe with a different number, so the recorded calls tell which list ran and
 * in what order.
 */
#include <gtest/gtest.h>

#include "platform/ui/scene_event.h"
#include "ui_probe.h"

namespace {

class SceneEvents : public UiTest {
protected:
    SceneEvents() {
        // Hidden first, so that the first setActive(true) in a test counts as a showing.
        host.setActive(false);
        event.onShown = {rt::ButtonBinding{target.ref(), "UiProbe", "Take", 1}};
        event.onContact = {rt::ButtonBinding{target.ref(), "UiProbe", "Take", 2}};
        event.onTrigger = {rt::ButtonBinding{target.ref(), "UiProbe", "Take", 3}};
    }
    rt::GameObject& target = make("Target");
    UiProbe& probe = target.addComponent<UiProbe>();
    rt::GameObject& host = make("Host");
    rt::SceneEvent& event = host.addComponent<rt::SceneEvent>();
};

} // namespace

TEST_F(SceneEvents, RunEachTimeTheObjectIsShown) {
    host.setActive(true);
    host.setActive(false);
    host.setActive(true);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Take 1", "Take 1"}));
}

TEST_F(SceneEvents, ContactsAndTriggersRunTheirOwnBindingsFilteredByTag) {
    auto& ball = make("Ball");
    ball.setTag("Ball");
    auto& rock = make("Rock");
    event.otherTag = "Ball";
    // The handlers are called directly; rock lacks the wanted tag, so neither list runs.
    event.onCollisionEnter(rock);
    event.onTriggerEnter(rock);
    EXPECT_TRUE(probe.calls.empty());
    event.onCollisionEnter(ball);
    event.onTriggerEnter(ball);
    EXPECT_EQ(probe.calls, (std::vector<std::string>{"Take 2", "Take 3"}));
}
