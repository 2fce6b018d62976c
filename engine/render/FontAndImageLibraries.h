#pragma once
// SDL_ttf and SDL_image, opened at run time rather than linked: with their font-shaping and
// picture-format libraries they add ~4 ms of linking before main. A window loads them on its
// loading thread after the GL driver; anything else loads them at its first use.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace engine {

struct FontLibrary {
    decltype(&TTF_Init) init = nullptr;
    decltype(&TTF_Quit) quit = nullptr;
    decltype(&TTF_OpenFont) openFont = nullptr;
    decltype(&TTF_CloseFont) closeFont = nullptr;
    decltype(&TTF_SetFontStyle) setFontStyle = nullptr;
    decltype(&TTF_SetFontWrappedAlign) setFontWrappedAlign = nullptr;
    decltype(&TTF_RenderUTF8_Blended) renderBlended = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) renderBlendedWrapped = nullptr;
    std::string error;  // why it cannot be used; every function is set when empty
};

struct ImageLibrary {
    decltype(&IMG_Init) init = nullptr;
    decltype(&IMG_Quit) quit = nullptr;
    decltype(&IMG_Load) load = nullptr;
    decltype(&IMG_SavePNG) savePng = nullptr;
    std::string error;
};

// Loaded once by the first caller (one that comes meanwhile waits for it); never unloaded.
const FontLibrary& fontLibrary();
const ImageLibrary& imageLibrary();

}  // namespace engine
