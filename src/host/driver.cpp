/*
 * Runs a parsed script one command at a time and stops at the first that fails. Handlers and name
 * lookups raise Fault without knowing the script line; `run` catches it and adds the line of the
 * current command. The lookups build on one another: `componentAt` uses `objectAt` for a path and
 * `instanceOf` for a bare class, and `objectAt` turns the null of `findObject` into a Fault.
 */
#include "host/driver.h"

#include "host/commands.h"
#include "host/dumps.h"
#include "platform/core/registry.h"

namespace rt::host {

Driver::Driver(Engine& engine, DriverOptions options, rt::Function<void(const std::string&)> print)
    : engine_(engine), options_(options), print_(std::move(print)) {}

void Driver::runFrames(long long n) {
    // Each step has the same length, 1/60 s by default, whatever the real time taken, so a
    // script's frame counts do not depend on the machine's speed.
    for (long long i = 0; i < n; ++i) engine_.frame(1.0 / options_.fps);
}

RunResult Driver::run(const std::vector<Command>& commands, std::string& error) {
    for (const Command& c : commands) {
        try {
            const CommandRow* row = findCommand(c.name);
            if (!row) Fault::raise("unknown command \"" + c.name + "\"");
            if (row->run(*this, c.args) == RunResult::OutOfFrames) {
                // Running out of frames is a result and not an exception, so its message is made
                // here.
                error = Fault{c.line, "until ran out of frames"}.message();
                return RunResult::OutOfFrames;
            }
        } catch (const Fault& f) {
            error = Fault{c.line, f.why}.message();
            return RunResult::ScriptFault;
        } catch (const std::exception& e) {
            error = Fault{c.line, e.what()}.message();
            return RunResult::ScriptFault;
        }
    }
    return RunResult::Finished;
}

std::string Driver::dump(const std::string& what) { return dumpLine(*this, splitWords(what)); }

GameObject* Driver::findObject(const std::string& path) {
    // "Canvas/" would otherwise find Canvas, hiding a name left out of the script.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
        Fault::raise("\"" + path + "\" is not a path of names separated by \"/\"");
    return engine_.world().findPath(path);
}

GameObject& Driver::objectAt(const std::string& path) {
    GameObject* o = findObject(path);
    if (!o) Fault::raise("no object at \"" + path + "\"");
    return *o;
}

Component& Driver::instanceOf(const std::string& className, bool forDump) {
    const ClassInfo* cls = Registry::instance().find(className);
    if (!cls) Fault::raise("no class \"" + className + "\"");
    // The static instance may still be null; the search of the scene then takes over.
    if (cls->staticInstance)
        if (Component* c = engine_.world().component(cls->staticInstance())) return *c;
    if (Component* c = engine_.world().findComponent(*cls, !forDump)) return *c;
    Fault::raise("no instance of " + className + " in the scene");
}

Component& Driver::componentAt(const std::string& target) {
    size_t colon = target.find(':');
    // The first colon divides the target: `Canvas/Play:Button` gives the object `Canvas/Play` and
    // the class `Button`.
    std::string classPart = colon == std::string::npos ? target : target.substr(colon + 1);
    if (colon == std::string::npos) return instanceOf(classPart);
    GameObject& o = objectAt(target.substr(0, colon));
    Component* c = o.getComponent(classPart);
    if (!c) Fault::raise("no " + classPart + " on \"" + target.substr(0, colon) + "\"");
    return *c;
}

} // namespace rt::host
