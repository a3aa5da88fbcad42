// A field or argument value as the class registry, the content loader and the driver see it.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace rt {

struct Value {
    // Null; bool; int; float; text; vector; colour; object handle; list.
    std::variant<std::monostate, bool, int, float, std::string, Vec3, Color, Id, std::vector<Value>> v;

    Value() = default;
    Value(bool b) : v(b) {}
    Value(int i) : v(i) {}
    Value(float f) : v(f) {}
    Value(double d) : v(static_cast<float>(d)) {}
    Value(std::string s) : v(std::move(s)) {}
    Value(const char* s) : v(std::string(s)) {}
    Value(Vec3 p) : v(p) {}
    Value(Color c) : v(c) {}
    Value(Id id) : v(id) {}
    Value(std::vector<Value> list) : v(std::move(list)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(v); }
    template <class T> bool is() const { return std::holds_alternative<T>(v); }

    // Typed reads; each raises FormatError naming `what` when the value is of another kind.
    // Numbers convert between int and float where no precision is lost.
    bool asBool(const char* what = "value") const;
    int asInt(const char* what = "value") const;
    float asFloat(const char* what = "value") const;
    const std::string& asString(const char* what = "value") const;
    Vec3 asVec3(const char* what = "value") const;
    Color asColor(const char* what = "value") const;
    Id asId(const char* what = "value") const;
    const std::vector<Value>& asList(const char* what = "value") const;
    // A short description for messages: "int 3", "text \"a\"".
    std::string describe() const;
};

} // namespace rt
