/*
 * Counts the ball's hits on tagged targets and turns the count into labels, slider progress and
 * the end of the round. SetObstacles gathers the targets and sets the counters, and
 * onCollisionEnter then lowers successfulHit once per target. At zero it sets win, which update
 * answers by starting the win sequence. WaitSceneLose looks at the same counter after its delay,
 * so a late hit can still prevent the lose panel.
 */
#include "round/Shooting.h"

#include <string>

#include "flow/PrefKeys.h"
#include "flow/SceneNames.h"
#include "flow/UIManager.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/line_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "player/CharacterControl.h"
#include "rewards/BoxBar.h"
#include "rewards/ChestKeys.h"
#include "round/HitBall.h"

rt::Ref<Shooting> Shooting::shooting;

struct ShootingRegistration {
    static void fill(rt::ClassBuilder<Shooting>& cls) {
        cls.field("sliderT", &Shooting::sliderT);
        cls.field("sliderText", &Shooting::sliderText);
        cls.field("allowIncrease", &Shooting::allowIncrease);
        cls.field("player", &Shooting::player);
        cls.field("animator", &Shooting::animator);
        cls.field("ballsText", &Shooting::ballsText);
        cls.field("hitsText", &Shooting::hitsText);
        cls.field("shootingLimit", &Shooting::shootingLimit);
        cls.field("successfulHit", &Shooting::successfulHit);
        cls.field("obstacleCountStill", &Shooting::obstacleCountStill);
        cls.field("valueT", &Shooting::valueT);
        cls.field("reset", &Shooting::reset);
        cls.field("win", &Shooting::win);
        cls.field("obstacles", &Shooting::obstacles);
        cls.field("mobileObstacles", &Shooting::mobileObstacles);
        cls.field("unmobileObstacles", &Shooting::unmobileObstacles);
        cls.field("hangingObstacles", &Shooting::hangingObstacles);
        cls.field("obstacleCount", &Shooting::obstacleCount);
        cls.op("SetObstacles", &Shooting::SetObstacles);
        cls.op("SetObstacleCount", &Shooting::SetObstacleCount);
        cls.op("IncreaseBar", &Shooting::IncreaseBar);
        cls.op("WaitSceneLose", &Shooting::WaitSceneLose);
        cls.staticInstance(Shooting::shooting);
    }
};

RT_CLASS(Shooting) { ShootingRegistration::fill(cls); }

namespace {

// Waste is not among these tags, which is how a target that has been counted drops out of later
// hits.
bool isTarget(const rt::GameObject& o) {
    return o.compareTag(tags::Obstacle) || o.compareTag(tags::MobileObstacle) ||
           o.compareTag(tags::HangingObstacle);
}

// Stores references obtained from ref() rather than the raw pointers the search returns.
std::vector<rt::ObjectRef> gather(const char* tag) {
    std::vector<rt::ObjectRef> found;
    for (rt::GameObject* o : rt::world().findAllWithTag(tag)) found.push_back(o->ref());
    return found;
}

// The aim line goes back to its idle look once throwing is over.
void idleAimLine() { CharacterControl::characterControl->showAimIdle(); }

} // namespace

void Shooting::awake() { shooting = this; }

// The animator belongs to the player's object, not to the ball this component sits on.
void Shooting::start() { animator = &rt::required<rt::Animator>(*player, "the animator"); }

void Shooting::update() {
    reset = false;
    if (win) {
        idleAimLine();
        startRoutine(WaitSceneWin());
    }
}

