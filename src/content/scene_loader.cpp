#include "content/scene_loader.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text_file.h"

namespace rt::content {
namespace {

using nlohmann::json;

// Content files are small; anything bigger is not one of ours.
constexpr std::size_t kMaxFileBytes = 8u << 20;
constexpr int kMaxDepth = 64;

// `path` below `dir`; an absolute `path` stands for itself.
std::string joinPath(const std::string& dir, const std::string& path) {
    if (dir.empty() || (!path.empty() && path[0] == '/')) return path;
    return dir.back() == '/' ? dir + path : dir + "/" + path;
}

struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    std::string place;
    GameObject* scopeRoot; // where "@" paths start in a template; null in a scene
};

class Loader {
public:
    Loader(World& world, std::string contentDir, LoadReport& report)
        : world_(world), dir_(std::move(contentDir)), report_(report) {}

    void loadFile(const std::string& fileName, const std::string& text) {
        file_ = fileName;
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            error("", "not valid JSON");
            return;
        }
        if (!doc.is_object()) {
            error("", "the file must hold one JSON object");
            return;
        }
        if (doc.contains("templates")) loadTemplates(doc["templates"]);
        if (!doc.contains("objects") || !doc["objects"].is_array()) {
            error("", "\"objects\" must be a list of objects");
            return;
        }
        const json& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i)
            buildObject(objects[i], nullptr, "objects[" + std::to_string(i) + "]", 0);
        fillFields(nullptr);
    }

    void rollBack() {
        for (GameObject* o : made_) world_.destroy(*o);
        world_.flushDestroyed();
    }

