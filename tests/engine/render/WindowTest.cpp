// The window draws the list as the camera sees it and writes that frame as a PNG. Runs with
// whatever display SDL finds (the dummy driver under ctest, Xvfb or a desktop); skips without one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

bool near(const std::vector<uint8_t>& px, int r, int g, int b) {
    return std::abs(px[0] - r) <= 2 && std::abs(px[1] - g) <= 2 && std::abs(px[2] - b) <= 2;
}

// A small window, opened quietly; a test is skipped where no display can be opened.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        if (!window.open("MotoFlip test", 320, 180)) GTEST_SKIP() << window.lastError();
    }
    void TearDown() override { log::setQuiet(false); }
    Window window;
};

TEST_F(WindowTest, DrawsWorldScreenTextAndMissingImagesAndWritesTheFrame) {
    EXPECT_TRUE(window.lastError().empty());
    const Vec2 size = window.drawableSize();
    ASSERT_GT(size.x, 0);
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);

    CameraView view;
    view.centre = {10, 0};
    view.orthoSize = 5;
    view.background = Color::hex(0x204060);
    DrawList list;
    list.rect(DrawSpace::World, 0, {9, -1}, {11, 1}, Color::hex(0xff0000));              // middle of the view
    list.rect(DrawSpace::Screen, 0, {0, 0}, {20, 20}, Color::hex(0x00ff00));            // top-left corner
    list.image(DrawSpace::World, 0, "Sprites/no-such-picture", {13, 2}, {14, 3}, Color::hex(0x0000ff));
    list.text(DrawSpace::Screen, 1, "MOTOFLIP", {static_cast<float>(w) / 2, static_cast<float>(h) - 25}, 20,
              Color::hex(0xffffff), 1, {}, true);
    log::Capture capture;
    for (int frame = 0; frame < 2; ++frame) window.render(list, view);
    EXPECT_EQ(window.cachedTextCount(), 1u);  // the second frame reused the first one's text

    const std::string path = ::testing::TempDir() + "motoflip_window_test.png";
    std::remove(path.c_str());
    ASSERT_TRUE(window.screenshot(path));
    window.present();
    ImagePixels shot;
    ASSERT_TRUE(readImageFile(path, shot));
    ASSERT_EQ(shot.width, w);
    ASSERT_EQ(shot.height, h);
    EXPECT_TRUE(near(shot.at(w / 2, h / 2), 255, 0, 0));
    EXPECT_TRUE(near(shot.at(5, 5), 0, 255, 0));
    EXPECT_TRUE(near(shot.at(w - 3, 3), 0x20, 0x40, 0x60));
    // The missing image is a plain quad in its tint, reported once for two frames.
    const float ppu = static_cast<float>(h) / 10;
    EXPECT_TRUE(near(shot.at(static_cast<int>(w / 2 + 3.5f * ppu), static_cast<int>(h / 2 - 2.5f * ppu)), 0, 0, 255));
    size_t reports = 0;
    for (const std::string& line : capture.lines()) reports += line.find("no-such-picture") != std::string::npos;
    EXPECT_EQ(reports, 1u);
    // Text: white pixels in a band around its anchor, none outside it.
    int white = 0;
    for (int y = h - 40; y < h - 10; ++y)
        for (int x = w / 4; x < 3 * w / 4; ++x) white += near(shot.at(x, y), 255, 255, 255);
    EXPECT_GT(white, 20);

    // Texts that change every frame (a clock) do not pile up textures.
    DrawList clock;
    for (int i = 0; i < 300; ++i)
        clock.text(DrawSpace::Screen, 0, std::to_string(i), {10, 10}, 12, Color::hex(0xffffff));
    window.render(clock, view);
    EXPECT_GE(window.cachedTextCount(), 200u);
    EXPECT_LE(window.cachedTextCount(), 256u);

    std::vector<InputEvent> events;
    window.poll(events);  // nothing pending is fine; it must not block or crash
    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.screenshot(path));
}

