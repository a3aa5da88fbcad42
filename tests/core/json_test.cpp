// The JSON reader against nlohmann's, the library the content was first read with: the same documents
// are accepted and refused, and the accepted ones hold the same values, kinds and member order.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/scene_loader.h"
#include "platform/core/json.h"

namespace {

std::string exact(double d) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", d);
    return buffer;
}

// One line per value, naming its kind, so a whole number read as a float (or the other way) shows.
std::string describe(const rt::Json& j) {
    using Kind = rt::Json::Kind;
    switch (j.kind()) {
    case Kind::Null:
        return "null";
    case Kind::Bool:
        return j.asBool() ? "true" : "false";
    case Kind::Signed:
        return "signed " + std::to_string(j.asLongLong());
    case Kind::Unsigned:
        return "unsigned " + std::to_string(static_cast<unsigned long long>(j.asLongLong()));
    case Kind::Float:
        return "float " + exact(j.asDouble());
    case Kind::String:
        return "string " + nlohmann::json(j.asString()).dump();
    case Kind::Array: {
        std::string out = "[";
        for (const rt::Json& item : j.items()) out += describe(item) + ",";
        return out + "]";
    }
    case Kind::Object: {
        std::string out = "{";
        for (const rt::Json::Member& m : j.members())
            out += nlohmann::json(m.key).dump() + ":" + describe(m.value) + ",";
        return out + "}";
    }
    }
    return "?";
}

std::string describe(const nlohmann::json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return j.get<bool>() ? "true" : "false";
    if (j.is_number_unsigned()) return "unsigned " + std::to_string(j.get<unsigned long long>());
    if (j.is_number_integer()) return "signed " + std::to_string(j.get<long long>());
    if (j.is_number_float()) return "float " + exact(j.get<double>());
    if (j.is_string()) return "string " + j.dump();
    std::string out = j.is_array() ? "[" : "{";
    for (auto it = j.begin(); it != j.end(); ++it)
        out += (j.is_object() ? nlohmann::json(it.key()).dump() + ":" : "") + describe(it.value()) + ",";
    return out + (j.is_array() ? "]" : "}");
}

void expectSameAsNlohmann(const std::string& text, const std::string& what) {
    nlohmann::json theirs = nlohmann::json::parse(text, nullptr, false);
    rt::Json ours;
    const bool accepted = rt::Json::parse(text, ours);
    ASSERT_EQ(accepted, !theirs.is_discarded()) << what;
    if (accepted) {
        EXPECT_EQ(describe(ours), describe(theirs)) << what;
    }
    // Reading one member checks the whole text the same way and finds what the whole read holds.
    for (const char* key : {"a", "k", "scene"}) {
        rt::Json member;
        ASSERT_EQ(rt::Json::member(text, key, member), accepted) << what << " member " << key;
        if (!accepted) continue;
        const rt::Json* whole = ours.find(key);
        EXPECT_EQ(describe(member), whole ? describe(*whole) : "null") << what << " member " << key;
    }
    // And one a level down, through the last of a repeated key.
    for (const char* key : {"a", "k"}) {
        rt::Json member;
        ASSERT_EQ(rt::Json::member(text, {key, "x"}, member), accepted) << what << " member " << key << ".x";
        if (!accepted) continue;
        const rt::Json* outer = ours.find(key);
        const rt::Json* whole = outer ? outer->find("x") : nullptr;
        EXPECT_EQ(describe(member), whole ? describe(*whole) : "null") << what << " member " << key << ".x";
    }
}

