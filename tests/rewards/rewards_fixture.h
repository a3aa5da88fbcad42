// A running engine with a fresh memory store and small builders for the panels' parts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "flow/PrefKeys.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

// Shared base for the reward tests. The preferences, the kept log and the component statics are
// global, so they are reset around each test, while the engine belongs to the test object.
class RewardsTest : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setLogEcho(false);
        // Throws away entries kept from earlier tests, so that loggedProblems counts this test's
        // own.
        rt::takeKeptLog();
        rt::setPrefs(rt::makeMemoryPrefs());
    }
    void TearDown() override {
        // Statics such as ChestUI::chestUI outlive the engine and would otherwise carry over into
        // the next test.
        rt::Registry::instance().clearStatics();
        rt::setLogEcho(true);
    }

    void frames(int n, double fps = 60) {
        for (int f = 0; f < n; ++f) engine.frame(1.0 / fps);
    }
    rt::GameObject& object(const std::string& name, rt::GameObject* parent = nullptr) {
        return engine.world().createObject(name, parent);
    }
    rt::Text* label(rt::GameObject& parent, const std::string& name, const std::string& text = "") {
        auto& t = object(name, &parent).addComponent<rt::Text>();
        t.text = text;
        return &t;
    }
    rt::Image* image(rt::GameObject& parent, const std::string& name, const std::string& sprite = "") {
        auto& i = object(name, &parent).addComponent<rt::Image>();
        i.sprite.name = sprite;
        return &i;
    }
    rt::Button* button(rt::GameObject& parent, const std::string& name) {
        return &object(name, &parent).addComponent<rt::Button>();
    }
    // Calls an operation as a button or the driver would: a raised error ends the call and is logged.
    bool call(rt::Component& c, const char* op, rt::Value arg = {}) {
        // A null value is passed on as no argument at all.
        return c.call(op, arg.isNull() ? nullptr : &arg);
    }
    static int wallet() { return rt::prefs().getInt(prefKeys::TotalCoin); }
    static void setWallet(int coins) { rt::prefs().setInt(prefKeys::TotalCoin, coins); }
    // Reading empties the kept log, so each call counts only the problems since the previous one.
    static size_t loggedProblems() { return rt::takeKeptLog().size(); }

    // Created once per test, so a test that runs SetUp again keeps adding to the same world.
    rt::Engine engine;
};
