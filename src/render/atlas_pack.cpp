#include "render/atlas_pack.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace rt::render {
namespace {

// Probabilities of a zero bit in 11 bits, moved a sixteenth of the way to each bit seen: fast enough
// to learn the few thousand neighbourhoods of one small atlas.
constexpr int kProbabilityBits = 11;
constexpr std::uint16_t kHalf = 1 << (kProbabilityBits - 1);
constexpr int kAdapt = 4;
constexpr std::uint32_t kRenormalise = 1u << 24;

void adapt(std::uint16_t& p, bool one) {
    p = static_cast<std::uint16_t>(one ? p - (p >> kAdapt) : p + (((1u << kProbabilityBits) - p) >> kAdapt));
}

class Encoder {
public:
    bool bit(std::uint16_t& p, bool one) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * p;
        if (one) {
            low_ += bound;
            range_ -= bound;
        } else {
            range_ = bound;
        }
        adapt(p, one);
        while (range_ < kRenormalise) {
            range_ <<= 8;
            shiftLow();
        }
        return one;
    }
    static bool exhausted() { return false; }
    std::vector<unsigned char> finish() {
        for (int i = 0; i < 5; ++i) shiftLow();
        return std::move(out_);
    }

private:
    // A byte is held back while a carry from later bits could still add one to it (and to the run of
    // 0xFF bytes behind it).
    void shiftLow() {
        if (static_cast<std::uint32_t>(low_) < 0xFF000000u || (low_ >> 32) != 0) {
            const auto carry = static_cast<unsigned char>(low_ >> 32);
            unsigned char byte = held_;
            do {
                out_.push_back(static_cast<unsigned char>(byte + carry));
                byte = 0xFF;
            } while (--waiting_ != 0);
            held_ = static_cast<unsigned char>(low_ >> 24);
        }
        ++waiting_;
        low_ = (low_ & 0x00FFFFFFu) << 8;
    }

    std::uint64_t low_ = 0;
    std::uint32_t range_ = 0xFFFFFFFFu;
    unsigned char held_ = 0;
    std::size_t waiting_ = 1;
    std::vector<unsigned char> out_;
};

// Reads exactly the bytes the encoder wrote, so wanting one more means the pack is short.
class Decoder {
public:
    Decoder(const unsigned char* data, size_t size) : data_(data), size_(size) {
        for (int i = 0; i < 5; ++i) code_ = code_ << 8 | next();
    }
    bool bit(std::uint16_t& p, bool) {
        const std::uint32_t bound = (range_ >> kProbabilityBits) * p;
        const bool one = code_ >= bound;
        if (one) {
            code_ -= bound;
            range_ -= bound;
        } else {
            range_ = bound;
        }
        adapt(p, one);
        while (range_ < kRenormalise) {
            range_ <<= 8;
            code_ = code_ << 8 | next();
        }
        return one;
    }
    bool exhausted() const { return short_; }

private:
    std::uint32_t next() {
        if (at_ < size_) return data_[at_++];
        short_ = true;
        return 0;
    }

    const unsigned char* data_;
    size_t size_, at_ = 0;
    std::uint32_t code_ = 0, range_ = 0xFFFFFFFFu;
    bool short_ = false;
};

// Neighbour differences past this many steps share a context; the atlas's stay within it.
constexpr int kReach = 8;
constexpr int kSpan = 2 * kReach + 1;
// A context's probabilities: the pixel missed its prediction, below it, and one per size of the miss
// (the larger ones share the last).
constexpr int kSizes = 16;
constexpr int kPerContext = 2 + kSizes;
constexpr int kContexts = kSpan * kSpan * kSpan * 2;

int spanIndex(int difference) { return std::clamp(difference, -kReach, kReach) + kReach; }

// Codes `levels` (pixels over the step, 0 to `top`) through the encoder, or fills them from the
// decoder, in the same walk. Returns how many pixels were coded: all of them unless the decoder ran
// out of pack.
template <class Coder>
size_t codeLevels(Coder& coder, std::vector<unsigned char>& levels, int width, int height, int top) {
    std::vector<std::uint16_t> probabilities(static_cast<size_t>(kContexts) * kPerContext, kHalf);
    auto at = [&](int x, int y) {
        return x < 0 || x >= width || y < 0 ? 0
                                            : static_cast<int>(levels[static_cast<size_t>(y) * width + x]);
    };
    size_t i = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, ++i) {
            const int up = at(x, y - 1), left = at(x - 1, y), corner = at(x - 1, y - 1);
            const int predicted = std::clamp(up + left - corner, 0, top);
            const int context = ((spanIndex(up - corner) * kSpan + spanIndex(left - corner)) * kSpan +
                                 spanIndex(at(x + 1, y - 1) - up)) *
                                    2 +
                                (predicted == 0);
            std::uint16_t* p = &probabilities[static_cast<size_t>(context) * kPerContext];
            // The encoder's truth; the decoder's bits do not look at it.
            const int miss = levels[i] - predicted;
            int value = predicted;
            if (coder.bit(p[0], miss != 0)) {
                const bool below = coder.bit(p[1], miss < 0);
                const int room = below ? predicted : top - predicted;
                int size = 1;
                while (size < room && coder.bit(p[1 + std::min(size, kSizes)], size < std::abs(miss))) ++size;
                value = below ? std::max(0, predicted - size) : std::min(top, predicted + size);
            }
            if (coder.exhausted()) return i;
            levels[i] = static_cast<unsigned char>(value);
        }
    return i;
}

bool validShape(int width, int height, int step) {
    return width > 0 && height > 0 && step >= 1 && step <= 255;
}

} // namespace

std::optional<std::vector<unsigned char>> packAtlas(const std::vector<unsigned char>& pixels, int width,
                                                    int height, int step) {
    if (!validShape(width, height, step) || pixels.size() != static_cast<size_t>(width) * height)
        return std::nullopt;
    std::vector<unsigned char> levels(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] % step != 0) return std::nullopt;
        levels[i] = static_cast<unsigned char>(pixels[i] / step);
    }
    Encoder encoder;
    codeLevels(encoder, levels, width, height, 255 / step);
    return encoder.finish();
}

std::vector<unsigned char> unpackAtlas(const unsigned char* packed, size_t size, int width, int height,
                                       int step) {
    if (!validShape(width, height, step)) return {};
    std::vector<unsigned char> levels(static_cast<size_t>(width) * height, 0);
    Decoder decoder(packed, size);
    codeLevels(decoder, levels, width, height, 255 / step);
    for (unsigned char& v : levels) v = static_cast<unsigned char>(v * step);
    return levels;
}

} // namespace rt::render
