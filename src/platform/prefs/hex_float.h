// Exact, locale-free text for single-precision floats: C99 hex-float notation in one canonical form.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace rt {

// "0x1.4p+1" for 2.5, "-0x0p+0" for -0, "0x0.000002p-126" for the smallest subnormal, "inf", "-inf",
// "nan". Every float but a NaN's payload comes back bit for bit from parseHexFloat.
std::string formatHexFloat(float value);

// Reads only the canonical form formatHexFloat writes, so one float has one spelling.
std::optional<float> parseHexFloat(std::string_view text);

} // namespace rt
