// Long runs of the real game: random touches and button taps from a fixed seed (with stretches of the
// autoplay bot, so the monkey also meets the win panel, and visits to the home scene with its two shops
// and to the chest panel, with savings to spend there), and the bot alone over many levels. Nothing may crash
// or log an error, and the wallet moves only by payouts and purchases. RUNTOSS_MONKEY_FRAMES (frames per
// seed) and RUNTOSS_SOAK_LEVELS make the runs longer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "flow/SceneNames.h"
#include "host/bot.h"
#include "host/game_setup.h"
#include "host/monkey.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/core/world.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_label.h"

namespace {

// The coin count-up pays 5 coins a frame; a chest pays its haul at once: three keys, at most 100 a
// chest.
constexpr int kCountUpStep = 5;
constexpr int kLargestHaul = 3 * 100;

int fromEnvironment(const char* name, int fallback) {
    const char* text = std::getenv(name);
    int value = 0;
    return text && rt::tryParseInt(text, value) && value > 0 ? value : fallback;
}

// The prices the shop panels show now: a purchase takes one of them off the wallet.
std::set<int> pricesShown(rt::World& world) {
    std::set<int> prices;
    for (rt::Component* c : world.componentsOf(rt::Registry::of<rt::Text>())) {
        int price = 0;
        if (c->gameObject().name() == "Price" && rt::tryParseInt(static_cast<rt::Text*>(c)->text, price))
            prices.insert(price);
    }
    return prices;
}

// Why a change of the wallet from `before` to `after` in one frame is neither a payout nor a
// purchase; empty when it is one.
std::string walletProblem(int before, int after, const std::set<int>& prices) {
    const int change = after - before;
    if (change == 0) return {};
    if (change > 0 && (change == kCountUpStep || (change % kCountUpStep == 0 && change <= kLargestHaul)))
        return {};
    if (change < 0 && prices.count(-change)) return {};
    return "the wallet went from " + std::to_string(before) + " to " + std::to_string(after);
}

std::string errorsIn(const std::vector<rt::LogLine>& lines) {
    std::string errors;
    for (const rt::LogLine& line : lines)
        if (line.level == rt::LogLevel::Error) errors += line.text + "\n";
    return errors;
}

// Opens the level's chest panel, as the level does after a win; false until the level is there
// (from the home scene it is loaded first, as its play button would).
bool openChest(rt::Engine& engine) {
    rt::Component* ui = engine.world().findComponent(*rt::Registry::instance().find("UIManager"), true);
    if (!ui) {
        if (engine.sceneName() != scenes::LevelScene) engine.loadScene(scenes::LevelScene);
        return false;
    }
    ui->call("ChestGameUI", nullptr);
    const rt::GameObject* panel = engine.world().findPath("Canvas/ChestScreen");
    return panel && panel->activeInHierarchy();
}

class MonkeyRun : public ::testing::TestWithParam<int> {};

TEST_P(MonkeyRun, RandomTouchesNeitherBreakTheGameNorMakeCoins) {
    const int frames = fromEnvironment("RUNTOSS_MONKEY_FRAMES", 25000);
    rt::setLogEcho(false);
    rt::takeKeptLog();
    rt::setPrefs(rt::makeMemoryPrefs());
    // Savings enough for every shop's prices.
    rt::prefs().setInt("totalCoinKey", 2000);
    rt::host::GameOptions options;
    options.seed = static_cast<uint64_t>(GetParam());
    std::unique_ptr<rt::Engine> engine = rt::host::makeGameEngine(options);
    ASSERT_TRUE(engine);
    rt::host::Monkey monkey(*engine, static_cast<uint64_t>(GetParam()));
    rt::host::Bot bot(*engine);
    rt::Random turns(static_cast<uint64_t>(GetParam()));
    // Turns go monkey, bot, monkey, a visit (home and the chest in turn) with the monkey, and again.
    int turn = -1, turnEnds = 0, visits = 0;
    bool botTurn = false, chestWanted = false, sawChest = false;

    std::set<std::string> scenes;
    int wallet = rt::prefs().getInt("totalCoinKey"), richest = wallet, purchases = 0;
    for (int frame = 0; frame < frames; ++frame) {
        if (frame == turnEnds) {
            botTurn ? bot.release() : monkey.release();
            ++turn;
            botTurn = turn % 4 == 1;
            // A visit: the home scene and the chest panel in turn.
            if (turn % 4 == 3 && visits++ % 2 == 0) engine->loadScene(scenes::UIFullScene);
            chestWanted = turn % 4 == 3 && visits % 2 == 0;
            turnEnds = frame + turns.range(300, 3000);
        }
        if (chestWanted && openChest(*engine)) {
            chestWanted = false;
            sawChest = true;
        }
        botTurn ? bot.act() : monkey.act();
        // Prices are read before the frame: a purchase counts its label down afterwards.
        const std::set<int> prices = pricesShown(engine->world());
        engine->frame(1.0 / 60);
        scenes.insert(engine->sceneName());
        const int now = rt::prefs().getInt("totalCoinKey");
        const std::string problem = walletProblem(wallet, now, prices);
        ASSERT_TRUE(problem.empty()) << "frame " << frame << ": " << problem;
        ASSERT_GE(now, 0) << "frame " << frame;
        purchases += now < wallet;
        wallet = now;
        richest = std::max(richest, wallet);
        if (frame % 600 == 0 || frame == frames - 1) {
            const std::string errors = errorsIn(rt::takeKeptLog());
            ASSERT_TRUE(errors.empty()) << "by frame " << frame << ":\n" << errors;
        }
    }
    std::string visited;
    for (const std::string& s : scenes) visited += " " + s;
    std::cout << "seed " << GetParam() << ": scenes" << visited << "; most coins " << richest << ", "
              << purchases << " purchases, " << wallet << " coins at the end\n";
    if (visits >= 2) {
        EXPECT_TRUE(scenes.count(scenes::UIFullScene)) << visited;
        EXPECT_TRUE(sawChest);
    }
    engine.reset();
    rt::setPrefs(rt::makeMemoryPrefs());
    EXPECT_EQ(errorsIn(rt::takeKeptLog()), "");
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(1, 2, 3, 4));

std::string slurp(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Soak, TheBotPlaysManyLevelsWithoutAnErrorAndTheWalletOnlyGrows) {
    const int levels = fromEnvironment("RUNTOSS_SOAK_LEVELS", 20);
    const auto dir = std::filesystem::temp_directory_path() / ("runtoss-soak-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string(RUNTOSS_BINARY) + " autoplay --seed 3 --levels " +
                            std::to_string(levels) + " --prefs " + (dir / "prefs.txt").string() + " >" +
                            (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    const int raw = std::system(cmd.c_str());
    const std::string out = slurp(dir / "out.txt"), err = slurp(dir / "err.txt");
    std::filesystem::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << out << err;
    // The bot's run echoes every error the game logs.
    EXPECT_EQ(err, "");

    std::istringstream lines(out);
    std::string line;
    int attempts = 0, wallet = 0;
    while (std::getline(lines, line)) {
        const std::size_t at = line.find(" coins ");
        ASSERT_NE(at, std::string::npos) << line;
        const int coins = std::atoi(line.c_str() + at + 7);
        EXPECT_GE(coins, wallet) << line;
        EXPECT_TRUE(line.find(" won ") != std::string::npos || line.find(" lost(") != std::string::npos)
            << line;
        wallet = coins;
        ++attempts;
    }
    EXPECT_EQ(attempts, levels) << out;
    EXPECT_GT(wallet, 0) << out;
}

} // namespace
