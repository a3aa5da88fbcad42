#include "content/scene_loader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>

#include "content/file_check.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text_file.h"
#include "platform/ui/sprite_sheet.h"

namespace rt::content {
namespace {

// Keys and kinds are compared as views: their lengths first, with no count of a literal's letters.
using namespace std::string_view_literals;

// Content files are small; anything bigger is not one of ours.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxDepth = 64;

// `path` below `dir`; an absolute `path` stands for itself.
std::string joinPath(const std::string& dir, const std::string& path) {
    if (dir.empty() || (!path.empty() && path[0] == '/')) return path;
    return dir.back() == '/' ? dir + path : dir + "/" + path;
}

// The content's list of its files as they were written (sums.json): each file's length, sum and the
// name it gives. Nothing when there is no list; a list that cannot be read is logged, and the files
// it would have vouched for are checked in full.
using Sums = std::map<std::string, FileCheck::Listed, std::less<>>;
Sums readSums(const std::string& dir) {
    Sums sums;
    std::string text;
    if (!readTextFile(joinPath(dir, "sums.json"), kMaxFileBytes, text)) return sums;
    Json doc;
    if (!Json::parse(text, doc) || !doc.isObject()) {
        logWarning("content: sums.json is not a JSON object; every file is checked in full");
        return sums;
    }
    // Sixteen hex digits, nothing else.
    auto readSum = [](const Json* sum, std::uint64_t& out) {
        const std::string& digits = sum ? sum->asString() : std::string();
        if (digits.size() != 16 || !std::all_of(digits.begin(), digits.end(), [](char c) {
                return std::isxdigit(static_cast<unsigned char>(c));
            }))
            return false;
        out = std::strtoull(digits.c_str(), nullptr, 16);
        return true;
    };
    for (const Json::Member& m : doc.members()) {
        const Json* bytes = m.value.find("bytes");
        const Json* name = m.value.find("name");
        FileCheck::Listed listed;
        if (!bytes || !bytes->isWhole() || bytes->asLongLong() < 0 || !name || !name->isString() ||
            !readSum(m.value.find("sum"), listed.sum)) {
            logWarning("content: sums.json: \"" + m.key +
                       "\" wants a length, a sum and a name; it is checked in full");
            continue;
        }
        listed.listed = true;
        listed.bytes = static_cast<std::size_t>(bytes->asLongLong());
        listed.name = name->asString();
        sums.emplace(m.key, std::move(listed));
    }
    return sums;
}

// Where an object or a component sits in its file, as "objects[3] (Ball).children[0] (Hand)" or
// "...components[2]"; spelled out, like a field's place, only when there is something to say.
struct Spot {
    const Spot* outer = nullptr;       // the object this one is inside; none for a file's top objects
    const char* list = nullptr;        // "objects", "children" or "components"; none for a template's root
    std::size_t index = 0;             // in that list
    const std::string* name = nullptr; // an object's, once it is read

    std::string str() const {
        std::string s = outer ? outer->str() + "." : std::string();
        s += list ? std::string(list) + "[" + std::to_string(index) + "]" : std::string("root");
        return name ? s + " (" + *name + ")" : s;
    }
};

// Where a value sits in its file, spelled out only when there is something to say about it: a field
// of a component, then the member names and list indices inside the field's value.
struct Place {
    const Spot* base = nullptr;       // the component whose field this is
    const Place* outer = nullptr;     // or the place this one is inside
    const std::string* key = nullptr; // a member: ".key"; else, inside `outer`, an element "[index]"
    std::size_t index = 0;

    std::string str() const {
        std::string s = outer ? outer->str() : base->str();
        if (key) return s + "." + *key;
        return outer ? s + "[" + std::to_string(index) + "]" : s;
    }
};

struct PendingField {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    const Spot* componentPlace;
    const std::string* name; // the field's
    GameObject* scopeRoot;   // where "@" paths start in a template; null in a scene
    Place place() const { return {componentPlace, nullptr, name}; }
};

// Template names to their roots, shared by a scene and the templates it builds later.
using Templates = std::map<std::string, Id>;

class Loader {
public:
    Loader(World& world, std::string contentDir, LoadReport& report,
           std::shared_ptr<Templates> templates = std::make_shared<Templates>())
        : world_(world), dir_(std::move(contentDir)), report_(report), templates_(std::move(templates)) {}

