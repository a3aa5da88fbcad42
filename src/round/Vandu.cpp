/*
 * Finds the animator on its own object at start and hands it vandunumber once, so a later change
 * to the number does not reach the animator.
 */
#include "round/Vandu.h"

#include "flow/SceneNames.h"
#include "platform/anim/animator.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"

struct VanduRegistration {
    static void fill(rt::ClassBuilder<Vandu>& cls) {
        cls.field("animator", &Vandu::animator);
        cls.field("vandunumber", &Vandu::vandunumber);
    }
};

RT_CLASS(Vandu) { VanduRegistration::fill(cls); }

void Vandu::start() {
    animator = &rt::required<rt::Animator>(gameObject(), "the animator");
    animator->setInteger(animParams::Vandu, vandunumber);
}
