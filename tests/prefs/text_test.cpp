/*
 * Checks that preference values survive the trip to text and back, and that damaged text costs no
 * more than the lines it damages. The float tests compare bit patterns where they can, so the sign
 * of zero and the last fraction bit count. The text tests write with formatPrefsText, read with
 * parsePrefsText and judge the result by its entries, its number of bad lines and the first of
 * them, counted from 1. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "platform/prefs/hex_float.h"
#include "platform/prefs/prefs_text.h"

#include "store_values.h"

namespace {

using rt::PrefMap;
using rt::PrefType;
using rt::PrefValue;
using rt::test::intValue;

// Compares representations rather than values: with == a lost minus sign on zero would go
// unnoticed, as 0.0f == -0.0f.
std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The inverse of bits(), for floats that are easier to name by pattern, such as 0x007fffff, the
// largest subnormal.
float fromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

PrefValue floatValue(float f) { return {PrefType::Float, 0, f}; }

TEST(HexFloat, WritesTheCanonicalFormAndReadsItBack) {
    using limits = std::numeric_limits<float>;
    // 7.5 is 1.875 * 2^2, and .875 is 14/16, hence the digit e in 0x1.ep+2. Subnormals keep a
    // leading 0 and the exponent -126: 0x0.000002 is 2^-23, which gives 2^-149. Six hex digits
    // hold 24 bits but a float's fraction has 23, so a sixth digit is even.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0x0p+0"},
        {-0.0f, "-0x0p+0"},
        {1.0f, "0x1p+0"},
        {2.5f, "0x1.4p+1"},
        {7.5f, "0x1.ep+2"},
        {-0.1f, "-0x1.99999ap-4"},
        {limits::min(), "0x1p-126"},
        {limits::max(), "0x1.fffffep+127"},
        {limits::denorm_min(), "0x0.000002p-126"},
        {fromBits(0x007fffff), "0x0.fffffep-126"},
        {limits::infinity(), "inf"},
        {-limits::infinity(), "-inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rt::formatHexFloat(c.value), c.text);
        const auto back = rt::parseHexFloat(c.text);
        ASSERT_TRUE(back) << c.text;
        EXPECT_EQ(bits(*back), bits(c.value)) << c.text;
    }
}

TEST(HexFloat, EveryBitPatternComesBackExactly) {
    // A stride coprime with 2^32 visits every exponent and a spread of fractions in about a million steps.
    for (std::uint64_t b = 0; b < (1ull << 32); b += 4099) {
        // One exponent spans 2^23 patterns, so it is sampled about 2046 times for either sign. The
        // counter has 64 bits because a 32-bit one would wrap before reaching 2^32 and the loop
        // would not end.
        const float value = fromBits(static_cast<std::uint32_t>(b));
        const auto back = rt::parseHexFloat(rt::formatHexFloat(value));
        ASSERT_TRUE(back) << rt::formatHexFloat(value);
        // A NaN has to come back as a NaN, but its sign and payload may change.
        if (std::isnan(value))
            EXPECT_TRUE(std::isnan(*back));
        else
            ASSERT_EQ(bits(*back), bits(value)) << rt::formatHexFloat(value);
    }
}

// Some of these name a value a float can hold, yet are refused because it has another spelling:
// 0x1.40p+1 has a trailing zero, and 0x1p-127 is written 0x0.8p-126. Others do not fit: 0x1p+128
// is past the largest float, and 0x1.000001p+0 needs a 24th fraction bit.
TEST(HexFloat, RefusesAnyOtherSpelling) {
    const char* cases[] = {"",
                           "0x",
                           "2.5",
                           "0x1.40p+1",
                           "0X1.4p+1",
                           "0x1.4P+1",
                           "0x2p+0",
                           "0x1p+128",
                           "0x1p-127",
                           "0x0.8p+0",
                           "0x1.p+0",
                           "0x1.0000001p+0",
                           "0x1.000001p+0",
                           " 0x1p+0",
                           "0x1p+0 ",
                           "+0x1p+0",
                           "0x1p0",
                           "0x1p+01",
                           "NaN",
                           "-nan",
                           "0x1.4p+1\n",
                           "0x1.4p+1111",
                           "0x0p-0"};
    for (const char* text : cases) EXPECT_FALSE(rt::parseHexFloat(text)) << '"' << text << '"';
}

TEST(PrefsText, HasAFixedReadableLayout) {
    // Given out of order on purpose of the check: the text lists the keys sorted, with capitals
    // before small letters.
    const PrefMap entries{
        {"Level", intValue(3)}, {"GiftBar", floatValue(7.5f)}, {"totalCoinKey", intValue(-40)}};
    EXPECT_EQ(rt::formatPrefsText(entries), "runtoss-prefs 1\n"
                                            "float\tGiftBar\t0x1.ep+2\n"
                                            "int\tLevel\t3\n"
                                            "int\ttotalCoinKey\t-40\n");
}

TEST(PrefsText, AnyKeyAndValueSurvivesWritingAndReading) {
    // The key with \\x41 holds a backslash and three plain characters; it must not come back as
    // the letter A.
    PrefMap entries{{"", intValue(1)},
                    {"tab\there", intValue(2)},
                    {"new\nline", intValue(3)},
                    {"back\\slash\\x41", intValue(4)},
                    {"cr\r", intValue(5)},
                    {"M\xc3\xbcnze", floatValue(-0.0f)},
                    {"min", intValue(std::numeric_limits<int>::min())},
                    {"max", intValue(std::numeric_limits<int>::max())},
                    {"nan", floatValue(std::numeric_limits<float>::quiet_NaN())}};
    // Building the key from a count and a char keeps byte 0 as a key of length one, apart from the
    // empty key above.
    for (int byte = 0; byte < 256; ++byte)
        entries[std::string(1, static_cast<char>(byte))] = floatValue(byte * 0.1f);

    const std::string text = rt::formatPrefsText(entries);
    // Other bytes in a key have to be escaped. A byte from 0x80 up fails the test whether char is
    // signed or not.
    for (const char c : text) ASSERT_TRUE(c == '\t' || c == '\n' || (c >= 0x20 && c <= 0x7e)) << int(c);

    const rt::ParsedPrefs parsed = rt::parsePrefsText(text);
    EXPECT_EQ(parsed.badLines, 0u);
    // This can hold for the "nan" entry only if PrefValue's equality takes two NaNs as equal,
    // which a plain float comparison does not.
    EXPECT_EQ(parsed.entries, entries);
}

TEST(PrefsText, KeepsTheGoodLinesAroundADamagedOne) {
    const char* damaged[] = {
        "int\tLevel",             // value missing
        "int\tLevel\t3\textra",   // a field too many
        "long\tLevel\t3",         // unknown type
        "int\tLevel\t3.5",        // not an int
        "int\tLevel\t2147483648", // out of range
        "int\tLevel\t007",        // not how a number is written
        "int\tLevel\t",           // empty value
        "float\tGiftBar\t2.5",    // a float must be a hex float
        "int\tbad\\q\t1",         // unknown escape
        "int\tbad\\x4\t1",        // cut-off escape
        "int\traw\x01\t1",        // raw control byte in a key
        "int\tLev\xc3\xa9l\t1",   // raw byte above ASCII
        "\x7f\x45LF\x02\x01",     // binary junk
        "int\tAlpha\t9",          // the key again: the first one wins
        " int\tLevel\t3",         // stray space
        "runtoss-prefs 1",        // a second header
    };
    for (const char* line : damaged) {
        const std::string text = std::string("runtoss-prefs 1\nint\tAlpha\t1\n") + line + "\nint\tOmega\t2\n";
        const rt::ParsedPrefs parsed = rt::parsePrefsText(text);
        EXPECT_EQ(parsed.badLines, 1u) << line;
        EXPECT_EQ(parsed.firstBadLine, 3u) << line;
        EXPECT_EQ(parsed.entries, (PrefMap{{"Alpha", intValue(1)}, {"Omega", intValue(2)}})) << line;
    }
}

// A missing or different header counts as one bad line, but an entry standing in its place is
// still read, as A is in "header lost". A last line without its newline is dropped even if it
// parses: the 12 in "cut short" could be the start of a longer number. With nothing bad,
// firstBadLine is 0. The junk string needs its length, 8, because it begins with zero bytes.
TEST(PrefsText, JudgesTheWholeText) {
    const struct {
        const char* name;
        std::string text;
        std::size_t badLines;
        std::size_t firstBadLine;
        PrefMap entries;
    } cases[] = {
        {"empty", "", 1, 1, {}},
        {"header only", "runtoss-prefs 1\n", 0, 0, {}},
        {"header without newline", "runtoss-prefs 1", 1, 1, {}},
        {"header lost", "int\tA\t1\nint\tB\t2\n", 1, 1, {{"A", intValue(1)}, {"B", intValue(2)}}},
        {"newer format", "runtoss-prefs 2\nint\tA\t1\n", 1, 1, {{"A", intValue(1)}}},
        {"cut short", "runtoss-prefs 1\nint\tA\t1\nint\tB\t12", 1, 3, {{"A", intValue(1)}}},
        {"blank lines", "runtoss-prefs 1\n\nint\tA\t1\n\n", 0, 0, {{"A", intValue(1)}}},
        {"windows line ends", "runtoss-prefs 1\r\nint\tA\t1\r\n", 0, 0, {{"A", intValue(1)}}},
        {"all junk", std::string("\0\0\0\xff\n\x01\x02\n", 8), 2, 1, {}},
    };
    for (const auto& c : cases) {
        const rt::ParsedPrefs parsed = rt::parsePrefsText(c.text);
        EXPECT_EQ(parsed.badLines, c.badLines) << c.name;
        EXPECT_EQ(parsed.firstBadLine, c.firstBadLine) << c.name;
        EXPECT_EQ(parsed.entries, c.entries) << c.name;
    }
}

TEST(PrefsText, SurvivesRandomBytes) {
    // The fixed seed gives the same bytes on each run. About one byte in 32 is a newline, so the
    // parser meets many short lines rather than one long one.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        std::string junk(4096, '\0');
        for (char& c : junk) c = static_cast<char>(random() % 32 == 0 ? '\n' : random() % 256);
        const rt::ParsedPrefs parsed = rt::parsePrefsText(junk);
        EXPECT_GT(parsed.badLines, 0u);
    }
}

} // namespace
