#include <gtest/gtest.h>

#include <string>

#include "platform/core/text_sum.h"

namespace {

// The content generator writes these sums with its own copy of the rule (tools/content/scene_kit.py):
// the values here are what it gives, so the two cannot drift apart unnoticed.
TEST(TextSum, IsTheSumTheContentGeneratorWrites) {
    const struct {
        std::string bytes;
        std::uint64_t sum;
    } cases[] = {
        {"", 0x0000000000000000u},
        {"a", 0x54cda58f1275ccffu},
        {"level01 sum test!", 0xc75c1b641300d2b1u},
    };
    for (const auto& c : cases) EXPECT_EQ(rt::textSum(c.bytes), c.sum) << c.bytes;
}

// Any one byte changed, in a whole word or in the last part-word, and any byte more or less, changes it.
TEST(TextSum, ChangesWithAnyByteAndWithTheLength) {
    const std::string text = R"({"root":{"name":"Level","children":[]}})";
    const std::uint64_t sum = rt::textSum(text);
    for (std::size_t at = 0; at < text.size(); ++at) {
        std::string changed = text;
        changed[at] ^= 0x01;
        EXPECT_NE(rt::textSum(changed), sum) << at;
    }
    EXPECT_NE(rt::textSum(text + std::string(1, '\0')), sum);
    EXPECT_NE(rt::textSum(text.substr(0, text.size() - 1)), sum);
}

} // namespace
