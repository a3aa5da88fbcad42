#include <gtest/gtest.h>

#include <cstdint>

#include "platform/physics/flat_table.h"

namespace {

// Every key lands on the same place, so finding one means walking past the others.
struct Collide {
    uint64_t operator()(int) const { return 7; }
};
struct Spread {
    uint64_t operator()(int k) const { return static_cast<uint64_t>(k); }
};

template <class Hash> void keepsEveryValueThroughGrowthAndErasing() {
    rt::FlatTable<int, int, Hash> table;
    for (int k = 0; k < 300; ++k) table[k] = k * 10;
    EXPECT_EQ(table.size(), 300u);
    for (int k = 0; k < 300; ++k) ASSERT_EQ(table[k], k * 10) << k;
    table.eraseIf([](int k, int) { return k % 3 == 0; });
    EXPECT_EQ(table.size(), 200u);
    for (int k = 0; k < 300; ++k) {
        if (k % 3 == 0) continue;
        ASSERT_EQ(table[k], k * 10) << "kept " << k;
    }
    const auto& view = table;
    ASSERT_NE(view.find(4), nullptr);
    EXPECT_EQ(*view.find(4), 40);
    EXPECT_EQ(view.find(6), nullptr);
    // One at a time: each later key of a run must still be found after the one before it goes.
    for (int k = 1; k < 300; k += 3) ASSERT_TRUE(table.erase(k)) << k;
    EXPECT_FALSE(table.erase(1));
    EXPECT_EQ(table.size(), 100u);
    for (int k = 0; k < 300; ++k) {
        if (k % 3 != 2) {
            ASSERT_EQ(view.find(k), nullptr) << "erased " << k;
        } else {
            ASSERT_NE(view.find(k), nullptr) << "kept " << k;
            EXPECT_EQ(*view.find(k), k * 10) << k;
        }
    }
    EXPECT_EQ(table[3], 0) << "an erased key comes back as new";
    EXPECT_EQ(table.size(), 101u);
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table[5], 0);
}

TEST(FlatTable, KeepsEveryValueThroughGrowthAndErasing) { keepsEveryValueThroughGrowthAndErasing<Spread>(); }

TEST(FlatTable, KeepsEveryValueWhenAllKeysShareAPlace) { keepsEveryValueThroughGrowthAndErasing<Collide>(); }

} // namespace