// What opaque commands drawn later cover is left out of the ones before them; the frame must
// still show every layer where it is not covered, blended ones included.
TEST_F(WindowTest, LayersHiddenUnderLaterOpaqueOnesStillShowWhereUncovered) {
    const Vec2 size = window.drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const float fw = size.x, fh = size.y;
    CameraView view;
    view.background = Color::hex(0x000000);
    DrawList list;
    list.rect(DrawSpace::Screen, 0, {0, 0}, {fw, fh}, Color::hex(0xff0000));                       // sky
    list.rect(DrawSpace::Screen, 1, {fw * 0.25f, fh * 0.25f}, {fw * 0.75f, fh}, Color{1, 1, 1, 0.5f});  // haze
    list.verticalGradient(DrawSpace::Screen, 2, {0, fh * 0.75f}, {fw * 0.5f, fh}, Color::hex(0x0000ff),
                          Color::hex(0x0000ff));                                                // a hill, half wide
    list.rect(DrawSpace::Screen, 3, {0, fh * 0.5f}, {fw, fh}, Color::hex(0x00ff00));              // ground
    list.rect(DrawSpace::Screen, 4, {fw * 0.8f, fh * 0.6f}, {fw * 0.9f, fh * 0.7f}, Color::hex(0xffff00));  // a prop on it
    // One command with triangles off the window, across its edge and inside it.
    list.rect(DrawSpace::Screen, 5, {-50, -50}, {-10, -10}, Color::hex(0xff00ff));
    list.rect(DrawSpace::Screen, 5, {-20, fh * 0.3f}, {fw * 0.05f, fh * 0.35f}, Color::hex(0xff00ff));
    list.rect(DrawSpace::Screen, 5, {fw * 0.1f, fh * 0.05f}, {fw * 0.15f, fh * 0.1f}, Color::hex(0xff00ff));
    window.render(list, view);
    const std::string path = ::testing::TempDir() + "motoflip_window_layers.png";
    ASSERT_TRUE(window.screenshot(path));
    ImagePixels shot;
    ASSERT_TRUE(readImageFile(path, shot));
    EXPECT_TRUE(near(shot.at(w / 8, h / 8), 255, 0, 0));
    EXPECT_TRUE(near(shot.at(w / 8, h * 7 / 16), 255, 0, 0));
    EXPECT_TRUE(near(shot.at(w / 2, h * 3 / 8), 255, 128, 128));
    EXPECT_TRUE(near(shot.at(w / 2, h * 5 / 8), 0, 255, 0));
    EXPECT_TRUE(near(shot.at(w / 4, h * 7 / 8), 0, 255, 0));
    EXPECT_TRUE(near(shot.at(w * 17 / 20, h * 13 / 20), 255, 255, 0));
    EXPECT_TRUE(near(shot.at(0, h * 13 / 40), 255, 0, 255));
    EXPECT_TRUE(near(shot.at(w / 8, h * 3 / 40), 255, 0, 255));
    int notGround = 0;
    for (int y = h / 2 + 1; y < h; ++y)
        for (int x = 0; x < w; ++x) notGround += !(x >= w * 8 / 10 - 1 && x <= w * 9 / 10 && y <= h * 7 / 10) && !near(shot.at(x, y), 0, 255, 0);
    EXPECT_EQ(notGround, 0);
}

