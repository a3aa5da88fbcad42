/*
 * Registers the image's fields; fillAmount goes through its setter, so a write by way of the
 * registry is clamped as well.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Image) {
    cls.field("sprite", &Image::sprite);
    cls.field("color", &Image::color);
    cls.field("type", &Image::type);
    cls.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
}

void Image::setFillAmount(float amount) {
    // NaN is tested first because std::clamp would pass it through.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

} // namespace rt