private:
    void error(const std::string& place, const std::string& what) {
        report_.errors.push_back(file_ + ": " + (place.empty() ? "" : place + ": ") + what);
    }

    void loadTemplates(const json& table) {
        if (!table.is_object()) {
            error("templates", "must map names to files");
            return;
        }
        for (auto it = table.begin(); it != table.end(); ++it) {
            if (!it.value().is_string()) {
                error("templates." + it.key(), "must name a file");
                continue;
            }
            std::string path = it.value().get<std::string>();
            std::string text;
            if (!readContent(path, text)) {
                error("templates." + it.key(), "cannot read " + path);
                continue;
            }
            loadTemplate(it.key(), path, text);
        }
    }

    void loadTemplate(const std::string& name, const std::string& path, const std::string& text) {
        std::string outerFile = file_;
        file_ = path;
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded() || !doc.is_object() || !doc.contains("root")) {
            error("", doc.is_discarded() ? "not valid JSON" : "a template file holds one \"root\" object");
            file_ = outerFile;
            return;
        }
        std::vector<PendingField> outer;
        outer.swap(pending_);
        GameObject* root = buildObject(doc["root"], nullptr, "root", 0);
        if (root) {
            fillFields(root);
            templates_[name] = world_.makeTemplate(*root).root;
        }
        pending_.swap(outer);
        file_ = outerFile;
    }

    bool readContent(const std::string& path, std::string& text) {
        if (path.find("..") != std::string::npos || (!path.empty() && path[0] == '/')) return false;
        return readTextFile(joinPath(dir_, path), kMaxFileBytes, text);
    }

    // A number past the float range would become infinite and poison every transform it touches.
    static bool finiteFloat(const json& j) {
        return j.is_number() && std::isfinite(static_cast<float>(j.get<double>()));
    }

    static Vec3 readVec3(const json& j, bool& ok) {
        ok = j.is_array() && j.size() == 3 && finiteFloat(j[0]) && finiteFloat(j[1]) && finiteFloat(j[2]);
        return ok ? Vec3{j[0].get<float>(), j[1].get<float>(), j[2].get<float>()} : Vec3{};
    }

    GameObject* buildObject(const json& j, GameObject* parent, const std::string& place, int depth) {
        if (depth > kMaxDepth) {
            error(place, "objects nest too deep");
            return nullptr;
        }
        if (!j.is_object()) {
            error(place, "an object must be a JSON object");
            return nullptr;
        }
        if (!j.contains("name") || !j["name"].is_string()) {
            error(place, "an object needs a \"name\"");
            return nullptr;
        }
        std::string name = j["name"].get<std::string>();
        if (name.empty() || name.find('/') != std::string::npos) {
            error(place, "object name \"" + name + "\" must be non-empty and without '/'");
            return nullptr;
        }
        std::string here = place + " (" + name + ")";
        GameObject& o = world_.createObject(name, parent);
        if (!parent) made_.push_back(&o);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            bool ok = true;
            if (key == "name" || key == "components" || key == "children") continue;
            if (key == "tag") {
                ok = v.is_string();
                if (ok) o.setTag(v.get<std::string>());
            } else if (key == "active") {
                ok = v.is_boolean();
                if (ok) o.setActive(v.get<bool>());
            } else if (key == "position") {
                o.setLocalPosition(readVec3(v, ok));
            } else if (key == "euler") {
                o.setLocalEulerAngles(readVec3(v, ok));
            } else if (key == "scale") {
                o.setLocalScale(readVec3(v, ok));
            } else {
                error(here, "unknown key \"" + key + "\"");
                continue;
            }
            if (!ok) error(here + "." + key, "has the wrong type");
        }
        if (j.contains("components")) buildComponents(o, j["components"], here);
        if (j.contains("children")) {
            const json& kids = j["children"];
            if (!kids.is_array()) {
                error(here, "\"children\" must be a list");
            } else {
                for (size_t i = 0; i < kids.size(); ++i)
                    buildObject(kids[i], &o, here + ".children[" + std::to_string(i) + "]", depth + 1);
            }
        }
        return &o;
    }

    void buildComponents(GameObject& o, const json& list, const std::string& here) {
        if (!list.is_array()) {
            error(here, "\"components\" must be a list");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            const json& c = list[i];
            std::string place = here + ".components[" + std::to_string(i) + "]";
            if (!c.is_object() || !c.contains("class") || !c["class"].is_string()) {
                error(place, "a component needs a \"class\"");
                continue;
            }
            std::string cls = c["class"].get<std::string>();
            const ClassInfo* info = Registry::instance().find(cls);
            if (!info) {
                error(place, "unknown class \"" + cls + "\"");
                continue;
            }
            Component& comp = world_.addComponentDormant(o, *info);
            if (c.contains("enabled")) {
                if (c["enabled"].is_boolean())
                    comp.setEnabled(c["enabled"].get<bool>());
                else
                    error(place + ".enabled", "must be true or false");
            }
            if (!c.contains("fields")) continue;
            const json& fields = c["fields"];
            if (!fields.is_object()) {
                error(place, "\"fields\" must be an object");
                continue;
            }
            for (auto it = fields.begin(); it != fields.end(); ++it) {
                const FieldInfo* f = info->field(it.key());
                if (!f) {
                    error(place, cls + " has no field \"" + it.key() + "\"");
                    continue;
                }
                pending_.push_back({&comp, f, &it.value(), place + "." + it.key(), nullptr});
            }
        }
    }

    bool isReferenceKind(const std::string& kind) const {
        return kind == "object" || kind.rfind("component", 0) == 0;
    }

    std::string elementKind(const std::string& kind) const {
        return kind.size() > 2 && kind.compare(kind.size() - 2, 2, "[]") == 0
                   ? kind.substr(0, kind.size() - 2)
                   : kind;
    }

    bool toValue(const json& j, const std::string& kind, GameObject* scope, const std::string& place,
                 Value& out) {
        if (kind.size() > 2 && kind.compare(kind.size() - 2, 2, "[]") == 0) {
            if (!j.is_array()) {
                error(place, "wants a list");
                return false;
            }
            std::vector<Value> items;
            std::string inner = elementKind(kind);
            for (size_t i = 0; i < j.size(); ++i) {
                Value v;
                if (!toValue(j[i], inner, scope, place + "[" + std::to_string(i) + "]", v)) return false;
                items.push_back(std::move(v));
            }
            out = std::move(items);
            return true;
        }
        if (j.is_null()) {
            out = Value();
            return true;
        }
        if (isReferenceKind(kind)) {
            if (!j.is_string() || j.get<std::string>().rfind("@", 0) != 0) {
                error(place, "wants an object path \"@...\"");
                return false;
            }
            std::string path = j.get<std::string>().substr(1);
            GameObject* target = resolvePath(path, scope);
            if (!target) {
                error(place, "path \"" + path + "\" does not resolve");
                return false;
            }
            out = target->id();
            return true;
        }
        if (kind == "template") {
            if (!j.is_string() || j.get<std::string>().rfind("#", 0) != 0) {
                error(place, "wants a template \"#name\"");
                return false;
            }
            auto it = templates_.find(j.get<std::string>().substr(1));
            if (it == templates_.end()) {
                error(place, "no template named \"" + j.get<std::string>().substr(1) + "\"");
                return false;
            }
            out = it->second;
            return true;
        }
        return plainValue(j, place, out);
    }

    bool plainValue(const json& j, const std::string& place, Value& out) {
        if (j.is_boolean())
            out = j.get<bool>();
        else if (j.is_number_integer()) {
            auto v = j.get<long long>();
            if (v < INT32_MIN || v > INT32_MAX) {
                error(place, "number out of range");
                return false;
            }
            out = static_cast<int>(v);
        } else if (j.is_number()) {
            if (!finiteFloat(j)) {
                error(place, "number out of range");
                return false;
            }
            out = j.get<float>();
        } else if (j.is_string())
            out = j.get<std::string>();
        else if (j.is_array()) {
            std::vector<Value> items;
            for (size_t i = 0; i < j.size(); ++i) {
                Value v;
                if (!plainValue(j[i], place, v)) return false;
                items.push_back(std::move(v));
            }
            out = std::move(items);
        } else if (j.is_object()) {
            // A structured value (a button binding, say): its entries in order, as a list.
            std::vector<Value> items;
            for (auto it = j.begin(); it != j.end(); ++it) {
                Value v;
                if (it.value().is_string() && it.value().get<std::string>().rfind("@", 0) == 0) {
                    GameObject* target = resolvePath(it.value().get<std::string>().substr(1), currentScope_);
                    if (!target) {
                        error(place + "." + it.key(), "path does not resolve");
                        return false;
                    }
                    v = target->id();
                } else if (!plainValue(it.value(), place + "." + it.key(), v)) {
                    return false;
                }
                items.push_back(std::vector<Value>{Value(it.key()), std::move(v)});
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
            if (!toValue(*p.value, p.field->kind, scope, p.place, v)) continue;
            try {
                p.field->set(*p.component, v);
            } catch (const std::exception& e) {
                error(p.place, e.what());
            }
        }
        pending_.clear();
        currentScope_ = nullptr;
    }

    World& world_;
    std::string dir_;
    LoadReport& report_;
    std::string file_;
    std::vector<PendingField> pending_;
    std::map<std::string, Id> templates_;
    std::vector<GameObject*> made_;
    GameObject* currentScope_ = nullptr;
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

LoadReport loadScene(World& world, const std::string& contentDir, const std::string& path) {
    std::string text;
    if (!readTextFile(joinPath(contentDir, path), kMaxFileBytes, text)) {
        LoadReport report;
        report.errors.push_back(path + ": cannot read the file (missing, unreadable or too large)");
        return report;
    }
    return loadSceneText(world, contentDir, path, text);
}

std::vector<std::string> registerScenes(Engine& engine, const std::string& contentDir) {
    std::vector<std::string> names;
    const std::string folder = joinPath(contentDir, "scenes");
    std::vector<std::string> files;
    std::string error;
    if (!listFolder(folder, ".json", files, error)) logError("content: cannot list " + folder + ": " + error);
    for (const std::string& file : files) {
        std::string text;
        std::string rel = "scenes/" + file;
        std::string where = "content: " + rel;
        if (!readTextFile(joinPath(folder, file), kMaxFileBytes, text)) {
            logError(where + " cannot be read (missing, unreadable or too large); skipped");
            continue;
        }
        json doc = json::parse(text, nullptr, false);
        if (doc.is_discarded()) {
            logError(where + " is not valid JSON (damaged or cut short); skipped");
            continue;
        }
        if (!doc.is_object() || !doc.contains("scene") || !doc["scene"].is_string()) {
            logError(where + " has no \"scene\" name; skipped");
            continue;
        }
        std::string name = doc["scene"].get<std::string>();
        engine.registerScene(name, [contentDir, rel](World& world) {
            LoadReport report = loadScene(world, contentDir, rel);
            for (const std::string& e : report.errors) logError(e);
            return report.ok();
        });
        names.push_back(name);
    }
    return names;
}

std::string defaultContentDir() {
    if (const char* env = std::getenv("RUNTOSS_CONTENT"); env && *env) return env;
    return RUNTOSS_CONTENT_DIR;
}

} // namespace rt::content