    void loadFile(const std::string& fileName, const std::string& text) {
        file_ = fileName;
        Json doc;
        if (!Json::parse(text, doc)) {
            error("", "not valid JSON");
            return;
        }
        loadDocument(doc);
    }

    void setFile(const std::string& fileName) { file_ = fileName; }
    // The content's list of sums, read already; otherwise the loader reads it with the templates.
    void setSums(const Sums& sums) { sums_ = &sums; }

    // The file `file_`, read and parsed as JSON.
    void loadDocument(const Json& doc) {
        if (!doc.isObject()) {
            error("", "the file must hold one JSON object");
            return;
        }
        if (const Json* table = doc.find("templates")) loadTemplates(*table);
        const std::size_t templateErrors = report_.errors.size();
        buildObjects(doc);
        finishTemplates(templateErrors);
    }

    void buildObjects(const Json& doc) {
        const Json* objects = doc.find("objects");
        if (!objects || !objects->isArray()) {
            error("", "\"objects\" must be a list of objects");
            return;
        }
        for (size_t i = 0; i < objects->items().size(); ++i)
            buildObject(objects->items()[i], nullptr, spots_.emplace_back(Spot{nullptr, "objects", i}), 0);
        fillFields(nullptr);
        checkSprites(made_);
    }

    // Builds the template file `path` into the waiting `root`.
    void fillTemplate(GameObject& root, const std::string& path) {
        file_ = path;
        std::string text;
        if (!readContent(path, text)) {
            error("", "cannot read the file (missing, unreadable or too large)");
            return;
        }
        Json doc;
        const bool valid = Json::parse(text, doc);
        const Json* rootJson = doc.find("root");
        if (!rootJson) {
            error("", !valid ? "not valid JSON" : "a template file holds one \"root\" object");
            return;
        }
        if (buildObject(*rootJson, nullptr, spots_.emplace_back(), 0, &root)) fillFields(&root);
        checkSprites(world_.roots());
    }

    void rollBack() {
        for (GameObject* o : made_) world_.destroy(*o);
        world_.flushDestroyed();
    }

private:
    void error(const std::string& place, const std::string& what) {
        report_.errors.push_back(file_ + ": " + (place.empty() ? "" : place + ": ") + what);
    }

    void error(const Place& place, const std::string& what) { error(place.str(), what); }

    void error(const Spot& place, const std::string& what) { error(place.str(), what); }

    void warning(const std::string& place, const std::string& what) {
        report_.warnings.push_back(file_ + ": " + place + ": " + what);
    }

    // Sprite names given to fields, with where they were given.
    void noteSprites(const PendingField& p, const Value& v) {
        if (elementKind(p.field->kind) != "sprite"sv) return;
        if (v.is<std::string>()) spriteUses_.push_back({v.asString(), file_, p.place().str()});
        if (v.is<std::vector<Value>>())
            for (const Value& item : v.asList())
                if (item.is<std::string>()) spriteUses_.push_back({item.asString(), file_, p.place().str()});
    }

    const SpriteSheet* findSheet(const GameObject& o) const {
        if (const auto* sheet = o.getComponent<SpriteSheet>()) return sheet;
        for (size_t i = 0; i < o.childCount(); ++i)
            if (const SpriteSheet* sheet = findSheet(o.child(i))) return sheet;
        return nullptr;
    }

    // Against the first sprite sheet found under `tops`.
    void checkSprites(const std::vector<GameObject*>& tops) {
        const SpriteSheet* sheet = nullptr;
        for (const GameObject* o : tops)
            if ((sheet = findSheet(*o))) break;
        if (!sheet) return;
        for (const SpriteUse& use : spriteUses_)
            if (!use.name.empty() && !sheet->find(use.name))
                report_.warnings.push_back(use.file + ": " + use.place + ": unknown sprite \"" + use.name +
                                           "\", drawn as nothing");
    }

