// A component whose operations record their calls, as a bound game component would.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

class UiProbe : public rt::Component {
public:
    std::vector<std::string> calls;
    void Ping() { calls.push_back("Ping"); }
    void Take(int n) { calls.push_back("Take " + std::to_string(n)); }
    void Name(rt::ObjectRef o) { calls.push_back("Name " + o->name()); }
    void Fail() { throw rt::MissingReference("nothing there"); }
};

// An engine with its log kept quiet; `log()` returns what was kept since the last call.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        rt::setLogEcho(false);
        rt::takeKeptLog();
    }
    std::vector<rt::LogLine> log() { return rt::takeKeptLog(); }
    bool logged(rt::LogLevel level) {
        for (const rt::LogLine& l : log())
            if (l.level == level) return true;
        return false;
    }
    rt::GameObject& make(const std::string& name, rt::GameObject* parent = nullptr) {
        return engine.world().createObject(name, parent);
    }
    rt::Engine engine;
};
