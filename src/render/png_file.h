// Frames as PNG files: the screenshot command and the desktop smoke test.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rt::render {

// The bound framebuffer's pixels, RGBA, rows from the top.
std::vector<uint8_t> readPixels(int width, int height);

// False (with `why`) when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& why);

} // namespace rt::render
