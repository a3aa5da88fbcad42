#include "platform/core/screen.h"

#include <algorithm>

namespace rt {

float Screen::scale() const {
    if (width <= 0 || height <= 0) return 1;
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // A short landscape screen (a portal's frame, a phone turned on its side) would shrink the whole
    // portrait layout to its height, and its buttons below a finger's size: the short side holds at
    // least kShortSide canvas pixels instead. The counters and the throw fit in that; a taller panel
    // asks for the screen to be turned.
    return std::max(std::min(w / kCanvasWidth, h / kCanvasHeight), std::min(w, h) / kShortSide);
}

Rect Screen::canvas() const {
    if (width <= 0 || height <= 0) return {0, 0, kCanvasWidth, kCanvasHeight};
    float s = scale();
    return {0, 0, static_cast<float>(width) / s, static_cast<float>(height) / s};
}

Rect Screen::safeArea() const {
    Rect c = canvas();
    float s = scale();
    // Insets that would leave no room are ignored rather than folding the layout up.
    float l = std::max(0.0f, safe.left) / s, b = std::max(0.0f, safe.bottom) / s;
    float r = std::max(0.0f, safe.right) / s, t = std::max(0.0f, safe.top) / s;
    if (l + r >= c.width * 0.5f) l = r = 0;
    if (b + t >= c.height * 0.5f) b = t = 0;
    return {l, b, c.width - l - r, c.height - b - t};
}

Vec2 Screen::toCanvas(Vec2 pixels) const {
    float s = scale();
    return {pixels.x / s, pixels.y / s};
}

float Screen::aspect() const {
    if (width <= 0 || height <= 0) return kCanvasWidth / kCanvasHeight;
    return static_cast<float>(width) / static_cast<float>(height);
}

bool parseScreenSize(const char* text, Screen& out) {
    auto side = [](const char*& p, int& v) {
        if (*p < '1' || *p > '9') return false;
        long n = 0;
        while (*p >= '0' && *p <= '9' && n <= 16384) n = n * 10 + (*p++ - '0');
        v = static_cast<int>(n);
        return n >= 1 && n <= 16384;
    };
    const char* p = text;
    Screen s;
    if (!side(p, s.width) || (*p != 'x' && *p != 'X')) return false;
    ++p;
    if (!side(p, s.height) || *p != '\0') return false;
    out = s;
    return true;
}

} // namespace rt
