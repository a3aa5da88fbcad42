// A 64-bit sum of a file's bytes, for telling a file that is exactly as it was written from one that
// is not: any change of one eight-byte word, and any change of length, changes the sum.
#pragma once

#include <cstdint>
#include <string_view>

namespace rt {

// Starting from the length, each little-endian word of eight bytes (the last one filled up with
// zeros) is mixed in: xor, a multiplication by an odd constant, an xor of the high half into the low
// one. Every step undoes uniquely, so words after a changed one cannot change it back.
std::uint64_t textSum(std::string_view bytes);

} // namespace rt
