/*
 * Sets a character's win or lose animation from its object's tag, and moves a character whose
 * winint is 0 along world x until it touches a stop trigger. The field winint acts as the state:
 * start sends its first value, the trigger replaces it, and update either moves the character or
 * passes on a pose.
 */
#include "round/WinLoseAnim.h"

#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

struct WinLoseAnimRegistration {
    static void fill(rt::ClassBuilder<WinLoseAnim>& cls) {
        cls.field("animator", &WinLoseAnim::animator);
        cls.field("winlosecontrol", &WinLoseAnim::winlosecontrol);
        cls.field("loseint", &WinLoseAnim::loseint);
        cls.field("winint", &WinLoseAnim::winint);
        cls.field("winint2", &WinLoseAnim::winint2);
        cls.field("velocity", &WinLoseAnim::velocity);
        cls.field("acceleration", &WinLoseAnim::acceleration);
        cls.field("speedrun", &WinLoseAnim::speedrun);
    }
};

RT_CLASS(WinLoseAnim) { WinLoseAnimRegistration::fill(cls); }

namespace {
constexpr int kStopPose = 7;
}

void WinLoseAnim::start() {
    animator = &rt::required<rt::Animator>(gameObject(), "the animator");
    // The tag alone selects the branch; an object with neither tag gets its animator looked up and
    // no parameters set.
    if (gameObject().compareTag(tags::Lose)) {
        winlosecontrol = false;
        animator->setBool(animParams::WinLose, false);
        animator->setInteger(animParams::Loseint, loseint);
    }
    if (gameObject().compareTag(tags::Win)) {
        winlosecontrol = true;
        animator->setBool(animParams::WinLose, true);
        // A cheerer placed at its stop applies pose 7 from its first frame step instead.
        if (winint != kStopPose) animator->setInteger(animParams::Winint, winint);
    }
}

void WinLoseAnim::update() {
    // The step is per frame and along the world axis, so the way the character faces does not
    // alter its path.
    if (winint == 0)
        gameObject().translate({velocity * static_cast<float>(speedrun), 0, 0}, rt::Space::World);
    // Sends the pose, then swaps in winint2 for the next frame. After a stop, 7 is sent once; a
    // winint2 of 3 or more is then sent on the following frames, while 1 or 2 sends nothing
    // further.
    if (winint >= 3) {
        animator->setInteger(animParams::Winint, winint);
        winint = winint2;
    }
}

void WinLoseAnim::onTriggerEnter(rt::GameObject& other) {
    if (!other.compareTag(tags::StopWin)) return;
    rt::logInfo(gameObject().name() + " reached its stop");
    // Any value but 0 ends the movement in update, and 7 also passes its test for 3 or more, so
    // the next update sends the stopping pose.
    winint = kStopPose;
}
