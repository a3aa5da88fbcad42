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
    animator = getComponent<rt::Animator>();
    if (!animator) throw rt::MissingReference("the animator of " + gameObject().path());
    animator->setInteger(animParams::Vandu, vandunumber);
}