    // A template's file is read and checked as JSON with its scene, so a missing or damaged one
    // fails the scene, but built only when a level of it is first played. The checks run while the
    // scene is built (finishTemplates).
    void loadTemplates(const Json& table) {
        if (!table.isObject()) {
            error("templates", "must map names to files");
            return;
        }
        std::vector<std::string> files;
        std::vector<FileCheck::Listed> listed;
        Sums read;
        const Sums& sums = sums_ ? *sums_ : (read = readSums(dir_));
        for (const Json::Member& m : table.members()) {
            if (!m.value.isString()) {
                error("templates." + m.key, "must name a file");
                continue;
            }
            const std::string& path = m.value.asString();
            if (!contentPath(path)) {
                error("templates." + m.key, "cannot read " + path);
                continue;
            }
            auto fill = [dir = dir_, path, templates = templates_](GameObject& root) {
                LoadReport report;
                Loader(root.world(), dir, report, templates).fillTemplate(root, path);
                for (const std::string& e : report.errors) logError(e);
                for (const std::string& w : report.warnings) logWarning(w);
                return report.ok();
            };
            const Id root = world_.makeTemplate("", std::move(fill)).root;
            (*templates_)[m.key] = root;
            made_.push_back(world_.object(root));
            checked_.push_back({m.key, path, root});
            files.push_back(joinPath(dir_, path));
            const auto known = sums.find(path);
            listed.push_back(known != sums.end() ? known->second : FileCheck::Listed{});
        }
        check_.start(std::move(files), kMaxFileBytes, {"root", "name"}, std::move(listed));
    }

    // The templates' checks: an unreadable or damaged file is an error of the scene's, in the place
    // of the templates' own errors (before those of its objects); a sound one's root goes by the
    // name its file gives until it is built, as references to it are described by name.
    void finishTemplates(std::size_t errorsBefore) {
        const std::vector<FileCheck::Result> results = check_.finish();
        std::vector<std::string> faults;
        for (std::size_t i = 0; i < results.size(); ++i) {
            const CheckedTemplate& t = checked_[i];
            if (!results[i].read)
                faults.push_back(file_ + ": templates." + t.name + ": cannot read " + t.path);
            else if (!results[i].valid)
                faults.push_back(t.path + ": not valid JSON");
            else if (GameObject* root = world_.object(t.root))
                root->setName(results[i].name);
        }
        report_.errors.insert(report_.errors.begin() + static_cast<std::ptrdiff_t>(errorsBefore),
                              faults.begin(), faults.end());
    }

    // A content file's path, which may not lead out of the content folder.
    static bool contentPath(const std::string& path) {
        return path.find("..") == std::string::npos && (path.empty() || path[0] != '/');
    }

    bool readContent(const std::string& path, std::string& text) {
        return contentPath(path) && readTextFile(joinPath(dir_, path), kMaxFileBytes, text);
    }

    // A number past the float range would become infinite and poison every transform it touches.
    static bool finiteFloat(const Json& j) {
        return j.isNumber() && std::isfinite(static_cast<float>(j.asDouble()));
    }

    static Vec3 readVec3(const Json& j, bool& ok) {
        const std::vector<Json>& v = j.items();
        ok = j.isArray() && v.size() == 3 && finiteFloat(v[0]) && finiteFloat(v[1]) && finiteFloat(v[2]);
        return ok ? Vec3{v[0].asFloat(), v[1].asFloat(), v[2].asFloat()} : Vec3{};
    }

