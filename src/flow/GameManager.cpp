/*
 * Keeps level progress in the preferences and turns it into a built level. Saved are the template
 * index (Level), the number shown (LevelText) and a flag (Control) that makes the next scene load
 * advance before it builds. start() fills in missing values and calls SetLevel(), which removes
 * the old level, advances if asked, instantiates the template and readies the round. A manual jump
 * writes the preferences and reloads the scene, so start() does the building.
 */
#include "flow/GameManager.h"

#include <cstdint>
#include <string>

#include "flow/PrefKeys.h"
#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/text_label.h"
#include "round/BotControl.h"
#include "round/BotShooting.h"
#include "round/CharacterControlBOT.h"
#include "round/Shooting.h"

RT_CLASS(GameManager) {
    cls.staticInstance(GameManager::GameControl);
    cls.field("timeRemaining", &GameManager::timeRemaining);
    cls.field("currentTime", &GameManager::currentTime);
    cls.field("levNo", &GameManager::levNo);
    cls.field("pHold", &GameManager::pHold);
    cls.field("existingLevel", &GameManager::existingLevel);
    cls.field("player", &GameManager::player);
    cls.field("levels", &GameManager::levels);
    cls.field("wastedObjects", &GameManager::wastedObjects);
    cls.field("reset", &GameManager::reset);
    cls.field("levelNo", &GameManager::levelNo);
    cls.field("_gameState", &GameManager::_gameState);
    cls.op("SetLevel", &GameManager::SetLevel);
    cls.op("SetLevelManual", &GameManager::SetLevelManual);
    cls.op("ResetSavedLevels", &GameManager::ResetSavedLevels);
    cls.op("StartGame", &GameManager::StartGame);
    cls.op("GameOver", &GameManager::GameOver);
    cls.op("WinGame", &GameManager::WinGame);
    cls.op("RestartGame", &GameManager::RestartGame);
    cls.op("NextLevel", &GameManager::NextLevel);
    cls.op("LoadScene", &GameManager::LoadScene);
    cls.op("BackLoadGame", &GameManager::BackLoadGame);
    cls.op("LoadSameScene", &GameManager::LoadSameScene);
}

namespace {

// Up to the 20th level shown the templates come in order; from then on one is drawn from this range
// (both ends included).
constexpr int kOrderedLevels = 20;
constexpr int kRandomFirst = 4;
constexpr int kRandomLast = 18;
constexpr double kWinDelay = 5;

// Saved numbers come from a file the player can edit; at the ends of the int range they wrap around
// instead of overflowing.
int step(int value, int by) {
    // Unsigned addition wraps: 2147483647 plus 1 gives -2147483648, which SetLevel() then refuses
    // as an index.
    return static_cast<int>(static_cast<uint32_t>(value) + static_cast<uint32_t>(by));
}

} // namespace

void GameManager::setGameState(::GameState value) {
    if (value == _gameState) return;
    ::GameState previous = _gameState;
    // Stored before the event is raised, so a handler that asks GameState() sees the new value,
    // and one that sets the same value again ends at the test above.
    _gameState = value;
    GameStateChanged.raise(value, previous);
}

void GameManager::awake() {
    GameControl = this;
    player = rt::world().findWithTag(tags::Player);
}

void GameManager::start() {
    rt::Prefs& store = rt::prefs();
    if (!store.hasKey(prefKeys::Level)) {
        levelNo = 0;
        store.setInt(prefKeys::Level, 0);
    }
    if (!store.hasKey(prefKeys::LevelText))
        store.setInt(prefKeys::LevelText, step(store.getInt(prefKeys::Level), 1));
    if (!store.hasKey(prefKeys::Control)) store.setInt(prefKeys::Control, 0);
    store.setInt(prefKeys::LoseType, 0);
    // After a manual jump "Control" is 1, so this first build advances to the chosen level.
    SetLevel(store.getInt(prefKeys::Control));
}

void GameManager::update() {
    if (reset) SetLevelManual(levelNo);
}

