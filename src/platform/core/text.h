// Number texts as the game shows and reads them: whole numbers in decimal without grouping or leading
// zeros, floats in their shortest general form (45, -4, 0.5).
#pragma once

#include <string>
#include <string_view>

namespace rt {

std::string formatInt(long long v);
// Shortest text that reads back as the same float: 45, -4, 0.5, 0.1, 1e+20.
std::string formatFloat(float v);
// Strict decimal integer: optional sign and digits only, within 32 bits; anything else raises
// FormatError naming the text.
int parseInt(std::string_view text);
// Like parseInt but says false instead of raising.
bool tryParseInt(std::string_view text, int& out);

} // namespace rt
