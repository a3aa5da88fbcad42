// The engine's callable: value copies, emptiness, and what it keeps alive.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/function.h"

namespace {

TEST(Function, CopiesCarryTheirOwnStateAndMovesLeaveEmpty) {
    rt::Function<int()> counter = [n = 0]() mutable { return ++n; };
    EXPECT_EQ(counter(), 1);
    // Copied while n is 1, so the copy counts on to 2 and 3 by itself and the original still
    // returns 2 next.
    rt::Function<int()> copy = counter;
    EXPECT_EQ(copy(), 2);
    EXPECT_EQ(copy(), 3);
    EXPECT_EQ(counter(), 2);

    rt::Function<int()> moved = std::move(counter);
    EXPECT_EQ(moved(), 3);
    EXPECT_TRUE(counter == nullptr);
    // A moved-from function can be assigned again. It takes over the count of 3, so its next call
    // returns 4.
    counter = moved;
    EXPECT_EQ(counter(), 4);
    const rt::Function<int()>& same = counter;
    counter = same; // assigning itself keeps it
    EXPECT_EQ(counter(), 5);
}

TEST(Function, EmptyOnesCompareToNullAndThrowWhenCalled) {
    int (*none)(int) = nullptr;
    // The first three are empty in different ways, including a null function pointer, and the loop
    // covers just those. The fourth holds a real callable.
    const rt::Function<int(int)> empties[] = {
        {}, nullptr, none, rt::Function<int(int)>([](int v) { return v; })};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(empties[i]) << i;
        EXPECT_TRUE(empties[i] == nullptr) << i;
        EXPECT_THROW(empties[i](1), std::bad_function_call) << i;
    }
    EXPECT_TRUE(empties[3] != nullptr);
    EXPECT_EQ(empties[3](7), 7);
}

TEST(Function, ArgumentsPassThroughAndTheCallableLivesAsLongAsItsCopies) {
    auto held = std::make_shared<std::string>("kept");
    rt::Function<std::string(const std::string&, std::unique_ptr<int>)> join =
        [held](const std::string& a, std::unique_ptr<int> b) { return *held + a + std::to_string(*b); };
    // One owner is held itself, the other the lambda's capture. Copying the function copies the
    // capture, hence 3 inside the block, and assigning null destroys it.
    EXPECT_EQ(held.use_count(), 2);
    {
        auto copy = join;
        EXPECT_EQ(held.use_count(), 3);
        EXPECT_EQ(copy(" ", std::make_unique<int>(4)), "kept 4");
    }
    EXPECT_EQ(held.use_count(), 2);
    join = nullptr;
    EXPECT_EQ(held.use_count(), 1);
}

} // namespace
