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

#include <cstddef>
#include <cstdint>
#include <cstring>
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

// The member pointers a field or an operation works through (a data member, a method, or a getter and
// setter pair), kept as bytes. With them each registration costs one or two small plain functions,
// made per member by the class builder, instead of type-erased callables with their copies, tables
// and type names: the registry is most of what the browser download would otherwise carry.
class MemberBytes {
public:
    MemberBytes() = default;
    template <class P> static MemberBytes of(const P& pointers) {
        static_assert(sizeof(P) <= kSize && std::is_trivially_copyable_v<P>);
        MemberBytes m;
        std::memcpy(m.bytes_, &pointers, sizeof(P));
        return m;
    }
    MemberBytes(std::uintptr_t first, std::uintptr_t second) {
        std::memcpy(bytes_, &first, sizeof first);
        std::memcpy(bytes_ + sizeof first, &second, sizeof second);
    }
    // A data member or method pointer as the one or two words it is made of. A registration passes
    // them as plain arguments, which are constants at the call site, instead of building the bytes
    // on its stack: the start-up code that registers every class is made of hundreds of these.
    struct Words {
        std::uintptr_t first = 0;
        std::uintptr_t second = 0;
    };
    // (The compiler's own bit cast: the browser build's C++ library has no std::bit_cast.)
    template <class P> [[gnu::always_inline]] static Words words(P pointer) {
        static_assert(sizeof(P) == sizeof(std::uintptr_t) || sizeof(P) == sizeof(Words));
        if constexpr (sizeof(P) == sizeof(std::uintptr_t))
            return {__builtin_bit_cast(std::uintptr_t, pointer), 0};
        else
            return __builtin_bit_cast(Words, pointer);
    }
    template <class P> P as() const {
        P pointers;
        std::memcpy(&pointers, bytes_, sizeof(P));
        return pointers;
    }

private:
    static constexpr std::size_t kSize = 2 * sizeof(void(Component::*)());
    alignas(void (Component::*)()) unsigned char bytes_[kSize] = {};
};

struct FieldInfo {
    using Getter = Value (*)(const Component&, const MemberBytes&);
    using Setter = void (*)(Component&, const Value&, const MemberBytes&);

    std::string name;
    std::string kind; // "bool", "int", "float", "string", "vec3", "color", "object", "component:Slider", ...
    Getter getter = nullptr;
    Setter setter = nullptr;
    MemberBytes member;

    Value get(const Component& c) const { return getter(c, member); }
    // Raises FormatError or MissingReference.
    void set(Component& c, const Value& v) const { setter(c, v, member); }
};

struct OpInfo {
    using Caller = void (*)(Component&, const Value&, const MemberBytes&);

    std::string name;
    std::string argKind; // "" for none, else a field kind
    Caller caller = nullptr;
    MemberBytes member;

    void call(Component& c, const Value& arg) const { caller(c, arg, member); }
};

// A class's static-instance slot: cleared when the scene unloads, so no static outlives its
// component, and read by the driver to find the current instance.
class StaticInstance {
public:
    StaticInstance() = default;
    StaticInstance(void* slot, void (*clear)(void*), Id (*read)(const void*))
        : slot_(slot), clear_(clear), read_(read) {}
    explicit operator bool() const { return slot_ != nullptr; }
    Id operator()() const { return read_(slot_); }
    void clear() const { clear_(slot_); }

private:
    void* slot_ = nullptr;
    void (*clear_)(void*) = nullptr;
    Id (*read_)(const void*) = nullptr;
};

struct ClassInfo {
    std::string name;
    int executionOrder = 0; // lower runs first in each phase
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::unique_ptr<Component> (*create)() = nullptr;
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    // Every static-instance slot the class registered; the last one names its static instance.
    std::vector<StaticInstance> statics;
    StaticInstance staticInstance;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
    // Out of line and taking only plain values, so each registration is one call with no strings
    // to build or destroy at the call site: the names' and kinds' strings are made in here.
    using KindOf = std::string (*)();
    void addField(const char* name, KindOf kind, FieldInfo::Getter get, FieldInfo::Setter set,
                  const MemberBytes& member);
    void addField(const char* name, KindOf kind, FieldInfo::Getter get, FieldInfo::Setter set,
                  std::uintptr_t member0, std::uintptr_t member1);
    // `argKind` is null for an operation without an argument.
    void addOp(const char* name, KindOf argKind, OpInfo::Caller call, std::uintptr_t member0,
               std::uintptr_t member1);
    void addStatic(const StaticInstance& slot);
};

