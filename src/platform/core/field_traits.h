// How each kind of component field converts to and from a registry Value. Asset kinds (materials,
// clips, sprites, templates) add their own specialisations next to their types.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/value.h"

namespace rt {

// Declared but not defined, so a field type without a specialisation fails to compile. Enable lets
// one specialisation cover a family of types, such as all enumerations. In the specialisations
// below, a conversion that raises leaves the field as it was, because the assignment comes last.
template <class M, class Enable = void> struct FieldTraits;

template <> struct FieldTraits<bool> {
    static std::string kind() { return "bool"; }
    static Value get(bool v) { return v; }
    static void set(bool& m, const Value& v) { m = v.asBool("bool field"); }
};
template <> struct FieldTraits<int> {
    static std::string kind() { return "int"; }
    static Value get(int v) { return v; }
    static void set(int& m, const Value& v) { m = v.asInt("int field"); }
};
template <> struct FieldTraits<float> {
    static std::string kind() { return "float"; }
    static Value get(float v) { return v; }
    static void set(float& m, const Value& v) { m = v.asFloat("float field"); }
};
template <> struct FieldTraits<std::string> {
    static std::string kind() { return "string"; }
    static Value get(const std::string& v) { return v; }
    static void set(std::string& m, const Value& v) { m = v.asString("text field"); }
};
template <> struct FieldTraits<Vec3> {
    static std::string kind() { return "vec3"; }
    static Value get(Vec3 v) { return v; }
    static void set(Vec3& m, const Value& v) { m = v.asVec3("vector field"); }
};
template <> struct FieldTraits<Color> {
    static std::string kind() { return "color"; }
    static Value get(Color v) { return v; }
    static void set(Color& m, const Value& v) { m = v.asColor("colour field"); }
};
// Screen-space pairs (anchors, pivots, sizes) are kept as [x, y] lists.
template <> struct FieldTraits<Vec2> {
    static std::string kind() { return "vec2"; }
    static Value get(Vec2 v) { return std::vector<Value>{Value(v.x), Value(v.y)}; }
    static void set(Vec2& m, const Value& v) {
        const auto& items = v.asList("pair field");
        // Exactly two items are accepted: [0.5, 1] gives x 0.5 and y 1, while one or three items
        // raise FormatError.
        if (items.size() != 2) throw FormatError("pair field wants [x, y], got " + v.describe());
        m = Vec2{items[0].asFloat("pair field"), items[1].asFloat("pair field")};
    }
};
// Enumerations are kept as their numbers and report the kind "int", so renumbering the enumerators
// changes what stored content means.
template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string kind() { return "int"; }
    static Value get(E v) { return static_cast<int>(v); }
    static void set(E& m, const Value& v) { m = static_cast<E>(v.asInt("enumeration field")); }
};
template <> struct FieldTraits<ObjectRef> {
    static std::string kind() { return "object"; }
    // An unset reference becomes a null Value, and set() turns null back into an unset reference,
    // so the two directions agree.
    static Value get(const ObjectRef& r) { return r ? Value(r.id()) : Value(); }
    static void set(ObjectRef& m, const Value& v) {
        m = v.isNull() ? ObjectRef() : ObjectRef(v.asId("object field"));
    }
};

// A reference to a component: stored in content as the object that carries it.
Id ownerOf(Id component);
// The first component on the object that `match` accepts; raises MissingReference when none does.
Id componentOn(Id object, bool (*match)(const Component*));

// The conversion goes through the owning object: get() writes that object's id, and set() searches
// it for a component of type T. If an object carries two components that match, a reference to the
// second comes back as the first.
template <class T> struct FieldTraits<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static std::string kind() { return "component"; }
    static Value get(const Ref<T>& r) { return r ? Value(ownerOf(r.id())) : Value(); }
    static void set(Ref<T>& m, const Value& v) {
        // dynamic_cast also accepts classes derived from T. The lambda captures nothing, so the +
        // below can turn it into the plain function pointer that componentOn takes.
        auto match = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        m = v.isNull() ? Ref<T>() : Ref<T>(componentOn(v.asId("component field"), +match));
    }
};

// Works element by element through the element's own traits, so lists can nest: a list of integer
// lists has the kind "int[][]".
template <class E> struct FieldTraits<std::vector<E>> {
    static std::string kind() { return FieldTraits<E>::kind() + "[]"; }
    static Value get(const std::vector<E>& list) {
        std::vector<Value> out;
        out.reserve(list.size());
        for (const auto& e : list) out.push_back(FieldTraits<E>::get(e));
        return out;
    }
    static void set(std::vector<E>& m, const Value& v) {
        const auto& items = v.asList("list field");
        // Filled separately and moved in at the end, so an element that fails to convert leaves
        // the old list whole. Elements start default-constructed, then are set.
        std::vector<E> out(items.size());
        for (size_t i = 0; i < items.size(); ++i) FieldTraits<E>::set(out[i], items[i]);
        m = std::move(out);
    }
};

} // namespace rt
