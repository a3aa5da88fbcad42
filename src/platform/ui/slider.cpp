/*
 * Keeps a slider's value inside its range: both range setters end in setValue, which does the
 * clamping.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/registry.h"

namespace rt {

RT_CLASS(Slider) {
    cls.property("minValue", &Slider::minValue, &Slider::setMinValue);
    cls.property("maxValue", &Slider::maxValue, &Slider::setMaxValue);
    cls.property("value", &Slider::value, &Slider::setValue);
    cls.field("backgroundColor", &Slider::backgroundColor);
    cls.field("fillColor", &Slider::fillColor);
}

void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    minValue_ = v;
    setValue(value_);
}

// A value already cut does not come back when the range grows: in 0..1 setValue(5) stores 1, and
// setMaxValue(10) leaves it at 1.
void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    maxValue_ = v;
    setValue(value_);
}

void Slider::setValue(float v) {
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    value_ = std::isnan(v) ? minValue_ : std::clamp(v, lo, hi);
}

float Slider::normalizedValue() const {
    // A reversed range works too: from 10 to 0, the value 4 gives -6 / -10 = 0.6.
    return maxValue_ != minValue_ ? (value_ - minValue_) / (maxValue_ - minValue_) : 0.0f;
}

} // namespace rt