class Registry {
public:
    static Registry& instance();
    const ClassInfo* find(std::string_view name) const;
    const std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>>& classes() const { return classes_; }
    ClassInfo& add(std::string_view name);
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
    void field(const char* name, M B::*member) {
        using Traits = FieldTraits<M>;
        using P = M B::*;
        const MemberBytes::Words w = MemberBytes::words(member);
        info_.addField(
            name, &Traits::kind,
            [](const Component& c, const MemberBytes& m) {
                return Traits::get(static_cast<const T&>(c).*(m.as<P>()));
            },
            [](Component& c, const Value& v, const MemberBytes& m) {
                Traits::set(static_cast<T&>(c).*(m.as<P>()), v);
            },
            w.first, w.second);
    }

    // A field read and written through the class's own accessors, for values the class keeps in
    // range (a slider's value, an image's fill amount).
    template <class V, class B>
    requires std::is_base_of_v<B, T>
    void property(const char* name, V (B::*getter)() const, void (B::*setter)(V)) {
        using Stored = std::remove_cvref_t<V>;
        using Traits = FieldTraits<Stored>;
        struct Accessors {
            V (B::*get)() const;
            void (B::*set)(V);
        };
        info_.addField(
            name, &Traits::kind,
            [](const Component& c, const MemberBytes& m) {
                return Traits::get((static_cast<const T&>(c).*(m.as<Accessors>().get))());
            },
            [](Component& c, const Value& v, const MemberBytes& m) {
                Stored value{};
                Traits::set(value, v);
                (static_cast<T&>(c).*(m.as<Accessors>().set))(value);
            },
            MemberBytes::of(Accessors{getter, setter}));
    }

    template <class B>
    requires std::is_base_of_v<B, T>
    void op(const char* name, void (B::*method)()) {
        using P = void (B::*)();
        const MemberBytes::Words w = MemberBytes::words(method);
        info_.addOp(
            name, nullptr,
            [](Component& c, const Value&, const MemberBytes& m) { (static_cast<T&>(c).*(m.as<P>()))(); },
            w.first, w.second);
    }
    template <class A, class B>
    requires std::is_base_of_v<B, T>
    void op(const char* name, void (B::*method)(A)) {
        using P = void (B::*)(A);
        using Arg = std::remove_cvref_t<A>;
        using Traits = FieldTraits<Arg>;
        const MemberBytes::Words w = MemberBytes::words(method);
        info_.addOp(
            name, &Traits::kind,
            [](Component& c, const Value& v, const MemberBytes& m) {
                Arg arg{};
                Traits::set(arg, v);
                (static_cast<T&>(c).*(m.as<P>()))(arg);
            },
            w.first, w.second);
    }
    // A coroutine operation: calling it starts the routine on the component, as a button would.
    void op(const char* name, Routine (T::*method)()) {
        using P = Routine (T::*)();
        const MemberBytes::Words w = MemberBytes::words(method);
        info_.addOp(
            name, nullptr,
            [](Component& c, const Value&, const MemberBytes& m) {
                c.startRoutine((static_cast<T&>(c).*(m.as<P>()))());
            },
            w.first, w.second);
    }

    // Registers a static instance handle so it is cleared when the scene unloads and the driver can
    // find the current instance through it.
    template <class C> void staticInstance(Ref<C>& slot) {
        info_.addStatic(StaticInstance(
            &slot, [](void* s) { *static_cast<Ref<C>*>(s) = Ref<C>{}; },
            [](const void* s) { return static_cast<const Ref<C>*>(s)->id(); }));
    }
    template <class C> void staticInstance(C*& slot) {
        info_.addStatic(StaticInstance(
            &slot, [](void* s) { *static_cast<C**>(s) = nullptr; },
            [](const void* s) {
                const C* c = *static_cast<C* const*>(s);
                return c ? c->id() : Id{};
            }));
    }

private:
    ClassInfo& info_;
};

// The part of a registration that is the same for every class, out of line so that each class's
// start-up code is only its own fields and operations.
ClassInfo& addClass(const char* name, std::unique_ptr<Component> (*create)(),
                    std::unique_ptr<Component> (*clone)(const Component&), ClassInfo*& slot);

template <class T> bool registerClass(const char* name, void (*fill)(ClassBuilder<T>&)) {
    ClassInfo& info = addClass(
        name, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); },
        [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        },
        Registry::slot<T>());
    ClassBuilder<T> builder(info);
    fill(builder);
    return true;
}

} // namespace rt

#define RT_CLASS(T)                                                                                          \
    static void rtFill_##T(::rt::ClassBuilder<T>& cls);                                                      \
    [[maybe_unused]] static const bool rtRegistered_##T = ::rt::registerClass<T>(#T, &rtFill_##T);           \
    static void rtFill_##T([[maybe_unused]] ::rt::ClassBuilder<T>& cls)
