// The number reader against the C library's strtod and strtof, which round correctly: every text
// must read to the same bits, across hard cases (ties, the edges of the range, long digit strings)
// and a large random sample of the texts the game writes and reads.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/core/number_read.h"

namespace {

template <class T> auto bitsOf(T v) {
    std::conditional_t<sizeof(T) == 8, std::uint64_t, std::uint32_t> b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The text reads as the C library reads it, to the bit, as a double and as a float.
void expectLikeLibrary(const std::string& text) {
    double d = 0;
    float f = 0;
    ASSERT_TRUE(rt::readNumber(text, d)) << text;
    ASSERT_TRUE(rt::readNumber(text, f)) << text;
    const double wantD = std::strtod(text.c_str(), nullptr);
    const float wantF = std::strtof(text.c_str(), nullptr);
    if (std::isnan(wantD)) {
        EXPECT_TRUE(std::isnan(d) && std::isnan(f)) << text;
        return;
    }
    EXPECT_EQ(bitsOf(d), bitsOf(wantD)) << text;
    EXPECT_EQ(bitsOf(f), bitsOf(wantF)) << text;
}

std::string printed(const char* format, int digits, double v) {
    char buf[1100];
    std::snprintf(buf, sizeof buf, format, digits, v);
    return buf;
}

TEST(NumberRead, HardCasesReadAsTheLibraryReadsThem) {
    const std::vector<std::string> cases = {
        "0",
        "-0",
        "+0",
        "0.0",
        "00012.5000",
        "1",
        "-1",
        "0.5",
        "0.1",
        "1e-05",
        "3.4028235e38",
        "3.4028236e38",
        "3.40282357e38",
        "1.17549435e-38",
        "1.4e-45",
        "7e-46",
        "7.1e-46",
        "1e-45",
        "1.7976931348623157e308",
        "1.7976931348623158e308",
        "1.7976931348623159e308",
        "2e308",
        "1e309",
        "1e400",
        "4.9406564584124654e-324",
        "2.4703282292062327e-324",
        "2.4703282292062328e-324",
        "2.2250738585072011e-308",
        "2.2250738585072014e-308",
        "1e-400",
        "0.000001",
        "123456789012345678901234567890",
        "9007199254740993",
        "9007199254740992.5",
        "9007199254740993.0000000000000000000001",
        "1e22",
        "1e23",
        "8.589973e9",
        "16777217",
        "16777217.000001",
        "0.30000000000000004",
        ".5",
        "5.",
        "5.e3",
        "1E+2",
        "  42",
        "\t\n-7.25",
        "0x10",
        "0x1.8p3",
        "-0X.8P-1",
        "0x1p-1074",
        "0x1p-1075",
        "0x1.0000000000001p0",
        "0x1.00000000000008p0",
        "0x1.000000000000081p0",
        "0x1p1024",
        "0xffffffffffffffffffffffffffffffffffffp0",
        "inf",
        "-Infinity",
        "NaN",
        "1e99999999999999",
        "1e-99999999999999",
        std::string("0.") + std::string(400, '0') + "1",
        std::string(400, '9'),
        "1" + std::string(800, '0') + "e-800",
        // A tie that only the 800th digit breaks.
        "9007199254740993" + std::string(790, '0') + "1e-790",
        "9007199254740993" + std::string(790, '0') + "e-790",
    };
    for (const std::string& text : cases) expectLikeLibrary(text);
}

TEST(NumberRead, ExactMidpointsAndTheirNeighboursRoundToEven) {
    std::mt19937_64 random(7);
    for (int i = 0; i < 3000; ++i) {
        // A random double and the next one up, their exact midpoint written out in full.
        double a;
        do {
            const std::uint64_t bits = random() >> 1;
            std::memcpy(&a, &bits, sizeof a);
        } while (!std::isfinite(a) || !std::isfinite(std::nextafter(a, INFINITY)));
        const std::string exact = printed("%.*e", 800, a);
        expectLikeLibrary(exact);
        float fa = static_cast<float>(a);
        if (std::isfinite(fa) && std::isfinite(std::nextafter(fa, INFINITY))) {
            const double mid =
                (static_cast<double>(fa) + static_cast<double>(std::nextafter(fa, INFINITY))) / 2;
            const std::string tie = printed("%.*e", 120, mid);
            expectLikeLibrary(tie);
            // Just above and just below the tie.
            expectLikeLibrary(printed("%.*e", 120, std::nextafter(mid, INFINITY)));
            expectLikeLibrary(printed("%.*e", 120, std::nextafter(mid, -INFINITY)));
        }
    }
}

TEST(NumberRead, RandomTextsReadAsTheLibraryReadsThem) {
    std::mt19937_64 random(11);
    std::uniform_int_distribution<int> digits(1, 20), exponent(-330, 310), floatExponent(-46, 39);
    for (int i = 0; i < 100000; ++i) {
        double v;
        const std::uint64_t bits = random();
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v)) expectLikeLibrary(printed("%.*g", digits(random), v));
        float f;
        const auto fbits = static_cast<std::uint32_t>(random());
        std::memcpy(&f, &fbits, sizeof f);
        if (std::isfinite(f)) expectLikeLibrary(printed("%.*g", digits(random) % 10 + 1, f));
        // Random digit strings at random scales, around the float range too.
        std::string text = std::to_string(random() % 100000000000000000ull) + "e" +
                           std::to_string(i % 2 ? exponent(random) : floatExponent(random) - 17);
        expectLikeLibrary(text);
    }
}

TEST(NumberRead, RefusesWhatIsNotOneWholeNumber) {
    const std::vector<std::string> bad = {"",    " ",     "-",       "+",      ".",     "e5",   "1e",
                                          "1e+", "1.5.2", "0x",      "0x1p",   "1,5",   "1 ",   "12a",
                                          "--1", "+-1",   "infinit", "nan(1)", "0x.p1", "1e5.0"};
    for (const std::string& text : bad) {
        double d = 3;
        float f = 3;
        EXPECT_FALSE(rt::readNumber(text, d)) << text;
        EXPECT_FALSE(rt::readNumber(text, f)) << text;
        EXPECT_EQ(d, 3) << text;
        EXPECT_EQ(f, 3) << text;
    }
}

} // namespace