    // A new object, or the waiting template root `into`.
    // `place`, kept with the loader's others, takes the object's name once it is read.
    GameObject* buildObject(const Json& j, GameObject* parent, Spot& place, int depth,
                            GameObject* into = nullptr) {
        if (depth > kMaxDepth) {
            error(place, "objects nest too deep");
            return nullptr;
        }
        if (!j.isObject()) {
            error(place, "an object must be a JSON object");
            return nullptr;
        }
        const Json* nameJson = j.find("name");
        if (!nameJson || !nameJson->isString()) {
            error(place, "an object needs a \"name\"");
            return nullptr;
        }
        const std::string& name = nameJson->asString();
        if (name.empty() || name.find('/') != std::string::npos) {
            error(place, "object name \"" + name + "\" must be non-empty and without '/'");
            return nullptr;
        }
        place.name = &name;
        const Spot& here = place;
        if (into) into->setName(name);
        GameObject& o = into ? *into : world_.createObject(name, parent);
        if (!parent && !into) made_.push_back(&o);
        for (const Json::Member& m : j.members()) {
            const std::string& key = m.key;
            const Json& v = m.value;
            bool ok = true;
            if (key == "name"sv || key == "components"sv || key == "children"sv) continue;
            if (key == "tag"sv) {
                ok = v.isString();
                if (ok) o.setTag(v.asString());
            } else if (key == "active"sv) {
                ok = v.isBool();
                if (ok) o.setActive(v.asBool());
            } else if (key == "position"sv) {
                o.setLocalPosition(readVec3(v, ok));
            } else if (key == "euler"sv) {
                o.setLocalEulerAngles(readVec3(v, ok));
            } else if (key == "scale"sv) {
                o.setLocalScale(readVec3(v, ok));
            } else {
                error(here, "unknown key \"" + key + "\"");
                continue;
            }
            if (!ok) error(here.str() + "." + key, "has the wrong type");
        }
        if (const Json* list = j.find("components")) buildComponents(o, *list, here);
        if (const Json* kids = j.find("children")) {
            if (!kids->isArray()) {
                error(here, "\"children\" must be a list");
            } else {
                for (size_t i = 0; i < kids->items().size(); ++i)
                    buildObject(kids->items()[i], &o, spots_.emplace_back(Spot{&here, "children", i}),
                                depth + 1);
            }
        }
        return &o;
    }

    void buildComponents(GameObject& o, const Json& list, const Spot& here) {
        if (!list.isArray()) {
            error(here, "\"components\" must be a list");
            return;
        }
        for (size_t i = 0; i < list.items().size(); ++i) {
            const Json& c = list.items()[i];
            const Spot& place = spots_.emplace_back(Spot{&here, "components", i});
            const Json* clsJson = c.find("class");
            if (!clsJson || !clsJson->isString()) {
                error(place, "a component needs a \"class\"");
                continue;
            }
            const std::string& cls = clsJson->asString();
            const ClassInfo* info = Registry::instance().find(cls);
            if (!info) {
                error(place, "unknown class \"" + cls + "\"");
                continue;
            }
            Component& comp = world_.addComponentDormant(o, *info);
            if (const Json* enabled = c.find("enabled")) {
                if (enabled->isBool())
                    comp.setEnabled(enabled->asBool());
                else
                    error(place.str() + ".enabled", "must be true or false");
            }
            const Json* fields = c.find("fields");
            if (!fields) continue;
            if (!fields->isObject()) {
                error(place, "\"fields\" must be an object");
                continue;
            }
            for (const Json::Member& m : fields->members()) {
                const FieldInfo* f = info->field(m.key);
                if (!f) {
                    error(place, cls + " has no field \"" + m.key + "\"");
                    continue;
                }
                pending_.push_back({&comp, f, &m.value, &place, &m.key, nullptr});
            }
        }
    }

    static bool isReferenceKind(std::string_view kind) {
        return kind == "object"sv || kind.starts_with("component"sv);
    }

    static bool isListKind(std::string_view kind) { return kind.size() > 2 && kind.ends_with("[]"sv); }

    static std::string_view elementKind(std::string_view kind) {
        return isListKind(kind) ? kind.substr(0, kind.size() - 2) : kind;
    }

    bool toValue(const Json& j, std::string_view kind, GameObject* scope, const Place& place, Value& out) {
        if (isListKind(kind)) {
            if (!j.isArray()) {
                error(place, "wants a list");
                return false;
            }
            std::vector<Value> items;
            items.reserve(j.items().size());
            const std::string_view inner = elementKind(kind);
            for (size_t i = 0; i < j.items().size(); ++i) {
                Value v;
                if (!toValue(j.items()[i], inner, scope, Place{nullptr, &place, nullptr, i}, v)) return false;
                items.push_back(std::move(v));
            }
            out = std::move(items);
            return true;
        }
        if (j.isNull()) {
            out = Value();
            return true;
        }
        if (isReferenceKind(kind)) {
            if (!j.isString() || !j.asString().starts_with('@')) {
                error(place, "wants an object path \"@...\"");
                return false;
            }
            std::string path = j.asString().substr(1);
            GameObject* target = resolvePath(path, scope);
            if (!target) {
                error(place, "path \"" + path + "\" does not resolve");
                return false;
            }
            out = target->id();
            return true;
        }
        if (kind == "template"sv) {
            if (!j.isString() || !j.asString().starts_with('#')) {
                error(place, "wants a template \"#name\"");
                return false;
            }
            auto it = templates_->find(j.asString().substr(1));
            if (it == templates_->end()) {
                error(place, "no template named \"" + j.asString().substr(1) + "\"");
                return false;
            }
            out = it->second;
            return true;
        }
        return plainValue(j, place, out);
    }