void GameManager::SetLevel(int winLose) {
    rt::Prefs& store = rt::prefs();
    rt::World& world = rt::world();

    wastedObjects.clear();
    for (rt::GameObject* waste : world.findAllWithTag(tags::Waste)) {
        wastedObjects.emplace_back(waste);
        world.destroy(*waste);
    }
    // GoogleAdMobController reads LoseType to choose the reward after a loss, so no level may
    // start with the last one's value.
    store.setInt(prefKeys::LoseType, 0);
    if (winLose == 1) advanceLevel();
    levNo->text = rt::formatInt(store.getInt(prefKeys::LevelText));

    // The old instance is only marked for removal and lives until the end of the frame; the round
    // tells its targets from the new level's by their "Waste" tag.
    rt::GameObject* previous = world.findWithTag(tags::Level);
    // Looked up before the new level is built; afterwards the search by tag could return the new
    // one.
    existingLevel = previous;
    if (previous) world.destroy(*previous);

    int index = store.getInt(prefKeys::Level);
    if (index < 0 || static_cast<size_t>(index) >= levels.size())
        throw rt::IndexOutOfRange("saved level " + rt::formatInt(index) + " is not one of the " +
                                  rt::formatInt(static_cast<long long>(levels.size())) + " level templates");
    rt::GameObject* built = world.instantiate(levels[static_cast<size_t>(index)]);
    // GoogleAdMobController compares this reference's id to notice that the level has changed.
    existingLevel = built;
    if (built) {
        Shooting::shooting->SetObstacles();
        rearmOpponent();
    }
    // Cleared once used, so a plain reload builds the same level without advancing again.
    store.setInt(prefKeys::Control, 0);
}

// The opponent races and throws on every level, not only on the first one after a scene load.
void GameManager::rearmOpponent() {
    if (BotControl* runner = BotControl::botControl.get()) runner->Rearm();
    if (CharacterControlBOT* thrower = CharacterControlBOT::characterControlbot.get()) thrower->Rearm();
    if (BotShooting* shot = rt::world().findObjectOfType<BotShooting>()) shot->Rearm();
}

// Below 20 both numbers move together: Level 3 and LevelText 4 become 4 and 5. From 20 on only
// LevelText keeps counting, and Level is drawn at random.
void GameManager::advanceLevel() {
    rt::Prefs& store = rt::prefs();
    int shown = store.getInt(prefKeys::LevelText);
    int index = store.getInt(prefKeys::Level);
    if (shown < kOrderedLevels) {
        store.setInt(prefKeys::Level, step(index, 1));
    } else {
        // Never the same template twice running; an index outside the range needs one draw only.
        pHold = index;
        // pHold starts equal to the saved index, so the loop draws at least once. range() leaves
        // out its upper end, hence the + 1 to reach 18. Index 19, saved when the ordered part
        // ends, lies outside 4 to 18, so its first draw is taken.
        while (pHold == store.getInt(prefKeys::Level))
            pHold = rt::random().range(kRandomFirst, kRandomLast + 1);
        store.setInt(prefKeys::Level, pHold);
    }
    store.setInt(prefKeys::LevelText, step(store.getInt(prefKeys::LevelText), 1));
}

void GameManager::SetLevelManual(int lev) {
    reset = false;
    rt::Prefs& store = rt::prefs();
    store.setInt(prefKeys::LevelText, lev);
    // One below the target, because the build after the reload advances first: for lev 5, Level 4
    // and LevelText 5 are saved and become 5 and 6.
    store.setInt(prefKeys::Level, step(lev, -1));
    store.setInt(prefKeys::Control, 1);
    rt::engine().loadScene(scenes::LevelScene);
}

void GameManager::ResetSavedLevels() {
    reset = false;
    rt::prefs().setInt(prefKeys::Level, 0);
    SetLevel(rt::prefs().getInt(prefKeys::Control));
    rt::engine().loadScene(scenes::LevelScene);
}

void GameManager::StartGame() {
    timeRemaining = 15;
    currentTime = static_cast<float>(rt::time().time);
    setGameState(::GameState::Playing);
}

void GameManager::GameOver() { setGameState(::GameState::GameOver); }

// Calls at 0 and 2 seconds come due at 5 and 7; the second changes nothing if the state is still
// Win.
void GameManager::WinGame() { startRoutine(WinDelay()); }

rt::Routine GameManager::WinDelay() {
    co_await rt::waitSeconds(kWinDelay);
    setGameState(::GameState::Win);
}

// Only the time stamp moves: the argument is not read, and the state and timeRemaining stay as
// they are.
void GameManager::RestartGame(float) { currentTime = static_cast<float>(rt::time().time); }

// Saved progress is untouched here; SetLevel() with 1 is what advances it.
void GameManager::NextLevel() {
    rt::GameObject& character = *player;
    rt::required<rt::Rigidbody>(character, "the rigid body").isKinematic = true;
    rt::required<rt::Animator>(character, "the animator").play(animStates::Idle);
    for (rt::GameObject* platform : rt::world().findAllWithTag(tags::Platform))
        rt::world().destroy(*platform);
}

void GameManager::LoadScene() { rt::engine().loadScene(scenes::LevelScene); }

void GameManager::BackLoadGame() { rt::engine().loadScene(scenes::LevelScene); }

void GameManager::LoadSameScene() {}
