/*
 * Puts two ways of running the game behind one interface, so that the frame loop need not know
 * whether a window exists. The caller opens the front end once, then for each frame calls
 * beginFrame, runs the world and calls endFrame. Input goes to the world's UI module, and the
 * window draws the list the render module built. Options and world are held by reference, not
 * owned.
 */
#include "app/Frontend.h"

#include <chrono>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Window.h"
#include "engine/ui/UiModule.h"

namespace app {
namespace {

// No window, no sound device, a fixed frame time: deterministic for a seed and a script.
class HeadlessFrontend : public Frontend {
public:
    HeadlessFrontend(const Options& o, engine::World& w) : options_(o), world_(w) {}
    bool open(std::string&) override {
        // Set before the audio module is asked for on the next line, so that the choice is already
        // made by then.
        engine::AudioModule::useSilent(true);
        world_.module<engine::AudioModule>();
        world_.module<engine::RenderModule>().setDrawingEnabled(false);
        // A fixed size, whatever --window says, so that the layout does not vary between headless
        // runs.
        world_.module<engine::UiModule>().setWindowSize(1920, 1080);
        world_.module<engine::UiModule>().setScriptErrorsLogged(false);
        return true;
    }
    float beginFrame() override { return options_.frameTime; }
    void endFrame() override {}
    bool quitRequested() const override { return false; }
    bool screenshot(const std::string& path) override {
        engine::log::error("--screenshot ", path, ": screenshots need the window; run without --headless");
        return false;
    }
    bool scriptEvent(const ScriptEvent& e) override { return sendScript(world_.module<engine::UiModule>(), e); }

private:
    const Options& options_;
    engine::World& world_;
};

class WindowFrontend : public Frontend {
public:
    WindowFrontend(const Options& o, engine::World& w) : options_(o), world_(w) {}
    bool open(std::string& error) override {
        if (!window_.open("MotoFlip", options_.windowWidth, options_.windowHeight, [] { engine::AudioModule::openDeviceEarly(); })) {
            error = window_.lastError();
            return false;
        }
        world_.module<engine::AudioModule>();
        auto& render = world_.module<engine::RenderModule>();
        render.setDrawingEnabled(true);
        // Draws itself through the render module; the runner reports unmatched script events.
        world_.module<engine::UiModule>().setScriptErrorsLogged(false);
        resize();
        // The clock starts last, so opening is left out of the first frame's time; loading done
        // after open still counts.
        last_ = std::chrono::steady_clock::now();
        return true;
    }
    float beginFrame() override {
        events_.clear();
        window_.poll(events_);
        auto& ui = world_.module<engine::UiModule>();
        for (const auto& e : events_) {
            // The flag is never cleared, and the event still goes to the interface like the
            // others.
            if (e.type == engine::InputEvent::Type::Quit) quit_ = true;
            ui.feed(e);
        }
        // Done after polling, so that a size change reaches both modules before this frame runs.
        resize();
        // Screenshot runs step at the fixed frame time so that frame N shows the same as headless.
        if (!options_.screenshotFile.empty()) return options_.frameTime;
        auto now = std::chrono::steady_clock::now();
        // Real seconds since the previous call, not capped here: a stall of 2 s returns 2.
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }
    void endFrame() override {
        auto& render = world_.module<engine::RenderModule>();
        // The render module built the list in the frame's draw step.
        window_.render(render.drawList(), render.view());
        window_.present();
    }
    bool quitRequested() const override { return quit_; }
    bool screenshot(const std::string& path) override {
        auto& render = world_.module<engine::RenderModule>();
        // endFrame has already presented this frame, and the back buffer may be undefined after
        // that, so the same list is drawn again before the picture is taken.
        window_.render(render.drawList(), render.view());
        return window_.screenshot(path);
    }
    bool scriptEvent(const ScriptEvent& e) override { return sendScript(world_.module<engine::UiModule>(), e); }

private:
    void resize() {
        engine::Vec2 size = window_.drawableSize();
        world_.module<engine::RenderModule>().setViewport(size.x, size.y);
        world_.module<engine::UiModule>().setWindowSize(size.x, size.y);
    }
    const Options& options_;
    engine::World& world_;
    engine::Window window_;
    std::vector<engine::InputEvent> events_;
    std::chrono::steady_clock::time_point last_;
    bool quit_ = false;
};

}  // namespace

// The result is not open yet, and it keeps both references: do not pass a temporary.
std::unique_ptr<Frontend> makeFrontend(const Options& options, engine::World& world) {
    if (options.headless) return std::make_unique<HeadlessFrontend>(options, world);
    return std::make_unique<WindowFrontend>(options, world);
}

}  // namespace app
