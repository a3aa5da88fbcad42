/*
 * Tests the state event by itself, without a scene: its handler list under concurrent changes, and
 * what a raise does when a handler adds another.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "flow/GameState.h"

TEST(GameStateEvent, HandlersAddedAndRemovedFromManyThreadsAreNeitherLostNorKept) {
    GameStateEvent event;
    std::vector<std::thread> threads;
    // One list per thread, so the threads share the event but need no lock for their tokens.
    std::vector<std::vector<GameStateEvent::Token>> kept(4);
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                auto token = event.add([](GameState, GameState) {});
                if (i % 2)
                    event.remove(token);
                else
                    kept[t].push_back(token);
            }
        });
    for (auto& t : threads) t.join();
    // Each thread keeps the tokens of its 100 even rounds, so 400 handlers remain beside the
    // built-in one.
    EXPECT_EQ(event.handlerCount(), 1u + 4 * 100);
    for (auto& tokens : kept)
        for (auto token : tokens) event.remove(token);
    EXPECT_EQ(event.handlerCount(), 1u) << "the do-nothing handler stays";
    event.remove(0);
    EXPECT_EQ(event.handlerCount(), 1u);
}

// Both raises add a handler, yet late ends at 1: the second raise calls the one from the first,
// not the one it has just added.
TEST(GameStateEvent, AHandlerAddedDuringARaiseIsFirstCalledByTheNext) {
    GameStateEvent event;
    int late = 0;
    event.add([&](GameState, GameState) { event.add([&](GameState, GameState) { ++late; }); });
    event.raise(GameState::Playing, GameState::Prepare);
    EXPECT_EQ(late, 0);
    event.raise(GameState::Win, GameState::Playing);
    EXPECT_EQ(late, 1);
}
