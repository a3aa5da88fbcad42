// A slider: a value kept inside [minValue, maxValue], drawn as a bar filled to that value.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rt {

class Slider : public Component {
public:
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    // Changing the range pulls the value back inside it. A reversed range (maximum below minimum)
    // clamps between the two all the same.
    void setMinValue(float v);
    void setMaxValue(float v);

    float value() const { return value_; }
    // Clamped to the range; a value that is not a number counts as the minimum.
    void setValue(float v);
    // Where the value lies in the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    Color backgroundColor{0.2f, 0.2f, 0.2f, 1};
    Color fillColor{0.3f, 0.8f, 0.3f, 1};

private:
    float minValue_ = 0;
    float maxValue_ = 1;
    float value_ = 0;
};

} // namespace rt
