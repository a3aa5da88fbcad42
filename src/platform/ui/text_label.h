// A text label. Several game components parse their labels back as numbers, so `text` is exactly
// what was written, never reformatted.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace rt {

enum class TextAlignment { Left, Center, Right };

class Text : public Component {
public:
    std::string text;
    int fontSize = 48; // reference-canvas pixels
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Center;
};

} // namespace rt
