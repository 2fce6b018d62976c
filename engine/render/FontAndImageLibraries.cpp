/*
 * Fills two tables of function pointers from the SDL_ttf and SDL_image shared libraries, each on
 * its first request. Later calls return the same table, and callers check its error text before
 * calling through it.
 */
#include "engine/render/FontAndImageLibraries.h"

#include "engine/core/SharedLibrary.h"

namespace engine {

const FontLibrary& fontLibrary() {
    // Initialising a function-local static is thread-safe, so concurrent first callers share one
    // load.
    static const FontLibrary library = [] {
        FontLibrary l;
        SharedLibrary file("libSDL2_ttf-2.0.so.0");
        file.find(l.init, "TTF_Init");
        file.find(l.quit, "TTF_Quit");
        file.find(l.openFont, "TTF_OpenFont");
        file.find(l.closeFont, "TTF_CloseFont");
        file.find(l.setFontStyle, "TTF_SetFontStyle");
        file.find(l.setFontWrappedAlign, "TTF_SetFontWrappedAlign");
        file.find(l.renderBlended, "TTF_RenderUTF8_Blended");
        file.find(l.renderBlendedWrapped, "TTF_RenderUTF8_Blended_Wrapped");
        // Read after the last lookup, so a missing function is reported as well as a missing
        // library.
        l.error = file.error();
        return l;
    }();
    return library;
}

const ImageLibrary& imageLibrary() {
    static const ImageLibrary library = [] {
        ImageLibrary l;
        SharedLibrary file("libSDL2_image-2.0.so.0");
        file.find(l.init, "IMG_Init");
        file.find(l.quit, "IMG_Quit");
        file.find(l.load, "IMG_Load");
        file.find(l.savePng, "IMG_SavePNG");
        l.error = file.error();
        return l;
    }();
    return library;
}

}  // namespace engine
