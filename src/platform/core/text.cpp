#include "platform/core/text.h"

#include <charconv>
#include <cmath>

#include "platform/core/errors.h"

namespace rt {

std::string formatInt(long long v) { return std::to_string(v); }

std::string formatFloat(float v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    if (v == 0) return "0";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general);
    (void)ec;
    return std::string(buf, end);
}

bool tryParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    size_t start = (text[0] == '-' || text[0] == '+') ? 1 : 0;
    if (start == text.size()) return false;
    for (size_t i = start; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    if (text[0] == '+') text.remove_prefix(1);
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

int parseInt(std::string_view text) {
    int v = 0;
    if (!tryParseInt(text, v)) throw FormatError("\"" + std::string(text.substr(0, 64)) + "\" is not a whole number");
    return v;
}

} // namespace rt
