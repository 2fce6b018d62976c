/*
 * Decodes an image file into tightly packed RGBA bytes, four per pixel with the top row first,
 * through the run-time loaded image library. Failures are logged and leave the output untouched.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>

#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/FontAndImageLibraries.h"

namespace engine {

std::vector<uint8_t> ImagePixels::at(int x, int y) const {
    // Outside the image reads as transparent black.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

bool readImageFile(const std::string& path, ImagePixels& out) {
    const ImageLibrary& img = imageLibrary();
    SDL_Surface* loaded = img.error.empty() ? img.load(path.c_str()) : nullptr;
    if (!loaded) {
        log::error("image ", path, ": could not be read (", img.error.empty() ? IMG_GetError() : img.error, ")");
        return false;
    }
    // RGBA32 means R, G, B, A in memory on either endianness; the conversion makes a new surface,
    // so the loaded one can go at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        log::error("image ", path, ": could not be converted (", SDL_GetError(), ")");
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may include padding beyond width * 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch),
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine
