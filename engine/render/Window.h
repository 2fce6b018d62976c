#pragma once
// The desktop or phone window: opens it, turns SDL's events into InputEvents, draws a DrawList
// through the camera, and writes screenshots. SDL stays inside Window.cpp.
//
// Coordinates: every pointer position, resize and screen-space command is in drawable pixels
// (on a high-DPI screen these are finer than the window's points), so what is drawn at a pixel
// is what a finger there touches.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/InputEvents.h"
#include "engine/core/Math.h"
#include "engine/render/CameraView.h"

namespace engine {

class DrawList;

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Landscape, resizable, high-DPI aware, vsync; full screen on phones. False when no display
    // could be opened; lastError() says why and points to --headless (also in the log).
    // `thenLoad` runs on the thread that loads the GL libraries meanwhile, after them: other
    // library loads started beside it would hold up the renderer's.
    bool open(const std::string& title, int width = 1280, int height = 720, std::function<void()> thenLoad = {});
    // Sets what SDL and the GL read from the environment when they start. A program calls it
    // before it starts any thread (changing variables while another thread reads them is unsafe);
    // open() calls it too.
    static void prepareEnvironment();
    bool isOpen() const;
    void close();
    const std::string& lastError() const;

    // Appends the events that arrived since the last call. F11 also toggles full screen.
    void poll(std::vector<InputEvent>& out);
    Vec2 drawableSize() const;

    // Draws the list (world commands through the view, screen commands as they are) into the
    // frame being prepared; present() shows it. screenshot() between the two writes that frame.
    void render(DrawList& list, const CameraView& view);
    void present();
    void present(DrawList& list, const CameraView& view) {
        render(list, view);
        present();
    }
    // PNG of the frame last rendered. False (and a log line) when it could not be written.
    bool screenshot(const std::string& path);

    void toggleFullscreen();
    bool isFullscreen() const;

    // Font files for text (regular and bold). Empty: MOTOFLIP_FONT (and MOTOFLIP_FONT_BOLD) when
    // set, else the DejaVu fonts found on the system. A missing bold face is drawn emboldened.
    void setFonts(const std::string& regularPath, const std::string& boldPath = {});
    size_t cachedTextCount() const;  // text textures kept (bounded)

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
