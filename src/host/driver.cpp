#include "host/driver.h"

#include <cmath>
#include <cstdlib>

#include "host/dump_extras.h"
#include "host/json_writer.h"
#include "host/state_hash.h"
#include "platform/core/log.h"
#include "platform/core/number_read.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"

namespace rt::host {

void Driver::Fault::raise(std::string why) { throw Fault{std::move(why)}; }

namespace {

constexpr long long kDefaultUntilFrames = 3600;
// Coordinates beyond this are typos, not touches or places.
constexpr double kMaxCoordinate = 1e7;

bool parseNumber(const std::string& s, double& out) {
    return readNumber(s, out) && std::isfinite(out) && std::fabs(out) <= kMaxCoordinate * 1e3;
}

// Digits only: a sign, even "+", is a typo in a count.
bool parseCount(const std::string& s, long long& out) {
    int v = 0;
    if (s.empty() || s[0] < '0' || s[0] > '9' || !tryParseInt(s, v)) return false;
    out = v;
    return true;
}

const char* const kPanels[] = {"loadingScreen", "startScreen", "playScreen",  "winScreen",
                               "loseScreen",    "loseScreen2", "chestScreen", "levelScreen"};

const char* const kStates[] = {"Prepare", "Playing", "Paused", "PreGameOver", "GameOver", "Win"};

std::string joinFrom(const std::vector<std::string>& words, size_t from) {
    std::string out;
    for (size_t i = from; i < words.size(); ++i) out += (i > from ? " " : "") + words[i];
    return out;
}

} // namespace

Driver::Driver(Engine& engine, DriverOptions options, std::function<void(const std::string&)> print)
    : engine_(engine), options_(options), print_(std::move(print)) {}

void Driver::runFrames(long long n) {
    for (long long i = 0; i < n; ++i) engine_.frame(1.0 / options_.fps);
}

RunResult Driver::run(const std::vector<Command>& commands, std::string& error) {
    for (const Command& c : commands) {
        try {
            RunResult r = execute(c);
            if (r == RunResult::OutOfFrames) {
                error = "script:" + std::to_string(c.line) + ": until ran out of frames";
                return r;
            }
        } catch (const Fault& f) {
            error = "script:" + std::to_string(c.line) + ": " + f.why;
            return RunResult::ScriptFault;
        } catch (const std::exception& e) {
            error = "script:" + std::to_string(c.line) + ": " + e.what();
            return RunResult::ScriptFault;
        }
    }
    return RunResult::Finished;
}

void Driver::checkPath(const std::string& path) {
    // "Canvas/" would otherwise find Canvas, hiding a name left out of the script.
    if (path.empty() || path.front() == '/' || path.back() == '/' || path.find("//") != std::string::npos)
        Fault::raise("\"" + path + "\" is not a path of names separated by \"/\"");
}

GameObject& Driver::objectAt(const std::string& path) {
    checkPath(path);
    GameObject* o = engine_.world().findPath(path);
    if (!o) Fault::raise("no object at \"" + path + "\"");
    return *o;
}

Component& Driver::instanceOf(const std::string& className, bool forDump) {
    const ClassInfo* cls = Registry::instance().find(className);
    if (!cls) Fault::raise("no class \"" + className + "\"");
    if (cls->staticInstance)
        if (Component* c = engine_.world().component(cls->staticInstance())) return *c;
    if (Component* c = engine_.world().findComponent(*cls, !forDump)) return *c;
    Fault::raise("no instance of " + className + " in the scene");
}

Component& Driver::componentAt(const std::string& target) {
    size_t colon = target.find(':');
    std::string classPart = colon == std::string::npos ? target : target.substr(colon + 1);
    if (colon == std::string::npos) return instanceOf(classPart);
    GameObject& o = objectAt(target.substr(0, colon));
    Component* c = o.getComponent(classPart);
    if (!c) Fault::raise("no " + classPart + " on \"" + target.substr(0, colon) + "\"");
    return *c;
}

Value Driver::parseArgument(const std::string& word, const std::string& kind) {
    const bool objectKind = kind == "object" || kind.rfind("component", 0) == 0;
    if (word.rfind("@", 0) == 0) {
        // Resolved whatever the kind, so a missing object is named as such.
        GameObject& o = objectAt(word.substr(1));
        if (!objectKind) Fault::raise("\"" + word + "\" is an object, not " + (kind.empty() ? "text" : kind));
        return o.id();
    }
    if (objectKind) {
        if (word.empty() || word == "null") return Value();
        return objectAt(word).id();
    }
    if (kind == "bool") {
        if (word == "true") return true;
        if (word == "false") return false;
        Fault::raise("\"" + word + "\" is not true or false");
    }
    if (kind == "int") {
        int v = 0;
        if (!tryParseInt(word, v)) Fault::raise("\"" + word + "\" is not a whole number");
        return v;
    }
    if (kind == "float") {
        double d = 0;
        if (!parseNumber(word, d)) Fault::raise("\"" + word + "\" is not a number");
        return static_cast<float>(d);
    }
    if (kind == "vec3") {
        std::string s = word;
        for (char& ch : s)
            if (ch == '[' || ch == ']' || ch == ',') ch = ' ';
        std::vector<std::string> parts;
        std::string why;
        splitWords(s, parts, why);
        double x, y, z;
        if (parts.size() != 3 || !parseNumber(parts[0], x) || !parseNumber(parts[1], y) ||
            !parseNumber(parts[2], z))
            Fault::raise("\"" + word + "\" is not a vector x,y,z");
        return Vec3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }
    if (kind.empty()) {
        // An operation argument of no declared kind: a number, or a text.
        int i = 0;
        double d = 0;
        if (tryParseInt(word, i)) return i;
        if (parseNumber(word, d)) return static_cast<float>(d);
        return word;
    }
    return word;
}

std::string Driver::fieldText(const Component& c, const std::string& field) {
    const FieldInfo* f = c.classInfo().field(field);
    if (!f) Fault::raise(c.className() + " has no field \"" + field + "\"");
    Value v = f->get(c);
    if (auto* s = std::get_if<std::string>(&v.v)) return *s;
    JsonWriter w;
    w.value(v);
    return w.str();
}

bool Driver::condition(const std::vector<std::string>& words, size_t from) {
    if (words.size() <= from) Fault::raise("until needs a condition");
    const std::string& kind = words[from];
    auto needEquals = [&](size_t at) {
        if (words.size() <= at || words[at] != "=") Fault::raise(kind + " condition needs \"= VALUE\"");
        return joinFrom(words, at + 1);
    };
    if (kind == "visible" || kind == "hidden") {
        if (words.size() != from + 2) Fault::raise(kind + " needs one PATH");
        checkPath(words[from + 1]);
        // An object the next scene brings is not shown yet: a script may wait for a scene to load.
        GameObject* o = engine_.world().findPath(words[from + 1]);
        if (!o) return false;
        bool shown = o->activeInHierarchy();
        return kind == "visible" ? shown : !shown;
    }
    if (kind == "label") {
        if (words.size() < from + 3) Fault::raise("label needs PATH = TEXT");
        std::string want = needEquals(from + 2);
        GameObject& o = objectAt(words[from + 1]);
        Component* text = o.getComponent("Text");
        if (!text) Fault::raise("no label at \"" + words[from + 1] + "\"");
        return fieldText(*text, "text") == want;
    }
    if (kind == "field") {
        if (words.size() < from + 3) Fault::raise("field needs CLASS.FIELD = VALUE");
        const std::string& target = words[from + 1];
        size_t dot = target.rfind('.');
        if (dot == std::string::npos) Fault::raise("field wants CLASS.FIELD");
        std::string want = needEquals(from + 2);
        Component& c = componentAt(target.substr(0, dot));
        std::string have = fieldText(c, target.substr(dot + 1));
        double a, b;
        if (parseNumber(have, a) && parseNumber(want, b))
            return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(b));
        return have == want;
    }
    if (kind == "pref") {
        if (words.size() < from + 3) Fault::raise("pref needs KEY = VALUE");
        std::string want = needEquals(from + 2);
        const auto& entries = prefs().entries();
        auto it = entries.find(words[from + 1]);
        if (it == entries.end()) return false;
        double w;
        if (!parseNumber(want, w)) Fault::raise("pref condition wants a number");
        double have = it->second.type == PrefType::Int ? it->second.i : it->second.f;
        return std::fabs(have - w) <= 1e-6 * std::max(1.0, std::fabs(w));
    }
    if (kind == "state") {
        if (words.size() != from + 2) Fault::raise("state needs one NAME");
        Component& gm = instanceOf("GameManager");
        std::string field = gm.classInfo().field("_gameState") ? "_gameState" : "GameState";
        int v = parseInt(fieldText(gm, field));
        return v >= 0 && v < 6 && words[from + 1] == kStates[v];
    }
    Fault::raise("unknown condition \"" + kind + "\"");
}

