/*
 * Folds a byte string into 64 bits, eight bytes at a time, with the same result on little-endian
 * and big-endian machines.
 */
#include "platform/core/text_sum.h"

#include <bit>
#include <cstring>

namespace rt {

namespace {

constexpr std::uint64_t kMix = 0x9E3779B97F4A7C15u;

std::uint64_t word(const char* bytes, std::size_t count) {
    std::uint64_t w = 0;
    for (std::size_t i = 0; i < count; ++i)
        w |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
    return w;
}

} // namespace

std::uint64_t textSum(std::string_view bytes) {
    std::uint64_t sum = bytes.size();
    std::size_t at = 0;
    for (; bytes.size() - at >= 8; at += 8) {
        std::uint64_t w;
        // A plain copy already has the first byte lowest here; elsewhere word() builds that order
        // by shifts.
        if constexpr (std::endian::native == std::endian::little)
            std::memcpy(&w, bytes.data() + at, 8);
        else
            w = word(bytes.data() + at, 8);
        sum = (sum ^ w) * kMix;
        sum ^= sum >> 31;
    }
    // Nine bytes make one full word and a tail of one byte. The zero filling cannot pass for real
    // zero bytes, because the sum started from the length.
    if (at < bytes.size()) {
        sum = (sum ^ word(bytes.data() + at, bytes.size() - at)) * kMix;
        sum ^= sum >> 31;
    }
    return sum;
}

} // namespace rt
