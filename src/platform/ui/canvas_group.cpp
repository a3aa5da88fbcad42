/*
 * Fades objects by multiplying the alphas of the groups above them.
 */
#include "platform/ui/canvas_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"

namespace rt {

RT_CLASS(CanvasGroup) { cls.property("alpha", &CanvasGroup::alpha, &CanvasGroup::setAlpha); }

// NaN is caught first because clamp would let it through.
void CanvasGroup::setAlpha(float a) { alpha_ = std::isnan(a) ? 0.0f : std::clamp(a, 0.0f, 1.0f); }

float groupAlpha(const GameObject& object) {
    float alpha = 1;
    // Starts at the object itself: two nested groups at 0.5 give 0.25.
    for (const GameObject* o = &object; o; o = o->parent())
        for (Component* c : o->components())
            if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled()) alpha *= g->alpha();
    return alpha;
}

} // namespace rt