    bool plainValue(const Json& j, const Place& place, Value& out) {
        if (j.isBool())
            out = j.asBool();
        else if (j.isWhole()) {
            long long v = j.asLongLong();
            if (v < INT32_MIN || v > INT32_MAX) {
                error(place, "number out of range");
                return false;
            }
            out = static_cast<int>(v);
        } else if (j.isNumber()) {
            if (!finiteFloat(j)) {
                error(place, "number out of range");
                return false;
            }
            out = j.asFloat();
        } else if (j.isString())
            out = j.asString();
        else if (j.isArray()) {
            std::vector<Value> items;
            items.reserve(j.items().size());
            for (const Json& item : j.items()) {
                Value v;
                if (!plainValue(item, place, v)) return false;
                items.push_back(std::move(v));
            }
            out = std::move(items);
        } else if (j.isObject()) {
            // A structured value (a button binding, say): its entries in order, as a list.
            std::vector<Value> items;
            items.reserve(j.members().size());
            for (const Json::Member& m : j.members()) {
                Value v;
                if (m.value.isString() && m.value.asString().starts_with('@')) {
                    GameObject* target = resolvePath(m.value.asString().substr(1), currentScope_);
                    if (!target) {
                        error(Place{nullptr, &place, &m.key}.str(), "path does not resolve");
                        return false;
                    }
                    v = target->id();
                } else if (!plainValue(m.value, Place{nullptr, &place, &m.key}, v)) {
                    return false;
                }
                items.push_back(std::vector<Value>{Value(m.key), std::move(v)});
            }
            out = std::move(items);
        } else {
            error(place, "unsupported value");
            return false;
        }
        return true;
    }

    GameObject* resolvePath(const std::string& path, GameObject* scope) {
        if (!scope) return world_.findPath(path);
        size_t slash = path.find('/');
        if (path.substr(0, slash) != scope->name()) return nullptr;
        return slash == std::string::npos ? scope : scope->find(path.substr(slash + 1));
    }

    void fillFields(GameObject* scope) {
        currentScope_ = scope;
        for (const PendingField& p : pending_) {
            Value v;
            if (!toValue(*p.value, p.field->kind, scope, p.place(), v)) continue;
            noteSprites(p, v);
            try {
                p.field->set(*p.component, v);
            } catch (const std::exception& e) {
                error(p.place().str(), e.what());
            }
        }
        pending_.clear();
        spots_.clear();
        currentScope_ = nullptr;
    }

