/*
 * Turns numbers into display text and reads whole numbers back. Float text has two routes, picked
 * at build time: std::to_chars, or trying one precision after another. parseInt wraps tryParseInt,
 * so both accept exactly the same texts and differ only in how they refuse one.
 */
#include "platform/core/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "platform/core/errors.h"
#include "platform/core/number_read.h"

namespace rt {

std::string formatInt(long long v) { return std::to_string(v); }

std::string formatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    // Catches -0.0 as well, which would otherwise come out as "-0".
    if (v == 0) return "0";
    char buf[64];
#ifdef __EMSCRIPTEN__
    // The browser build's C++ library writes no floats with std::to_chars: the same text from the
    // fewest significant digits that read back as the same float.
    int length = 0;
    // Nine significant digits are enough to tell any float from its neighbours; 0.1f already stops
    // the loop at one digit.
    for (int digits = 1; digits <= 9; ++digits) {
        length = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(v));
        float back = 0;
        if (readNumber(std::string_view(buf, static_cast<std::size_t>(length)), back) && back == v) break;
    }
    return std::string(buf, static_cast<std::size_t>(length));
#else
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    (void)ec;
    return std::string(buf, end);
#endif
}

bool tryParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    // std::from_chars accepts a minus but not a plus. "+-5" has already failed the digit check.
    if (text[0] == '+') text.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "2147483648" is all digits but overflows int and is refused here, with `out` left as it was.
    if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

int parseInt(std::string_view text) {
    int v = 0;
    if (!tryParseInt(text, v))
        throw FormatError("\"" + std::string(text.substr(0, 64)) + "\" is not a whole number");
    return v;
}

} // namespace rt
