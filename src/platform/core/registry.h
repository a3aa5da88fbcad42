// The class registry: every component class registers its fields (name, kind, member) and its public
// operations (name, one optional argument) under its class name, next to the class:
//
//   RT_CLASS(GameManager) {
//       cls.field("levelNo", &GameManager::levelNo);
//       cls.op("SetLevel", &GameManager::SetLevel);
//   }
//
// The content loader fills fields through it, buttons and delayed calls reach operations by name, and
// the driver's `set`, `call` and `dump` use it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/value.h"

namespace rt {

struct FieldInfo {
    std::string name;
    std::string kind; // "bool", "int", "float", "string", "vec3", "color", "object", "component:Slider", ...
    std::function<Value(const Component&)> get;
    std::function<void(Component&, const Value&)> set; // raises FormatError or MissingReference
};

struct OpInfo {
    std::string name;
    std::string argKind; // "" for none, else a field kind
    std::function<void(Component&, const Value&)> call;
};

struct ClassInfo {
    std::string name;
    int executionOrder = 0; // lower runs first in each phase
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    // Static-instance slot cleared when the scene unloads, so no static outlives its component.
    std::vector<std::function<void()>> onSceneUnload;
    // The component the class's static instance names, when it has one.
    std::function<Id()> staticInstance;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

class Registry {
public:
    static Registry& instance();
    const ClassInfo* find(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& classes() const { return classes_; }
    ClassInfo& add(std::string name);
    // The info of a C++ class registered with RT_CLASS.
    template <class T> static const ClassInfo& of();
    template <class T> static ClassInfo*& slot() {
        static ClassInfo* info = nullptr;
        return info;
    }
    void clearStatics() const;

private:
    std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

template <class T> const ClassInfo& Registry::of() {
    ClassInfo* info = slot<T>();
    if (!info) throw ScriptError("class not registered");
    return *info;
}

template <class T> class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}

    void executionOrder(int order) { info_.executionOrder = order; }

    // `B` is T or a base of it, so a class can register the fields it inherits.
    template <class M, class B>
    requires std::is_base_of_v<B, T>
    void field(std::string name, M B::*member) {
        using Traits = FieldTraits<M>;
        info_.fields.push_back(FieldInfo{
            std::move(name), Traits::kind(),
            [member](const Component& c) { return Traits::get(static_cast<const T&>(c).*member); },
            [member](Component& c, const Value& v) { Traits::set(static_cast<T&>(c).*member, v); }});
    }

    // A field read and written through the class's own accessors, for values the class keeps in
    // range (a slider's value, an image's fill amount).
    template <class V, class B>
    requires std::is_base_of_v<B, T>
    void property(std::string name, V (B::*getter)() const, void (B::*setter)(V)) {
        using Traits = FieldTraits<std::remove_cvref_t<V>>;
        info_.fields.push_back(FieldInfo{
            std::move(name), Traits::kind(),
            [getter](const Component& c) { return Traits::get((static_cast<const T&>(c).*getter)()); },
            [setter](Component& c, const Value& v) {
                std::remove_cvref_t<V> value{};
                Traits::set(value, v);
                (static_cast<T&>(c).*setter)(value);
            }});
    }

    template <class B>
    requires std::is_base_of_v<B, T>
    void op(std::string name, void (B::*method)()) {
        info_.ops.push_back(
            {std::move(name), "", [method](Component& c, const Value&) { (static_cast<T&>(c).*method)(); }});
    }
    template <class A, class B>
    requires std::is_base_of_v<B, T>
    void op(std::string name, void (B::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        using Traits = FieldTraits<Arg>;
        info_.ops.push_back({std::move(name), Traits::kind(), [method](Component& c, const Value& v) {
                                 Arg arg{};
                                 Traits::set(arg, v);
                                 (static_cast<T&>(c).*method)(arg);
                             }});
    }
    // A coroutine operation: calling it starts the routine on the component, as a button would.
    void op(std::string name, Routine (T::*method)()) {
        info_.ops.push_back({std::move(name), "", [method](Component& c, const Value&) {
                                 c.startRoutine((static_cast<T&>(c).*method)());
                             }});
    }

    // Registers a static instance handle so it is cleared when the scene unloads and the driver can
    // find the current instance through it.
    template <class C> void staticInstance(Ref<C>& slot) {
        info_.onSceneUnload.push_back([&slot] { slot = Ref<C>{}; });
        info_.staticInstance = [&slot] { return slot.id(); };
    }
    template <class C> void staticInstance(C*& slot) {
        info_.onSceneUnload.push_back([&slot] { slot = nullptr; });
        info_.staticInstance = [&slot] { return slot ? slot->id() : Id{}; };
    }

private:
    ClassInfo& info_;
};

template <class T> bool registerClass(const char* name, void (*fill)(ClassBuilder<T>&)) {
    ClassInfo& info = Registry::instance().add(name);
    info.create = [] { return std::make_unique<T>(); };
    info.clone = [](const Component& c) { return std::make_unique<T>(static_cast<const T&>(c)); };
    Registry::slot<T>() = &info;
    ClassBuilder<T> builder(info);
    fill(builder);
    return true;
}

} // namespace rt

#define RT_CLASS(T)                                                                                          \
    static void rtFill_##T(::rt::ClassBuilder<T>& cls);                                                      \
    [[maybe_unused]] static const bool rtRegistered_##T = ::rt::registerClass<T>(#T, &rtFill_##T);           \
    static void rtFill_##T([[maybe_unused]] ::rt::ClassBuilder<T>& cls)
