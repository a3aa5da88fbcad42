/*
 * Stores what each component class can do under its name, so that fields and operations can be
 * found by text at run time. Registration goes through addClass, which makes the ClassInfo that
 * the addField, addOp and addStatic calls then fill. Lookups return null for an unknown name.
 */
#include "platform/core/registry.h"

#include "platform/core/log.h"

namespace rt {

const FieldInfo* ClassInfo::field(std::string_view n) const {
    for (const FieldInfo& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* ClassInfo::op(std::string_view n) const {
    for (const OpInfo& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

void ClassInfo::addField(const char* n, KindOf kind, FieldInfo::Getter get, FieldInfo::Setter set,
                         const MemberBytes& member) {
    fields.push_back(FieldInfo{n, kind(), get, set, member});
}

void ClassInfo::addField(const char* n, KindOf kind, FieldInfo::Getter get, FieldInfo::Setter set,
                         std::uintptr_t member0, std::uintptr_t member1) {
    addField(n, kind, get, set, MemberBytes(member0, member1));
}

void ClassInfo::addOp(const char* n, KindOf argKind, OpInfo::Caller call, std::uintptr_t member0,
                      std::uintptr_t member1) {
    ops.push_back(OpInfo{n, argKind ? argKind() : std::string(), call, MemberBytes(member0, member1)});
}

void ClassInfo::addStatic(const StaticInstance& slot) {
    // Every slot is kept for clearStatics, while staticInstance is overwritten and so names the
    // last one.
    statics.push_back(slot);
    staticInstance = slot;
}

Registry& Registry::instance() {
    // Built on first use, so registrations that run during static initialisation find it ready
    // whatever the order of the source files.
    static Registry r;
    return r;
}

const ClassInfo* Registry::find(std::string_view name) const {
    auto it = classes_.find(name);
    return it == classes_.end() ? nullptr : it->second.get();
}

ClassInfo& Registry::add(std::string_view name) {
    auto& slot = classes_[std::string(name)];
    if (slot) logError("class " + std::string(name) + " is registered twice; the later registration wins");
    slot = std::make_unique<ClassInfo>();
    slot->name = name;
    return *slot;
}

ClassInfo& addClass(const char* name, std::unique_ptr<Component> (*create)(),
                    std::unique_ptr<Component> (*clone)(const Component&), ClassInfo*& slot) {
    ClassInfo& info = Registry::instance().add(name);
    info.create = create;
    info.clone = clone;
    // Lets Registry::of find the info by C++ type without a name. The map holds the info by
    // pointer, so its address stays put as more classes are added.
    slot = &info;
    return info;
}

void Registry::clearStatics() const {
    for (const auto& [name, info] : classes_)
        for (const StaticInstance& slot : info->statics) slot.clear();
}

} // namespace rt