RunResult Driver::execute(const Command& c) {
    const auto& a = c.args;
    if (c.name == "frames") {
        long long n;
        if (!parseCount(a[0], n)) Fault::raise("frames wants a count");
        runFrames(n);
    } else if (c.name == "until") {
        std::vector<std::string> words = a;
        long long max = kDefaultUntilFrames;
        if (words.size() >= 3 && words[words.size() - 2] == "max") {
            if (!parseCount(words.back(), max)) Fault::raise("max wants a count");
            words.resize(words.size() - 2);
        }
        condition(words, 0); // a bad condition is a script fault before any frame runs
        for (long long i = 0; i < max; ++i) {
            runFrames(1);
            if (condition(words, 0)) return RunResult::Finished;
        }
        if ((words[0] == "visible" || words[0] == "hidden") && words.size() > 1)
            objectAt(words[1]); // never there
        return RunResult::OutOfFrames;
    } else if (c.name == "down" || c.name == "move") {
        double x, y;
        if (!parseNumber(a[0], x) || !parseNumber(a[1], y)) Fault::raise(c.name + " wants X Y");
        if (c.name == "down")
            engine_.input().pointerDown(static_cast<float>(x), static_cast<float>(y));
        else
            engine_.input().pointerMove(static_cast<float>(x), static_cast<float>(y));
    } else if (c.name == "up") {
        engine_.input().pointerUp();
    } else if (c.name == "click") {
        std::string why;
        if (!pressButton(objectAt(a[0]), why)) Fault::raise(why);
    } else if (c.name == "call") {
        size_t dot = a[0].rfind('.');
        if (dot == std::string::npos) Fault::raise("call wants CLASS.OP");
        Component& target = componentAt(a[0].substr(0, dot));
        const OpInfo* op = target.classInfo().op(a[0].substr(dot + 1));
        if (!op) Fault::raise(target.className() + " has no operation \"" + a[0].substr(dot + 1) + "\"");
        const std::string opName = target.className() + "." + op->name;
        if (op->argKind.empty() && a.size() > 1) Fault::raise(opName + " takes no argument");
        if (!op->argKind.empty() && a.size() < 2)
            Fault::raise(opName + " needs an argument (" + op->argKind + ")");
        Value arg = a.size() > 1 ? parseArgument(a[1], op->argKind) : Value();
        target.call(op->name, &arg);
    } else if (c.name == "set") {
        size_t dot = a[0].rfind('.');
        if (dot == std::string::npos) Fault::raise("set wants CLASS.FIELD");
        Component& target = componentAt(a[0].substr(0, dot));
        const FieldInfo* f = target.classInfo().field(a[0].substr(dot + 1));
        if (!f) Fault::raise(target.className() + " has no field \"" + a[0].substr(dot + 1) + "\"");
        f->set(target, parseArgument(a[1], f->kind));
    } else if (c.name == "text") {
        GameObject& o = objectAt(a[0]);
        Component* label = o.getComponent("Text");
        if (!label) Fault::raise("no label at \"" + a[0] + "\"");
        std::string value = a.size() == 2 ? a[1] : joinFrom(a, 1);
        label->classInfo().field("text")->set(*label, value);
    } else if (c.name == "place") {
        double x, y, z;
        if (!parseNumber(a[1], x) || !parseNumber(a[2], y) || !parseNumber(a[3], z))
            Fault::raise("place wants X Y Z");
        // A body is placed as game code places one, without sweeping the way from where it stood.
        GameObject& o = objectAt(a[0]);
        Vec3 to{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
        if (auto* body = o.getComponent<Rigidbody>())
            body->setPosition(to);
        else
            o.setPosition(to);
    } else if (c.name == "active") {
        if (a[1] != "true" && a[1] != "false") Fault::raise("active wants true or false");
        objectAt(a[0]).setActive(a[1] == "true");
    } else if (c.name == "pref") {
        if (a[0] == "int") {
            int v;
            if (!tryParseInt(a[2], v)) Fault::raise("pref int wants a whole number");
            prefs().setInt(a[1], v);
        } else if (a[0] == "float") {
            double d;
            if (!parseNumber(a[2], d)) Fault::raise("pref float wants a number");
            prefs().setFloat(a[1], static_cast<float>(d));
        } else {
            Fault::raise("pref wants int or float");
        }
    } else if (c.name == "load") {
        if (!engine_.hasScene(a[0])) Fault::raise("no scene \"" + a[0] + "\"");
        engine_.loadScene(a[0]);
    } else if (c.name == "ads") {
        std::string why;
        if (!steerAds(a, why)) Fault::raise(why);
    } else if (c.name == "dump") {
        std::string line, why;
        if (!dumpWords(a, line, why)) Fault::raise(why);
        print_(line);
    }
    return RunResult::Finished;
}

void Driver::header(JsonWriter& w, const std::string& what) {
    w.beginObject();
    w.key("frame").number(static_cast<long long>(engine_.time().frameCount));
    w.key("t").number(engine_.time().unscaledTime);
    w.key("dump").string(what);
}

void Driver::writeComponentFields(JsonWriter& w, const Component& c) {
    w.beginObject();
    for (const FieldInfo& f : c.classInfo().fields) {
        w.key(f.name);
        try {
            w.value(f.get(c));
        } catch (const std::exception&) {
            w.null();
        }
    }
    w.endObject();
}

bool Driver::dump(const std::string& what, std::string& line, std::string& why) {
    std::vector<std::string> words;
    if (!splitWords(what, words, why)) return false;
    return dumpWords(words, line, why);
}

bool Driver::dumpWords(const std::vector<std::string>& words, std::string& line, std::string& why) {
    if (words.empty() || words.size() > 2) {
        why = "dump wants WHAT and at most one name (quote a name with spaces)";
        return false;
    }
    const std::string& kind = words[0];
    std::string arg = words.size() > 1 ? words[1] : "";
    JsonWriter w;
    try {
        if (kind == "prefs") {
            header(w, "prefs");
            w.key("prefs").beginObject();
            for (const auto& [key, v] : prefs().entries()) {
                w.key(key).beginObject().key("type").string(v.type == PrefType::Int ? "int" : "float");
                w.key("value");
                if (v.type == PrefType::Int)
                    w.number(static_cast<long long>(v.i));
                else
                    w.number(v.f);
                w.endObject();
            }
            w.endObject();
        } else if (kind == "hash") {
            header(w, "hash");
            w.key("hash").string(std::to_string(sceneHash(engine_.world())));
        } else if (kind == "panels") {
            Component& ui = instanceOf("UIManager", true);
            header(w, "panels");
            w.key("panels").beginObject();
            for (const char* p : kPanels) {
                const FieldInfo* f = ui.classInfo().field(p);
                GameObject* o = f ? resolveObject(f->get(ui).isNull() ? Id{} : f->get(ui).asId()) : nullptr;
                w.key(p).boolean(o && o->activeInHierarchy());
            }
            w.endObject();
        } else if (kind == "object") {
            GameObject& o = objectAt(arg);
            header(w, "object");
            w.key("object").beginObject();
            w.key("name").string(o.name()).key("tag").string(o.tag()).key("active").boolean(
                o.activeInHierarchy());
            w.key("position").value(o.position()).key("euler").value(o.eulerAngles());
            w.key("parent");
            if (o.parent())
                w.string(o.parent()->path());
            else
                w.null();
            w.key("components").beginObject();
            for (Component* c : o.components()) {
                w.key(c->className());
                writeComponentFields(w, *c);
            }
            w.endObject().endObject();
        } else if (kind == "component") {
            Component& c = instanceOf(arg, true);
            header(w, "component");
            w.key("path")
                .string(c.gameObject().path())
                .key("active")
                .boolean(c.gameObject().activeInHierarchy());
            w.key("component");
            writeComponentFields(w, c);
        } else if (kind == "tag") {
            header(w, "tag");
            w.key("objects").beginArray();
            for (GameObject* o : engine_.world().findAllWithTag(arg))
                w.beginObject()
                    .key("path")
                    .string(o->path())
                    .key("position")
                    .value(o->position())
                    .endObject();
            w.endArray();
        } else if (kind == "label" || kind == "slider") {
            GameObject& o = objectAt(arg);
            Component* c = o.getComponent(kind == "label" ? "Text" : "Slider");
            if (!c) Fault::raise("no " + kind + " at \"" + arg + "\"");
            header(w, kind);
            w.key(kind == "label" ? "text" : "value")
                .value(c->classInfo().field(kind == "label" ? "text" : "value")->get(*c));
        } else if (kind == "log") {
            header(w, "log");
            auto lines = takeKeptLog();
            for (LogLevel level : {LogLevel::Error, LogLevel::Warning}) {
                w.key(level == LogLevel::Error ? "errors" : "warnings").beginArray();
                for (const LogLine& l : lines)
                    if (l.level == level) w.string(l.text);
                w.endArray();
            }
        } else if (!dumpExtra(
                       engine_, kind, arg, [&](JsonWriter& out) { header(out, kind); }, w, why)) {
            if (why.empty()) why = "unknown dump \"" + kind + "\"";
            return false;
        }
    } catch (const Fault& f) {
        why = f.why;
        return false;
    }
    w.endObject();
    line = w.str();
    return true;
}

} // namespace rt::host
