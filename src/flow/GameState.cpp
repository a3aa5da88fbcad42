/*
 * Holds the handlers in a shared list that is not changed once published: each edit copies it,
 * changes the copy and swaps that in, while raise() walks whichever list it loaded.
 */
#include "flow/GameState.h"

const char* gameStateName(GameState state) {
    switch (state) {
    case GameState::Prepare:
        return "Prepare";
    case GameState::Playing:
        return "Playing";
    case GameState::Paused:
        return "Paused";
    case GameState::PreGameOver:
        return "PreGameOver";
    case GameState::GameOver:
        return "GameOver";
    case GameState::Win:
        return "Win";
    }
    // Reached only by a value outside the enumeration, such as one cast from a number.
    return "unknown";
}

GameStateEvent::GameStateEvent()
    : handlers_(std::make_shared<const List>(List{{0, [](GameState, GameState) {}}})) {}

template <class Edit> void GameStateEvent::replace(Edit edit) {
    std::shared_ptr<const List> seen = handlers_.load();
    for (;;) {
        auto next = std::make_shared<List>(*seen);
        edit(*next);
        // On failure `seen` is refreshed with the list another thread installed; edit that one.
        if (handlers_.compare_exchange_weak(seen, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

GameStateEvent::Token GameStateEvent::add(Handler handler) {
    Token token = nextToken_++;
    // The edit may run more than once when the swap is retried, so the handler is copied into the
    // list, not moved.
    replace([&](List& list) { list.push_back({token, handler}); });
    return token;
}

void GameStateEvent::remove(Token token) {
    // Token 0 is the do-nothing handler, which keeps the list from ever being empty.
    if (token == 0) return;
    replace([&](List& list) { std::erase_if(list, [&](const Entry& e) { return e.token == token; }); });
}

void GameStateEvent::raise(GameState now, GameState previous) const {
    // Holding the list keeps it alive during the walk, so a handler removed meanwhile may still be
    // called this time.
    std::shared_ptr<const List> list = handlers_.load();
    for (const Entry& e : *list) e.handler(now, previous);
}

size_t GameStateEvent::handlerCount() const { return handlers_.load()->size(); }
