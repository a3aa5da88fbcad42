// Reading numbers from text as the C library's strtod and strtof do, correctly rounded to the nearest
// float or double (ties to even), without their long double arithmetic: in the browser build that
// arithmetic is emulated in software and the reader was kilobytes of the download.
#pragma once

#include <string_view>

namespace rt {

// The whole text must be one number: leading white space, an optional sign, then decimal digits with
// an optional point and exponent, or 0x and hexadecimal digits with an optional binary exponent, or
// inf, infinity or nan in any case. Beyond the range the result is an infinity, below it zero, as
// strtod gives. False (and `out` untouched) for any other text.
bool readNumber(std::string_view text, double& out);
bool readNumber(std::string_view text, float& out);

} // namespace rt
