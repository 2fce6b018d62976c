// SDL_ttf and SDL_image are opened at run time: a misspelt function name would only show as
// text or pictures missing from the window, so every function is checked to be found.
#include <gtest/gtest.h>

#include "engine/render/FontAndImageLibraries.h"

namespace engine {
namespace {

TEST(FontAndImageLibrariesTest, EveryFunctionIsFound) {
    const FontLibrary& ttf = fontLibrary();
    EXPECT_EQ(ttf.error, "");
    for (const void* f : {(const void*)ttf.init, (const void*)ttf.quit, (const void*)ttf.openFont, (const void*)ttf.closeFont,
                          (const void*)ttf.setFontStyle, (const void*)ttf.setFontWrappedAlign, (const void*)ttf.renderBlended,
                          (const void*)ttf.renderBlendedWrapped})
        EXPECT_NE(f, nullptr);
    const ImageLibrary& img = imageLibrary();
    EXPECT_EQ(img.error, "");
    for (const void* f : {(const void*)img.init, (const void*)img.quit, (const void*)img.load, (const void*)img.savePng})
        EXPECT_NE(f, nullptr);
    EXPECT_EQ(&fontLibrary(), &ttf);  // loaded once
}

}  // namespace
}  // namespace engine
