#pragma once
// Reading a PNG back into memory (tests check screenshots with it; tools may too).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ImagePixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows top to bottom, 4 bytes per pixel
    // {r, g, b, a} of one pixel; zeros outside the image.
    std::vector<uint8_t> at(int x, int y) const;
};

// False (and a log line) when the file is missing or not an image.
bool readImageFile(const std::string& path, ImagePixels& out);

}  // namespace engine
