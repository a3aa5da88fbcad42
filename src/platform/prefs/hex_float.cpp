/*
 * Converts floats to and from text by taking their IEEE 754 bits apart with integer operations, so
 * neither locale nor rounding plays a part. The reader first accepts a somewhat wider shape than
 * the writer produces, then formats its result again and requires the same text. That comparison
 * enforces the single spelling, so changing what formatHexFloat writes also changes what
 * parseHexFloat accepts.
 */
#include "platform/prefs/hex_float.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace rt {
namespace {

constexpr char kDigits[] = "0123456789abcdef";
constexpr int kFractionDigits = 6; // 23 fraction bits, shifted left by one to fill whole hex digits

// Copying the bytes avoids the undefined behaviour of reading a float through an integer pointer.
std::uint32_t bitsOf(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float floatOf(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The bits of `text` if it has the shape of a hex float; whether it is canonical is checked after.
std::optional<std::uint32_t> readBits(std::string_view text) {
    std::uint32_t sign = 0;
    if (text.starts_with('-')) {
        sign = 1u << 31;
        text.remove_prefix(1);
    }
    if (!text.starts_with("0x") || text.size() < 3) return std::nullopt;
    const char lead = text[2];
    if (lead != '0' && lead != '1') return std::nullopt;
    text.remove_prefix(3);

    std::uint32_t fraction = 0;
    if (text.starts_with('.')) {
        text.remove_prefix(1);
        int count = 0;
        for (; !text.empty() && hexDigit(text.front()) >= 0; text.remove_prefix(1), ++count) {
            if (count == kFractionDigits) return std::nullopt;
            // Digits fill from the top, so absent trailing ones count as zero: ".4" gives
            // 0x400000, and the shift after the loop makes it 0x200000.
            fraction |= static_cast<std::uint32_t>(hexDigit(text.front()))
                        << (4 * (kFractionDigits - 1 - count));
        }
        if (count == 0) return std::nullopt;
    }
    // Six digits hold 24 bits but the fraction has 23, so a set lowest bit is refused rather than
    // rounded away.
    if ((fraction & 1) != 0) return std::nullopt;
    fraction >>= 1;

    if (!text.starts_with("p+") && !text.starts_with("p-")) return std::nullopt;
    const bool negative = text[1] == '-';
    text.remove_prefix(2);
    // Three digits are enough for every float exponent and keep the sum below from overflowing.
    if (text.empty() || text.size() > 3) return std::nullopt;
    int exponent = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        exponent = exponent * 10 + (c - '0');
    }
    if (negative) exponent = -exponent;

    // The exponent is not checked here. "0x0p+5" yields the bits of zero, which format as
    // "0x0p+0", so parseHexFloat turns it down.
    if (lead == '0') return sign | fraction;
    const int biased = exponent + 127;
    // Biased 0 and 255 are reserved for zero, subnormals, infinities and NaN.
    if (biased < 1 || biased > 254) return std::nullopt;
    return sign | static_cast<std::uint32_t>(biased) << 23 | fraction;
}

} // namespace

std::string formatHexFloat(float value) {
    const std::uint32_t bits = bitsOf(value);
    const bool negative = (bits >> 31) != 0;
    const std::uint32_t biased = (bits >> 23) & 0xff;
    const std::uint32_t fraction = bits & 0x7fffff;
    if (biased == 0xff) return fraction != 0 ? "nan" : negative ? "-inf" : "inf";

    std::string out = negative ? "-0x" : "0x";
    if (biased == 0 && fraction == 0) return out + "0p+0";
    out += biased == 0 ? '0' : '1';

    // For 2.5 the fraction is 0x200000, shifted 0x400000, so the digits "400000" are trimmed to
    // "4"; biased 128 gives exponent 1 and the text "0x1.4p+1".
    std::string digits;
    const std::uint32_t shifted = fraction << 1;
    for (int d = kFractionDigits - 1; d >= 0; --d) digits += kDigits[(shifted >> (4 * d)) & 0xf];
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (!digits.empty()) out += '.' + digits;

    // Subnormals have the scale of the smallest normal float, 2^-126, not the -127 that the
    // subtraction would give.
    const int exponent = biased == 0 ? -126 : static_cast<int>(biased) - 127;
    out += exponent < 0 ? "p-" : "p+";
    out += std::to_string(exponent < 0 ? -exponent : exponent);
    return out;
}

std::optional<float> parseHexFloat(std::string_view text) {
    if (text == "nan") return std::numeric_limits<float>::quiet_NaN();
    if (text == "inf") return std::numeric_limits<float>::infinity();
    if (text == "-inf") return -std::numeric_limits<float>::infinity();
    const std::optional<std::uint32_t> bits = readBits(text);
    if (!bits) return std::nullopt;
    const float value = floatOf(*bits);
    if (formatHexFloat(value) != text) return std::nullopt;
    return value;
}

} // namespace rt