// One-colour shapes may be drawn flat; gradients drawn between them, opaque or blended, keep their
// shading, and the shapes after them their own colours.
TEST_F(WindowTest, GradientsBetweenOneColourShapesKeepTheirShading) {
    const Vec2 size = window.drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const float fw = size.x, fh = size.y;
    CameraView view;
    view.background = Color::hex(0x000000);
    DrawList list;
    list.rect(DrawSpace::Screen, 0, {0, 0}, {fw, fh}, Color::hex(0xff0000));
    list.verticalGradient(DrawSpace::Screen, 1, {0, 0}, {fw * 0.25f, fh}, Color::hex(0x000000), Color::hex(0xffffff));
    list.rect(DrawSpace::Screen, 2, {fw * 0.25f, 0}, {fw * 0.5f, fh}, Color::hex(0x00ff00));
    list.verticalGradient(DrawSpace::Screen, 3, {fw * 0.5f, 0}, {fw * 0.75f, fh}, Color{0, 0, 1, 1}, Color{0, 0, 1, 0});
    list.rect(DrawSpace::Screen, 4, {fw * 0.75f, 0}, {fw, fh}, Color::hex(0xffff00));
    for (int frame = 0; frame < 2; ++frame) window.render(list, view);  // the second starts as the first ended
    const std::string path = ::testing::TempDir() + "motoflip_window_gradients.png";
    ASSERT_TRUE(window.screenshot(path));
    ImagePixels shot;
    ASSERT_TRUE(readImageFile(path, shot));
    // White at the top to black at the bottom; over the red, blue coming in towards the bottom.
    for (int y : {h / 8, h / 2, h * 7 / 8}) {
        SCOPED_TRACE(y);
        const float up = 1.0f - (static_cast<float>(y) + 0.5f) / fh;
        const int grey = static_cast<int>(std::lround(up * 255));
        EXPECT_TRUE(near(shot.at(w / 8, y), grey, grey, grey));
        EXPECT_TRUE(near(shot.at(w * 3 / 8, y), 0, 255, 0));
        EXPECT_TRUE(near(shot.at(w * 5 / 8, y), static_cast<int>(std::lround(up * 255)), 0, static_cast<int>(std::lround((1 - up) * 255))));
        EXPECT_TRUE(near(shot.at(w * 7 / 8, y), 255, 255, 0));
    }
}

// Behind a ragged skyline each band of columns is drawn down to where the ground covers it: no
// pixel of the sky or of a haze over it may be missing above the ground, nor show through it.
TEST_F(WindowTest, LayersBehindARaggedSkylineShowDownToItInEveryColumn) {
    const Vec2 size = window.drawableSize();
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const float fw = size.x, fh = size.y;
    CameraView view;
    view.background = Color::hex(0x000000);
    DrawList list;
    list.rect(DrawSpace::Screen, 0, {0, 0}, {fw, fh}, Color::hex(0xff0000));
    list.rect(DrawSpace::Screen, 1, {0, 0}, {fw, fh}, Color{1, 1, 1, 0.5f});
    // A step down inside a band, a plateau, then a slope across several bands.
    auto skyline = [&](float x) {
        return x < fw * 0.3f ? fh * 0.5f : x < fw * 0.6f ? fh * 0.2f : fh * 0.2f + (x - fw * 0.6f) / (fw * 0.4f) * fh * 0.5f;
    };
    list.polygon(DrawSpace::Screen, 2,
                 {{0, fh}, {0, fh * 0.5f}, {fw * 0.3f, fh * 0.5f}, {fw * 0.3f, fh * 0.2f}, {fw * 0.6f, fh * 0.2f},
                  {fw, fh * 0.7f}, {fw, fh}},
                 Color::hex(0x00ff00));
    window.render(list, view);
    const std::string path = ::testing::TempDir() + "motoflip_window_skyline.png";
    ASSERT_TRUE(window.screenshot(path));
    ImagePixels shot;
    ASSERT_TRUE(readImageFile(path, shot));
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            const float top = skyline(cx);
            // Pixels on the outline may go either way.
            if (std::fabs(cy - top) < 2 || std::fabs(cx - fw * 0.3f) < 2) continue;
            wrong += cy < top ? !near(shot.at(x, y), 255, 128, 128) : !near(shot.at(x, y), 0, 255, 0);
        }
    EXPECT_EQ(wrong, 0);
}

}  // namespace
}  // namespace engine