    World& world_;
    std::string dir_;
    LoadReport& report_;
    std::string file_;
    std::vector<PendingField> pending_;
    std::deque<Spot> spots_; // the objects' and components' places, which pending fields' start with
    std::shared_ptr<Templates> templates_;
    struct CheckedTemplate {
        std::string name, path;
        Id root;
    };
    std::vector<CheckedTemplate> checked_; // in the order of check_'s texts
    FileCheck check_;
    std::vector<GameObject*> made_;
    const Sums* sums_ = nullptr;
    GameObject* currentScope_ = nullptr;
    struct SpriteUse {
        std::string name, file, place;
    };
    std::vector<SpriteUse> spriteUses_;
};

} // namespace

LoadReport loadSceneText(World& world, const std::string& contentDir, const std::string& fileName,
                         const std::string& text) {
    LoadReport report;
    Loader loader(world, contentDir, report);
    loader.loadFile(fileName, text);
    if (!report.ok()) loader.rollBack();
    return report;
}

namespace {

// Builds the scene file `path` whose text has been parsed into `doc`, going by the content's list of
// sums `sums` as it was read with it.
LoadReport loadSceneDocument(World& world, const std::string& contentDir, const std::string& path,
                             const Json& doc, const Sums& sums) {
    LoadReport report;
    Loader loader(world, contentDir, report);
    loader.setFile(path);
    loader.setSums(sums);
    loader.loadDocument(doc);
    if (!report.ok()) loader.rollBack();
    return report;
}

// Whether `text` starts by naming the scene `name`, as the game's scene files do.
bool namesFirst(std::string_view text, std::string_view name) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t at = 0;
    auto skipBlanks = [&] { at = std::min(text.find_first_not_of(" \t\r\n", at), text.size()); };
    auto take = [&](std::string_view part) {
        skipBlanks();
        if (text.substr(at, part.size()) != part) return false;
        at += part.size();
        return true;
    };
    return take("{") && take("\"scene\"") && take(":") && take("\"") &&
           text.substr(at, name.size()) == name && text.substr(at + name.size(), 1) == "\"";
}

// The document of a scene file read at registration, kept for the scene's first build with the list
// of sums read then.
struct FirstRead {
    bool kept = false;
    Json doc;
    std::shared_ptr<const Sums> sums;
};

} // namespace

LoadReport loadScene(World& world, const std::string& contentDir, const std::string& path) {
    std::string text;
    if (!readTextFile(joinPath(contentDir, path), kMaxFileBytes, text)) {
        LoadReport report;
        report.errors.push_back(path + ": cannot read the file (missing, unreadable or too large)");
        return report;
    }
    return loadSceneText(world, contentDir, path, text);
}

std::vector<std::string> registerScenes(Engine& engine, const std::string& contentDir,
                                        std::string_view opening) {
    std::vector<std::string> names;
    const std::string folder = joinPath(contentDir, "scenes");
    std::vector<std::string> files;
    std::string error;
    if (!listFolder(folder, ".json", files, error)) logError("content: cannot list " + folder + ": " + error);
    // Only the names are read here, each file checked: a scene is read in full when it is opened. The
    // one about to be opened is parsed here already, and its first build takes the document.
    const auto sums = std::make_shared<const Sums>(readSums(contentDir));
    std::string text;
    for (const std::string& file : files) {
        const std::string rel = "scenes/" + file;
        const std::string where = "content: " + rel;
        if (!readTextFile(joinPath(folder, file), kMaxFileBytes, text)) {
            logError(where + " cannot be read (missing, unreadable or too large); skipped");
            continue;
        }
        std::shared_ptr<FirstRead> first;
        Json name;
        const std::string* listedName = nullptr;
        bool valid = false;
        if (!opening.empty() && namesFirst(text, opening)) {
            first = std::make_shared<FirstRead>();
            first->sums = sums;
            valid = first->kept = Json::parse(text, first->doc);
            if (const Json* found = first->doc.find("scene")) name = *found;
        } else if (const auto known = sums->find(rel); known != sums->end() && known->second.matches(text)) {
            valid = true;
            listedName = &known->second.name;
        } else {
            valid = Json::member(text, "scene", name);
        }
        if (!valid) {
            logError(where + " is not valid JSON (damaged or cut short); skipped");
            continue;
        }
        if (!listedName && !name.isString()) {
            logError(where + " has no \"scene\" name; skipped");
            continue;
        }
        const std::string scene = listedName ? *listedName : name.asString();
        engine.registerScene(scene, [contentDir, rel, first](World& world) {
            LoadReport report;
            if (first && first->kept) {
                first->kept = false;
                report = loadSceneDocument(world, contentDir, rel, first->doc, *first->sums);
                first->doc = Json();
                first->sums.reset();
            } else {
                report = loadScene(world, contentDir, rel);
            }
            for (const std::string& e : report.errors) logError(e);
            for (const std::string& w : report.warnings) logWarning(w);
            return report.ok();
        });
        names.push_back(scene);
    }
    return names;
}

std::string defaultContentDir() {
    if (const char* env = std::getenv("RUNTOSS_CONTENT"); env && *env) return env;
    return RUNTOSS_CONTENT_DIR;
}

} // namespace rt::content