TEST(Json, ReadsLikeNlohmann) {
    const char* cases[] = {
        // Values of every kind, alone and nested.
        "null", "true", "false", "0", "-0", "7", "-7", "1.5", "-2.25e-3", "1E5", "1e+2", "0.1",
        "3.4028235e38", "1e39", "1e-400", "18446744073709551615", "18446744073709551616",
        "9223372036854775807", "-9223372036854775808", "-9223372036854775809", R"("text")", R"("")", "[]",
        "{}", "[1, [2, [3]]]", R"({"b": 1, "a": {"d": [true, null], "c": "x"}})",
        R"([{}, [], {"a": [{"b": {}}, []], "c": 1}])", R"({"z": [[], {}], "k": {"y": [{}], "x": [{}]}})",
        // Repeated keys keep the last value, in key order.
        R"({"k": 1, "j": 0, "k": 2})", R"({"k": 1, "k": {"x": 1}, "k": [3]})",
        R"({"k": {"x": 1}, "k": {"y": 2}})", R"({"a": {"x": 1, "x": {"d": 2}}, "k": {"x": [4]}})",
        // White space, a byte order mark, escapes and UTF-8.
        " \t\r\n[ 1 , 2 ]\n ", "\xEF\xBB\xBF{}", R"("\" \\ \/ \b \f \n \r \t")", R"("\u0041\u00e9\u20AC")",
        R"("\ud83d\ude00")", R"("\u0000")", "\"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", "\"\x7F\"",
        // Malformed: every one must be refused.
        "", " ", "nul", "True", "[1,]", "{\"a\":1,}", "[1 2]", "{\"a\" 1}", "{a: 1}", "{1: 2}", "01", "1.",
        ".5", "-", "+1", "1e", "1e+", "0x10", "NaN", "Infinity", "1e400", "-1e400", "[", "]", "{", "\"open",
        "\"\\x\"", "\"\\u12\"", "\"\\ud800\"", "\"\\udc00\"", "\"\\ud800\\u0041\"", "\"a\tb\"", "\"\x01\"",
        "\"\xFF\"", "\"\xC0\x80\"", "\"\xC3\"", "\"\xE0\x80\x80\"", "\"\xED\xA0\x80\"",
        "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"", "\xEF\xBB{}", "[1] 2", "{} x", "/* c */ {}",
        "// c\n{}", "[1]\x01",
        // Lists closed by the other bracket, left open, or ended by a comma, inside one another.
        "[1}", R"({"a": 1])", R"([{"a": 1]])", R"({"a": [1, {"b": 2]}})", R"({"k": [{"x": 1}})", "[[]",
        R"({"a": {})", "[{},]", R"({"a": [],})", R"({"z": [[], {]})"};
    for (const char* text : cases) expectSameAsNlohmann(text, text);
    expectSameAsNlohmann(std::string("[1]\0", 4), "a NUL after the value");
    expectSameAsNlohmann(std::string("\"a\0b\"", 5), "a NUL inside a string");
    // A string's plain bytes are read eight at a time: what ends a run is found at every place in it,
    // in values and in keys, and the end of the text inside one is refused.
    for (const std::string stop : {"", "\"", "\\n", "\\q", "\t", "\xC3\xA9", "\xFF", "\x7F", "~"}) {
        for (std::size_t at = 0; at < 18; ++at) {
            const std::string run = std::string(at, 'a') + stop + "bcdefghijklmnopq";
            expectSameAsNlohmann("\"" + run + "\"", "value " + run);
            expectSameAsNlohmann("{\"" + run + "\": 1}", "key " + run);
            expectSameAsNlohmann("\"" + run, "cut short " + run);
        }
    }
}

TEST(Json, ReadsTheContentLikeNlohmann) {
    int files = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(rt::content::defaultContentDir())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        expectSameAsNlohmann(text.str(), entry.path().string());
        ++files;
    }
    EXPECT_GT(files, 0);
}

TEST(Json, RefusesNestingPastItsLimitButReadsUpToIt) {
    const int limit = rt::Json::kMaxNesting;
    rt::Json j;
    EXPECT_TRUE(rt::Json::parse(std::string(limit, '[') + std::string(limit, ']'), j));
    EXPECT_FALSE(rt::Json::parse(std::string(limit + 1, '[') + std::string(limit + 1, ']'), j));
    std::string objects;
    for (int i = 0; i <= limit; ++i) objects += "{\"a\":";
    objects += "1" + std::string(limit + 1, '}');
    EXPECT_FALSE(rt::Json::parse(objects, j));
    EXPECT_TRUE(rt::Json::member("{\"a\":" + std::string(limit - 1, '[') + std::string(limit - 1, ']') + "}",
                                 "b", j));
    EXPECT_FALSE(
        rt::Json::member("{\"a\":" + std::string(limit, '[') + std::string(limit, ']') + "}", "b", j));
    EXPECT_FALSE(rt::Json::member(objects, "a", j));
}

TEST(Json, ReadsAndFindsMembers) {
    rt::Json j;
    ASSERT_TRUE(rt::Json::parse(R"({"name": "A", "n": 3, "list": [1.5, -2], "deep": {"x": true}})", j));
    ASSERT_NE(j.find("name"), nullptr);
    EXPECT_EQ(j.find("name")->asString(), "A");
    EXPECT_EQ(j.find("n")->asLongLong(), 3);
    EXPECT_FLOAT_EQ(j.find("n")->asFloat(), 3.0f);
    EXPECT_EQ(j.find("list")->items().size(), 2u);
    EXPECT_DOUBLE_EQ(j.find("list")->items()[1].asDouble(), -2.0);
    EXPECT_TRUE(j.find("deep")->find("x")->asBool());
    EXPECT_EQ(j.find("missing"), nullptr);
    EXPECT_EQ(j.find("n")->find("name"), nullptr);
    // A refused document leaves what the caller held.
    EXPECT_FALSE(rt::Json::parse("[1,", j));
    EXPECT_EQ(j.find("name")->asString(), "A");
}

} // namespace
