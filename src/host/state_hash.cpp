/*
 * Reduces a scene to one number by writing each root object and everything below it as JSON and
 * hashing the bytes of that text, so the order of roots, children, components and fields counts as
 * much as their values.
 */
#include "host/state_hash.h"

#include "host/json_writer.h"
#include "platform/core/object.h"
#include "platform/core/registry.h"

namespace rt::host {
namespace {

void describe(const GameObject& o, JsonWriter& w) {
    w.beginObject().key("path").string(o.path()).key("tag").string(o.tag());
    w.key("active").boolean(o.activeSelf());
    w.key("position").value(o.position()).key("euler").value(o.eulerAngles());
    w.key("components").beginObject();
    for (const Component* c : o.components()) {
        w.key(c->className()).beginObject();
        for (const FieldInfo& f : c->classInfo().fields) {
            // The key goes out before the getter runs, so a getter that throws must still be
            // followed by a value.
            w.key(f.name);
            try {
                w.value(f.get(*c));
            } catch (const std::exception&) {
                w.null(); // an unset reference reads as nothing
            }
        }
        w.endObject();
    }
    w.endObject().endObject();
    for (size_t i = 0; i < o.childCount(); ++i) describe(o.child(i), w);
}

} // namespace

uint64_t sceneHash(const World& world) {
    JsonWriter w;
    w.beginArray();
    for (const GameObject* root : world.roots()) describe(*root, w);
    w.endArray();
    // FNV-1a over the description.
    uint64_t h = 1469598103934665603ull;
    // Unsigned bytes keep non-ASCII text from being sign-extended before the XOR.
    for (unsigned char ch : w.str()) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

} // namespace rt::host
