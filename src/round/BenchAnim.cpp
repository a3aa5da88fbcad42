/*
 * Tells the animator whether a figure sits or stands and, for a standing one, advances its
 * timeline position on each frame. start reads the tag once; update relies on the choice and the
 * speed made there.
 */
#include "round/BenchAnim.h"

#include <string>

#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/core/registry.h"

struct BenchAnimRegistration {
    static void fill(rt::ClassBuilder<BenchAnim>& cls) {
        cls.field("animator", &BenchAnim::animator);
        cls.field("sitstandControl", &BenchAnim::sitstandControl);
        cls.field("stand", &BenchAnim::stand);
        cls.field("standSpeed", &BenchAnim::standSpeed);
    }
};

RT_CLASS(BenchAnim) { BenchAnimRegistration::fill(cls); }

namespace {
constexpr float kTimelineEnd = 29;
}

void BenchAnim::start() {
    animator = &rt::required<rt::Animator>(gameObject(), "the animator");
    // A figure with neither tag keeps the field's present value, false by default, and so sits.
    if (gameObject().compareTag(tags::Sit)) {
        sitstandControl = false;
    } else if (gameObject().compareTag(tags::Stand)) {
        standSpeed = static_cast<float>(rt::random().range(1, 10));
        sitstandControl = true;
        rt::logInfo(gameObject().name() + " stands at speed " + std::to_string(static_cast<int>(standSpeed)));
    }
    animator->setBool(animParams::SitStandControl, sitstandControl);
}

void BenchAnim::update() {
    if (sitstandControl) {
        stand += rt::deltaTime() * standSpeed;
        // A pass takes 29 seconds at speed 1 and about 3.2 at speed 9; the overshoot past 29 is
        // dropped, not carried over.
        if (stand > kTimelineEnd) stand = 0;
    }
    animator->setFloat(animParams::Stand, stand);
}
