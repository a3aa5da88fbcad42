// How the glyph atlas is carried in the program: its distance field packed with an adaptive range
// coder, written by the baker at build time and undone once at start-up.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

namespace rt::render {

// Each pixel is predicted from its left, upper and upper-left neighbours as if the field were a plane
// (it nearly is: a distance field rises at one rate across an outline), and only the miss is coded,
// with probabilities learnt per shape of the neighbourhood (the three differences around the pixel).
// That packs the atlas about a third tighter than the best predictor followed by the download's
// deflate. Pixels are multiples of `step` (the baker's rounding); `step` is 1 to 255.

// The pack of width x height pixels, or nothing when a pixel is not a multiple of `step`.
std::optional<std::vector<unsigned char>> packAtlas(const std::vector<unsigned char>& pixels, int width,
                                                    int height, int step);

// The width x height pixels of a pack. A short or damaged pack leaves the pixels from the first one
// it cannot give onwards zero; nothing is read outside the pack.
std::vector<unsigned char> unpackAtlas(const unsigned char* packed, size_t size, int width, int height,
                                       int step);

} // namespace rt::render
