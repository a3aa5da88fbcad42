// An image: a sprite tinted by a colour, optionally filled only in part (bars, timers). Whether it
// is drawn is Component::setEnabled.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/math.h"

namespace rt {

// A picture by name; the renderer looks the name up among its sprites. An empty name draws a plain
// rectangle in the image's colour.
struct Sprite {
    std::string name;
    bool operator==(const Sprite&) const = default;
};

template <> struct FieldTraits<Sprite> {
    static std::string kind() { return "sprite"; }
    static Value get(const Sprite& s) { return s.name.empty() ? Value() : Value(s.name); }
    static void set(Sprite& m, const Value& v) {
        m.name = v.isNull() ? std::string() : v.asString("sprite field");
    }
};

// Simple draws the whole sprite; Filled draws the share `fillAmount` of it, from the left.
enum class ImageType { Simple, Filled };

class Image : public Component {
public:
    Sprite sprite;
    Color color{1, 1, 1, 1};
    ImageType type = ImageType::Simple;

    float fillAmount() const { return fillAmount_; }
    // Clamped to 0..1; a value that is not a number counts as 0.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

} // namespace rt
