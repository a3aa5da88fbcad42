// A tiny world for the round's tests: objects built in code, animators with the parameters a
// component writes, and access to registered fields by name (the scene sets private ones that way).
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

namespace roundtest {

constexpr double kFrame = 1.0 / 60;

// Sets a registered field as the content loader would; fails the test when the field is unknown.
inline void setField(rt::Component& c, const std::string& name, const rt::Value& value) {
    const rt::FieldInfo* field = c.classInfo().field(name);
    ASSERT_NE(field, nullptr) << c.className() << "." << name;
    field->set(c, value);
}

inline rt::Value getField(const rt::Component& c, const std::string& name) {
    const rt::FieldInfo* field = c.classInfo().field(name);
    if (!field) throw std::logic_error(c.className() + " has no field " + name);
    return field->get(c);
}

class RoundWorld : public ::testing::Test {
protected:
    void SetUp() override {
        rt::setLogEcho(false);
        rt::takeKeptLog();
    }
    void TearDown() override {
        rt::Registry::instance().clearStatics();
        rt::setLogEcho(true);
    }

    rt::World& world() { return engine.world(); }
    rt::GameObject& object(const std::string& name, const std::string& tag = "Untagged",
                           rt::GameObject* parent = nullptr) {
        rt::GameObject& o = world().createObject(name, parent);
        o.setTag(tag);
        return o;
    }
    // An animator that knows the named parameters of the given types.
    rt::Animator&
    animatorOn(rt::GameObject& o,
               std::initializer_list<std::pair<const char*, rt::AnimatorParameterType>> params) {
        auto& a = o.addComponent<rt::Animator>();
        for (const auto& [name, type] : params) a.addParameter(name, type);
        return a;
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine.frame(kFrame);
    }
    // Runs frames of `step` seconds until `seconds` of game time have passed.
    void runFor(double seconds, double step = kFrame) {
        for (double t = 0; t < seconds - 1e-9; t += step) engine.frame(step);
    }
    // Kept warning and error lines that mention `text`.
    static int loggedErrors(const std::string& text) {
        int n = 0;
        for (const rt::LogLine& line : rt::takeKeptLog())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    rt::Engine engine;
};

} // namespace roundtest