void Shooting::onCollisionEnter(rt::GameObject& other) {
    // The push is decided on the tag the target carries before it is counted and retagged.
    // A failed push is the impact's own failure, not the count's.
    if (HitBall* impact = getComponent<HitBall>(); impact && impact->isActiveAndEnabled())
        rt::Engine::contained(*impact, "onCollisionEnter", [&] { impact->Strike(other); });
    allowIncrease = true;
    if (!isTarget(other)) return;
    successfulHit -= 1;
    // Retagging at once makes a target count a single time however often the ball touches it, and
    // marks it for removal at the next SetObstacles.
    other.setTag(tags::Waste);
    other.setParent(nullptr);
    // Only the hit that brings the count to zero gets in here, so the gift progress and the keys
    // are given once per cleared set of targets.
    if (successfulHit == 0) {
        idleAimLine();
        CharacterControl::characterControl->allowShooting = false;
        win = true;
        if (allowIncrease) {
            allowIncrease = false;
            IncreaseBar();
            chestKeys::earn(chestKeys::kPerWin);
        }
    }
    // With 6 targets gathered and 4 still standing, this reads "Hits : 2".
    hitsText->text = "Hits : " + std::to_string(obstacleCount - successfulHit);

    // Integer division on purpose: the steps are whole hundredths, so many targets add up to less
    // than a third of the bar and the snap below finishes it.
    rt::Slider& slider = *sliderT;
    // Guards the integer division below against a zero divisor.
    if (obstacleCountStill > 0) {
        // For 7 targets, 33 / 7 gives 4, a step of 0.04, and seven hits add 0.28. With more than
        // 33 targets the quotient is 0 and the slider does not move by steps.
        float step = static_cast<float>(33 / obstacleCountStill) * 0.01f;
        slider.setValue(slider.value() + step);
    }
    if (static_cast<double>(slider.value()) >= 0.97) slider.setValue(1.0f);
    // The cast drops the fraction, so a value of 0.756 is shown as 75.
    sliderText->text = "% " + std::to_string(static_cast<int>(slider.value() * 100));
}

// Run after the level's objects exist, since the targets are found by tag in the world. The
// counters and both labels are all derived from that one search, which keeps them in agreement.
void Shooting::SetObstacles() {
    if (!win) {
        UIManager& ui = *UIManager::ui;
        ui.contBut->gameObject().setActive(true);
        ui.contBut->interactable = true;
        ui.winScreen->setActive(false);
        ui.PlayGameUI();
    }
    // Struck targets were detached from their parents when hit, so removing a former parent would
    // not take them along; they have to be destroyed by tag.
    for (rt::GameObject* waste : rt::world().findAllWithTag(tags::Waste)) rt::world().destroy(*waste);

    obstacles.clear();
    mobileObstacles.clear();
    hangingObstacles.clear();
    obstacleCountStill = 0;
    obstacleCount = 0;

    obstacles = gather(tags::Obstacle);
    mobileObstacles = gather(tags::MobileObstacle);
    hangingObstacles = gather(tags::HangingObstacle);

    int n = static_cast<int>(obstacles.size() + mobileObstacles.size() + hangingObstacles.size());
    // Allows four balls more than there are targets: 6 targets give 10 balls.
    shootingLimit = n + 4;
    obstacleCount = n;
    // Starts equal to obstacleCount, so the hits label begins at 0 and the count reaches zero when
    // the last target is struck.
    successfulHit = n;
    obstacleCountStill = n;

    showBalls();
    hitsText->text = "Hits : " + std::to_string(obstacleCount - successfulHit);
}

// Changes only the total from which the hits label is worked out. The label itself waits for the
// next hit or set-up, and successfulHit, which decides the win, is untouched.
void Shooting::SetObstacleCount(int value) { obstacleCount = value; }

void Shooting::showBalls() { ballsText->text = "Balls : " + rt::formatInt(shootingLimit); }

void Shooting::IncreaseBar() {
    rt::Prefs& prefs = rt::prefs();
    // Stored before the bar is told, and read back for it, so the bar shows the saved value: 20
    // becomes 25. No upper limit is applied here.
    prefs.setFloat(prefKeys::GiftBar, prefs.getFloat(prefKeys::GiftBar) + 5.0f);
    BoxBar::bar->GetValue(prefs.getFloat(prefKeys::GiftBar));
}

// The pose and the bar's allow flag are set before the wait, so both take effect while the panel
// is still two seconds away.
rt::Routine Shooting::WaitSceneWin() {
    animator->setBool(animParams::Win, true);
    BoxBar::bar->allow = true;
    co_await rt::waitSeconds(2.0);
    UIManager::ui->WinGameUI();
}

// The stored lose type is read when the panel opens, not when the pose starts, so a change made
// during the wait counts.
rt::Routine Shooting::WaitSceneLose() {
    animator->setBool(animParams::Lose, true);
    co_await rt::waitSeconds(2.0);
    // A target that fell during the wait has won the round; the win sequence shows its panel.
    if (successfulHit >= 1) UIManager::ui->LoseGameUI(rt::prefs().getInt(prefKeys::LoseType));
}
