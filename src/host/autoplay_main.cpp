#include "host/autoplay_main.h"
#include "host/arguments.h"

#include <cstdio>
#include <stdexcept>
#include <string>

#include "host/bot.h"
#include "host/game_setup.h"
#include "host/game_view.h"
#include "host/state_hash.h"
#include "platform/core/log.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/slider.h"

namespace rt::host {
namespace {

int usage(const std::string& why) {
    std::fprintf(stderr, "runtoss autoplay: %s\n", why.c_str());
    std::fprintf(
        stderr,
        "usage: runtoss autoplay [--levels N] [--seed S] [--prefs FILE] [--content DIR]\n"
        "                        [--start-level I] [--max-seconds T] [--screen WxH] [--trace] [--hash]\n");
    return 2;
}

// Watches the result panels and tells one attempt from the next.
class Referee {
public:
    explicit Referee(GameView& view) : view_(view) {}

    // The result of an attempt that has just ended: "won" or "lost", else empty.
    std::string step() {
        bool won = view_.panelShown("winScreen");
        bool lost = view_.panelShown("loseScreen") || view_.panelShown("loseScreen2");
        std::string result;
        if (won && !sawWin_) {
            template_ = prefs().getInt("Level");
            shown_ = prefs().getInt("LevelText");
            hits_ = static_cast<int>(view_.number("Shooting", "obstacleCount") -
                                     view_.number("Shooting", "successfulHit"));
        }
        if (lost && !sawLose_) {
            template_ = prefs().getInt("Level");
            shown_ = prefs().getInt("LevelText");
            hits_ = static_cast<int>(view_.number("Shooting", "obstacleCount") -
                                     view_.number("Shooting", "successfulHit"));
            phase_ = view_.panelShown("loseScreen") ? "run" : "throw";
        }
        // An attempt is over once its panel goes again (the coins are paid by then).
        if (sawWin_ && !won) result = "won";
        if (sawLose_ && !lost) result = "lost(" + phase_ + ")";
        sawWin_ = won;
        sawLose_ = lost;
        return result;
    }

    int shown() const { return shown_; }
    int templateIndex() const { return template_; }
    int hits() const { return hits_; }

private:
    GameView& view_;
    bool sawWin_ = false, sawLose_ = false;
    int shown_ = 0, template_ = 0, hits_ = 0;
    std::string phase_;
};

// A line every half second for finding where a level goes wrong: the runner, its health and speed,
// the round's counters.
void printTrace(const GameView& view, long long frame) {
    GameObject* runner = view.object("CharacterControl", "playerModel");
    Vec3 p = runner ? runner->position() : Vec3{};
    GameObject* health = view.object("CharacterControl", "healthBar");
    auto* bar = health ? health->getComponent<Slider>() : nullptr;
    std::printf(
        "  frame %lld runner %.1f %.1f %.1f velocity %.3f health %.2f finished %d balls %d standing %d\n",
        frame, p.x, p.y, p.z, view.number("CharacterControl", "velocity"), bar ? bar->value() : -1.0f,
        view.flag("CharacterControl", "finishControl") ? 1 : 0,
        static_cast<int>(view.number("Shooting", "shootingLimit")),
        static_cast<int>(view.number("Shooting", "successfulHit")));
}

} // namespace

int runAutoplay(int argc, char** argv) {
    GameOptions options;
    std::string prefsPath;
    int levels = 5, seed = 1, startLevel = -1, maxSeconds = 180;
    bool trace = false, hash = false;
    Arguments args(argc, argv);
    for (std::string arg; args.next(arg);) {
        if (arg == "--levels") {
            if (!args.number(levels, 1)) return usage("--levels needs a whole number from 1");
        } else if (arg == "--seed") {
            if (!args.number(seed, 0)) return usage("--seed needs a whole number");
        } else if (arg == "--prefs") {
            if (!args.value(prefsPath)) return usage("--prefs needs a file");
        } else if (arg == "--content") {
            if (!args.value(options.contentDir)) return usage("--content needs a folder");
        } else if (arg == "--start-level") {
            if (!args.number(startLevel, 0)) return usage("--start-level needs a template index");
        } else if (arg == "--screen") {
            std::string size;
            if (!args.value(size) || !parseScreenSize(size.c_str(), options.screen))
                return usage("--screen needs WIDTHxHEIGHT in pixels, each 1 to 16384");
        } else if (arg == "--hash") {
            hash = true;
        } else if (arg == "--trace") {
            trace = true;
        } else if (arg == "--max-seconds") {
            if (!args.number(maxSeconds, 1)) return usage("--max-seconds needs a whole number");
        } else {
            return usage("unknown option " + arg);
        }
    }
    options.seed = static_cast<uint64_t>(seed);
    options.firstScene = "gLevelScene";
    setLogEchoLevel(LogLevel::Error);
    setPrefs(prefsPath.empty() ? makeMemoryPrefs() : makeFilePrefs(prefsPath));
    if (startLevel >= 0) {
        // As a fresh install would be after reaching that level: the build uses the stored index.
        prefs().setInt("Level", startLevel);
        prefs().setInt("LevelText", startLevel + 1);
        prefs().setInt("Control", 0);
    }
    std::unique_ptr<Engine> engine = makeGameEngine(options);
    if (!engine) return usage("the content has no level scene");

    Bot bot(*engine);
    GameView view(*engine);
    Referee referee(view);
    const double dt = 1.0 / 60;
    long long frames = 0, attemptStart = 0;
    int played = 0, status = 0;
    // A bot that reads a field the game does not have is out of date with the game: said, not played on.
    try {
        while (played < levels) {
            bot.act();
            engine->frame(dt);
            ++frames;
            std::string result = referee.step();
            if (trace && frames % 30 == 0) printTrace(view, frames);
            if (!result.empty()) {
                std::printf("level %d template %d %s balls %d hits %d coins %d frames %lld", referee.shown(),
                            referee.templateIndex(), result.c_str(), bot.ballsThrown(), referee.hits(),
                            prefs().getInt("totalCoinKey"), frames - attemptStart);
                // A throw no player could have aimed on this screen is a fault of the level's layout.
                if (bot.unfairThrows() > 0) std::printf(" unfair-throws %d", bot.unfairThrows());
                std::printf("\n");
                std::fflush(stdout);
                bot.resetCount();
                attemptStart = frames;
                ++played;
            } else if (frames - attemptStart > static_cast<long long>(maxSeconds) * 60) {
                std::printf("level %d template %d stuck after %d seconds\n", prefs().getInt("LevelText"),
                            prefs().getInt("Level"), maxSeconds);
                status = 1;
                break;
            }
        }
    } catch (const std::logic_error& e) {
        std::fprintf(stderr, "runtoss autoplay: the bot cannot read the game: %s\n", e.what());
        status = 1;
    }
    // The same seed and levels must end in the same scene in every build.
    if (hash) std::printf("hash %llu\n", static_cast<unsigned long long>(sceneHash(engine->world())));
    engine.reset();
    prefs().flush();
    setPrefs(makeMemoryPrefs());
    return status;
}

} // namespace rt::host
