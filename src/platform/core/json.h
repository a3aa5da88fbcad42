// A JSON document as the content files and the advert settings hold it: read whole, then walked.
// Objects keep their members sorted by key, a repeated key keeping its last value, and whole numbers
// stay whole (signed when negative, unsigned otherwise) unless they do not fit 64 bits.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace rt {

class Json {
public:
    enum class Kind : unsigned char { Null, Bool, Signed, Unsigned, Float, String, Array, Object };
    struct Member;

    // Deeper documents are refused rather than read into recursion that could run out of stack.
    static constexpr int kMaxNesting = 2048;

    // Reads a whole document: strict JSON (no comments, no trailing commas, nothing after the value
    // but white space up to the end or a NUL byte), its text checked as UTF-8, a leading byte order
    // mark skipped. False when the text is malformed, holds a number beyond a double, or nests
    // deeper than kMaxNesting.
    static bool parse(std::string_view text, Json& out);

    // Checks `text` as parse does, but builds only the member at `path` (keys from the top-level
    // object down; of a repeated key the last one) into `out`: null when there is no such member.
    // False, with `out` untouched, when parse would refuse the text.
    static bool member(std::string_view text, std::span<const std::string_view> path, Json& out);
    static bool member(std::string_view text, std::initializer_list<std::string_view> path, Json& out) {
        return member(text, std::span(path.begin(), path.size()), out);
    }
    static bool member(std::string_view text, std::string_view key, Json& out) {
        return member(text, {key}, out);
    }

    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isBool() const { return kind_ == Kind::Bool; }
    bool isWhole() const { return kind_ == Kind::Signed || kind_ == Kind::Unsigned; }
    bool isNumber() const { return isWhole() || kind_ == Kind::Float; }
    bool isString() const { return kind_ == Kind::String; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isObject() const { return kind_ == Kind::Object; }

    // Each read wants the kind it names (a number for the numeric ones) and converts as a C++ cast.
    bool asBool() const { return number_.flag; }
    long long asLongLong() const;
    double asDouble() const;
    float asFloat() const;
    const std::string& asString() const {
        const std::string* text = std::get_if<std::string>(&held_);
        return text ? *text : kNoText;
    }

    // An array's elements; empty for anything else.
    const std::vector<Json>& items() const {
        const std::vector<Json>* items = std::get_if<std::vector<Json>>(&held_);
        return items ? *items : kNoItems;
    }
    // An object's members, sorted by key; empty for anything else.
    const std::vector<Member>& members() const {
        const std::vector<Member>* members = std::get_if<std::vector<Member>>(&held_);
        return members ? *members : kNoMembers;
    }
    // The member named `key` of an object, or null.
    const Json* find(std::string_view key) const;

private:
    class Reader;

    Kind kind_ = Kind::Null;
    union {
        bool flag;
        long long whole;
        unsigned long long natural;
        double real;
    } number_{};
    // Only what the kind has: a string's text, an array's elements or an object's members. A node
    // with room for one of them is half the size of one with room for all three, which counts in a
    // scene of tens of thousands of nodes, each allocated, moved and freed.
    std::variant<std::monostate, std::string, std::vector<Json>, std::vector<Member>> held_;

    static const std::string kNoText;
    static const std::vector<Json> kNoItems;
    static const std::vector<Member> kNoMembers;
};

struct Json::Member {
    std::string key;
    Json value;
};

} // namespace rt
