/*
 * Implements the typed reads of the variant. Each read tries the kinds it accepts and otherwise
 * ends in wrong(), which raises a FormatError built from the caller's label and describe().
 * Vectors and colours can also be read from lists of numbers, whose elements go through asFloat.
 */
#include "platform/core/value.h"

#include <cmath>

#include "platform/core/errors.h"
#include "platform/core/text.h"

namespace rt {
namespace {

// Never returns, so the readers need no return after it. Asking a Value of 2.5f for an int as "hp"
// gives "hp wants a whole number, got float 2.5".
[[noreturn]] void wrong(const char* what, const char* wanted, const Value& v) {
    throw FormatError(std::string(what) + " wants " + wanted + ", got " + v.describe());
}

} // namespace

bool Value::asBool(const char* what) const {
    if (auto* b = std::get_if<bool>(&v)) return *b;
    wrong(what, "a boolean", *this);
}

int Value::asInt(const char* what) const {
    if (auto* i = std::get_if<int>(&v)) return *i;
    // 3.0f reads as 3, while 2.5f, NaN and infinities are refused. The size test comes before the
    // cast because converting a float outside int's range is undefined behaviour.
    if (auto* f = std::get_if<float>(&v))
        if (std::isfinite(*f) && std::floor(*f) == *f && std::fabs(*f) < 2147483648.0f)
            return static_cast<int>(*f);
    wrong(what, "a whole number", *this);
}

float Value::asFloat(const char* what) const {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    wrong(what, "a number", *this);
}

// The reference points into this Value and lasts only as long as it keeps holding that text.
const std::string& Value::asString(const char* what) const {
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    wrong(what, "a text", *this);
}

Vec3 Value::asVec3(const char* what) const {
    if (auto* p = std::get_if<Vec3>(&v)) return *p;
    if (auto* l = std::get_if<std::vector<Value>>(&v); l && (l->size() == 2 || l->size() == 3)) {
        Vec3 r;
        r.x = (*l)[0].asFloat(what);
        r.y = (*l)[1].asFloat(what);
        // A list of two leaves z at Vec3's own default. An element that is not a number raises
        // under the same label as the whole vector.
        if (l->size() == 3) r.z = (*l)[2].asFloat(what);
        return r;
    }
    wrong(what, "a vector [x, y, z]", *this);
}

Color Value::asColor(const char* what) const {
    if (auto* c = std::get_if<Color>(&v)) return *c;
    if (auto* l = std::get_if<std::vector<Value>>(&v); l && (l->size() == 3 || l->size() == 4)) {
        Color c;
        c.r = (*l)[0].asFloat(what);
        c.g = (*l)[1].asFloat(what);
        c.b = (*l)[2].asFloat(what);
        // Three numbers leave alpha at Color's own default.
        if (l->size() == 4) c.a = (*l)[3].asFloat(what);
        return c;
    }
    wrong(what, "a colour [r, g, b, a]", *this);
}

// A null Value is refused too: an unset reference has to arrive as a null Id, not as nothing.
Id Value::asId(const char* what) const {
    if (auto* id = std::get_if<Id>(&v)) return *id;
    wrong(what, "an object", *this);
}

const std::vector<Value>& Value::asList(const char* what) const {
    if (auto* l = std::get_if<std::vector<Value>>(&v)) return *l;
    wrong(what, "a list", *this);
}

std::string Value::describe() const {
    // One overload per kind the variant holds. A list gives only its length, so messages stay
    // short however deep it nests.
    struct Describe {
        std::string operator()(std::monostate) const { return "nothing"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return "int " + std::to_string(i); }
        std::string operator()(float f) const { return "float " + formatFloat(f); }
        std::string operator()(const std::string& s) const { return "text \"" + s + "\""; }
        std::string operator()(Vec3) const { return "a vector"; }
        std::string operator()(Color) const { return "a colour"; }
        std::string operator()(Id) const { return "an object"; }
        std::string operator()(const std::vector<Value>& l) const {
            return "a list of " + std::to_string(l.size());
        }
    };
    return std::visit(Describe{}, v);
}

} // namespace rt
