// What the autoplay bot reads of the game: a field the game does not register is the bot's mistake and
// says so, while a scene without the class's instance reads as nothing.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "host/game_setup.h"
#include "host/game_view.h"
#include "platform/core/log.h"

namespace {

// The test content's game, one frame in.
std::unique_ptr<rt::Engine> startedGame() {
    rt::setLogEcho(false);
    rt::host::GameOptions options;
    options.contentDir = RUNTOSS_TEST_DATA "/content";
    auto engine = rt::host::makeGameEngine(options);
    if (engine) engine->frame(1.0 / 60);
    return engine;
}

struct ViewCase {
    const char* name;
    const char* className;
    const char* field;
    bool raises; // else it reads as nothing: 0 and false
};

class GameViewReads : public ::testing::TestWithParam<ViewCase> {};

TEST_P(GameViewReads, MistakesRaiseAndAbsentInstancesReadAsNothing) {
    const ViewCase& c = GetParam();
    auto engine = startedGame();
    ASSERT_TRUE(engine);
    const rt::host::GameView view(*engine);
    if (c.raises) {
        EXPECT_THROW(view.number(c.className, c.field), std::logic_error);
        EXPECT_THROW(view.flag(c.className, c.field), std::logic_error);
    } else {
        EXPECT_EQ(view.number(c.className, c.field), 0);
        EXPECT_FALSE(view.flag(c.className, c.field));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, GameViewReads,
                         ::testing::Values(ViewCase{"UnknownClass", "Runner", "velocity", true},
                                           ViewCase{"UnknownField", "CharacterControl", "velocty", true},
                                           ViewCase{"NoInstanceInTheScene", "CharacterControl", "velocity",
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GameViewReads, AFieldOfAnotherKindIsNoNumber) {
    auto engine = startedGame();
    ASSERT_TRUE(engine);
    const rt::host::GameView view(*engine);
    EXPECT_THROW(view.number("Button", "interactable"), std::logic_error);
    EXPECT_TRUE(view.flag("Button", "interactable"));
}

} // namespace
