// The coarse state of a level and the event raised when it changes.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/function.h"

enum class GameState : int32_t {
    Prepare = 0,
    Playing = 1,
    Paused = 2,
    PreGameOver = 3,
    GameOver = 4,
    Win = 5,
};

// The state's name as the scene tools and the driver spell it ("Playing").
const char* gameStateName(GameState state);

// Handlers are called with the new state first and the previous one second. Adding and removing may
// happen on any thread: each replaces the whole handler list in one compare-and-swap, and raising
// takes one snapshot of the list, so a handler added during a raise is first called by the next one.
class GameStateEvent {
public:
    using Handler = rt::Function<void(GameState now, GameState previous)>;
    using Token = uint64_t;

    // Starts with one handler that does nothing, so the list is never empty.
    GameStateEvent();
    Token add(Handler handler);
    // Removing a token that is not in the list does nothing.
    void remove(Token token);
    void raise(GameState now, GameState previous) const;
    size_t handlerCount() const;

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    using List = std::vector<Entry>;
    template <class Edit> void replace(Edit edit);

    std::atomic<std::shared_ptr<const List>> handlers_;
    std::atomic<Token> nextToken_{1};
};
