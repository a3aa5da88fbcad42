// A canvas group: an alpha that multiplies the opacity of everything drawn below its object.
#pragma once

#include "platform/core/component.h"

namespace rt {

class CanvasGroup : public Component {
public:
    float alpha() const { return alpha_; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void setAlpha(float a);

private:
    float alpha_ = 1;
};

// The product of the alphas of the canvas groups on `object` and its ancestors (1 without any).
float groupAlpha(const GameObject& object);

} // namespace rt
