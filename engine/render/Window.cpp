#include "engine/render/Window.h"

#include <string>

#include <cstdlib>
#include <cstring>
#include <future>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/FontAndImageLibraries.h"
#include "engine/render/GraphicsLibraries.h"
#include "engine/render/WindowImpl.h"

namespace engine {
namespace {

constexpr const char* kHeadlessHint = " Run with --headless to play without a window.";

struct KeyName {
    SDL_Keycode key;
    const char* name;
};
// The names the game binds; any other key goes by SDL's own name for it.
constexpr KeyName kKeys[] = {
    {SDLK_UP, "Up"},         {SDLK_DOWN, "Down"},     {SDLK_LEFT, "Left"},       {SDLK_RIGHT, "Right"},
    {SDLK_w, "W"},           {SDLK_a, "A"},           {SDLK_s, "S"},             {SDLK_d, "D"},
    {SDLK_ESCAPE, "Escape"}, {SDLK_p, "P"},           {SDLK_RETURN, "Return"},   {SDLK_KP_ENTER, "Return"},
    {SDLK_SPACE, "Space"},   {SDLK_F11, "F11"},
};

constexpr const char* kPadButtons[SDL_CONTROLLER_BUTTON_MAX] = {
    "Pad:A",          "Pad:B",          "Pad:X",         "Pad:Y",           "Pad:Back",
    "Pad:Guide",      "Pad:Start",      "Pad:LeftStick", "Pad:RightStick",  "Pad:LeftShoulder",
    "Pad:RightShoulder", "Pad:DPadUp",  "Pad:DPadDown",  "Pad:DPadLeft",    "Pad:DPadRight",
};

struct AxisNames {
    const char* negative;  // nullptr: the axis has one direction (triggers)
    const char* positive;
};
constexpr AxisNames kPadAxes[SDL_CONTROLLER_AXIS_MAX] = {
    {"Pad:LeftX-", "Pad:LeftX+"},   {"Pad:LeftY-", "Pad:LeftY+"}, {"Pad:RightX-", "Pad:RightX+"},
    {"Pad:RightY-", "Pad:RightY+"}, {nullptr, "Pad:LeftTrigger"}, {nullptr, "Pad:RightTrigger"},
};

std::string keyName(SDL_Keycode key) {
    for (const KeyName& k : kKeys)
        if (k.key == key) return k.name;
    const char* name = SDL_GetKeyName(key);
    return name ? name : "";
}

// Whether prepareEnvironment() set XCOMPOSEFILE (and open() is to take it away again).
bool& composeFileSet() {
    static bool set = false;
    return set;
}

bool isPhone() {
    const char* platform = SDL_GetPlatform();
    return std::strcmp(platform, "Android") == 0 || std::strcmp(platform, "iOS") == 0;
}

}  // namespace

Window::Window() : impl_(std::make_unique<Impl>()) {}
Window::~Window() = default;

Window::Impl::~Impl() { closeAll(); }

void Window::Impl::closeAll() {
    texts.clear();
    for (auto& [path, texture] : images)
        if (texture) SDL_DestroyTexture(texture);
    images.clear();
    for (auto& [key, f] : fonts) fontLibrary().closeFont(f);
    fonts.clear();
    for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad);
    controllers.clear();
    axisKeys = {};
    fingers = {};
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    renderer = nullptr;
    window = nullptr;
    shadeModel = nullptr;
    if (libraryLoads.joinable()) libraryLoads.join();
    if (ttfStarted) fontLibrary().quit();
    if (imageStarted) imageLibrary().quit();
    if (controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (eventsStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    ttfStarted = imageStarted = controllersStarted = videoStarted = eventsStarted = false;
    frameRendered = false;
}

void Window::prepareEnvironment() {
    // Where the GL is drawn in software (Mesa's llvmpipe, as under Xvfb or in a machine without
    // a GPU), the game's own thread draws a frame for less CPU than rasteriser threads would, whose
    // hand-overs cost more than they save. LP_NUM_THREADS set by the user is kept.
    setenv("LP_NUM_THREADS", "0", 0);
    // The game reads no typed text, so X's input method gets an empty compose table instead of
    // parsing the locale's (~20 ms at every start); open() puts the variable back once the display
    // is open, for the programs the game starts.
    if (!std::getenv("XCOMPOSEFILE")) composeFileSet() = setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
}

bool Window::open(const std::string& title, int width, int height, std::function<void()> thenLoad) {
    Impl& d = *impl_;
    if (d.window) return true;
    auto fail = [&](const std::string& what) {
        d.error = what + " (SDL: " + SDL_GetError() + ")." + kHeadlessHint;
        log::error(d.error);
        d.closeAll();
        return false;
    };
    // Fingers arrive as touches only, not also as a pretend mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // GL's fixed pipeline draws SDL's shapes and images as its shaders do, and lets one-colour
    // triangles be drawn flat (see flushRun).
    SDL_SetHint(SDL_HINT_RENDER_OPENGL_SHADERS, "0");
    prepareEnvironment();
    // Events and controllers before the display: starting them loads libraries (the session bus,
    // udev), which would otherwise wait for the GL libraries loading meanwhile.
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) return fail("no display could be opened");
    d.eventsStarted = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) d.controllersStarted = true;
    else log::info("game controllers unavailable (SDL: ", SDL_GetError(), ")");
    // What is given to the loading thread waits for the display's start: SDL's start-up of one
    // part is not to run beside another's.
    std::promise<void> displayStarting;
    d.libraryLoads = loadGraphicsLibraries([started = displayStarting.get_future().share(), then = std::move(thenLoad)] {
        started.wait();
        if (then) then();
    });
    const bool videoStarted = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    displayStarting.set_value();
    if (composeFileSet()) {
        unsetenv("XCOMPOSEFILE");
        composeFileSet() = false;
    }
    if (!videoStarted) return fail("no display could be opened");
    d.videoStarted = true;
    // With no display SDL falls back to drivers that show nothing; take them only when asked
    // for by name (tests set SDL_VIDEODRIVER=dummy).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    std::string current = driver ? driver : "";
    if ((current == "offscreen" || current == "dummy") && !(requested && current == requested)) {
        SDL_SetError("only the '%s' video driver is available", current.c_str());
        return fail("no display could be opened");
    }

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    d.fullscreen = isPhone();
    if (d.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 1280,
                                height > 0 ? height : 720, flags);
    if (!d.window) return fail("no display could be opened");
    d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!d.renderer) {
        log::info("no accelerated renderer (SDL: ", SDL_GetError(), "); drawing in software");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        d.renderer = SDL_CreateRenderer(d.window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!d.renderer) return fail("no display could be opened: no renderer for the window");
    SDL_SetRenderDrawBlendMode(d.renderer, SDL_BLENDMODE_BLEND);

    const FontLibrary& ttf = fontLibrary();
    if (ttf.error.empty() && ttf.init() == 0) d.ttfStarted = true;
    else log::error("text disabled: the font library failed to start (", ttf.error.empty() ? TTF_GetError() : ttf.error, ")");
    const ImageLibrary& img = imageLibrary();
    if (img.error.empty() && (img.init(IMG_INIT_PNG) & IMG_INIT_PNG)) d.imageStarted = true;
    else log::error("images disabled: PNG support failed to start (", img.error.empty() ? IMG_GetError() : img.error, ")");

    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(d.renderer, &info) == 0) {
        log::info("window open: ", SDL_GetCurrentVideoDriver(), " video, ", info.name, " renderer");
        if (std::strcmp(info.name, "opengl") == 0 && !SDL_GetHintBoolean(SDL_HINT_RENDER_OPENGL_SHADERS, SDL_TRUE))
            d.shadeModel = reinterpret_cast<void(APIENTRY*)(GLenum)>(SDL_GL_GetProcAddress("glShadeModel"));
        d.shadedFlat = false;
    }
    d.error.clear();
    return true;
}

bool Window::isOpen() const { return impl_->window != nullptr; }
void Window::close() { impl_->closeAll(); }
const std::string& Window::lastError() const { return impl_->error; }
Vec2 Window::drawableSize() const { return impl_->drawableSize(); }
size_t Window::cachedTextCount() const { return impl_->texts.size(); }
bool Window::isFullscreen() const { return impl_->fullscreen; }

void Window::setFonts(const std::string& regularPath, const std::string& boldPath) {
    impl_->texts.clear();
    for (auto& [key, f] : impl_->fonts) fontLibrary().closeFont(f);
    impl_->fonts.clear();
    impl_->fontPaths[0] = regularPath;
    impl_->fontPaths[1] = boldPath;
    impl_->fontsResolved = false;
    impl_->fontMissingLogged = false;
}

void Window::toggleFullscreen() {
    Impl& d = *impl_;
    if (!d.window) return;
    bool wanted = !d.fullscreen;
    if (SDL_SetWindowFullscreen(d.window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) d.fullscreen = wanted;
    else log::error("full screen could not be ", wanted ? "entered" : "left", " (SDL: ", SDL_GetError(), ")");
}

Vec2 Window::Impl::drawableSize() const {
    int w = 0, h = 0;
    if (renderer) SDL_GetRendererOutputSize(renderer, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 Window::Impl::pointScale() const {
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    Vec2 pixels = drawableSize();
    if (w <= 0 || h <= 0 || pixels.x <= 0) return {1, 1};
    return {pixels.x / static_cast<float>(w), pixels.y / static_cast<float>(h)};
}

void Window::poll(std::vector<InputEvent>& out) {
    if (!impl_->window) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        impl_->translate(e, out);
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
    }
}

void Window::Impl::translate(const SDL_Event& e, std::vector<InputEvent>& out) {
    using T = InputEvent::Type;
    auto push = [&](T type) -> InputEvent& {
        out.emplace_back();
        out.back().type = type;
        return out.back();
    };
    switch (e.type) {
    case SDL_QUIT:
        push(T::Quit);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            Vec2 size = drawableSize();
            InputEvent& ev = push(T::Resize);
            ev.width = static_cast<int>(size.x);
            ev.height = static_cast<int>(size.y);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            push(T::FocusLost);  // keys and fingers let go unseen: held controls must not stick
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        push(T::FocusLost);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        {
            Vec2 s = pointScale();
            InputEvent& ev = push(e.type == SDL_MOUSEBUTTONDOWN ? T::PointerDown : T::PointerUp);
            ev.position = {static_cast<float>(e.button.x) * s.x, static_cast<float>(e.button.y) * s.y};
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        {
            Vec2 s = pointScale();
            push(T::PointerMove).position = {static_cast<float>(e.motion.x) * s.x, static_cast<float>(e.motion.y) * s.y};
        }
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        std::optional<int> id = e.type == SDL_FINGERDOWN ? fingers.press(e.tfinger.fingerId)
                                : e.type == SDL_FINGERUP ? fingers.lift(e.tfinger.fingerId)
                                                         : fingers.find(e.tfinger.fingerId);
        if (!id) break;  // a finger that was already down before the window saw it
        Vec2 size = drawableSize();
        InputEvent& ev = push(e.type == SDL_FINGERDOWN ? T::PointerDown : e.type == SDL_FINGERUP ? T::PointerUp : T::PointerMove);
        ev.pointerId = *id;
        ev.position = {e.tfinger.x * size.x, e.tfinger.y * size.y};
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        std::string name = keyName(e.key.keysym.sym);
        if (name.empty()) break;
        InputEvent& ev = push(e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp);
        ev.key = std::move(name);
        ev.repeat = e.key.repeat != 0;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_IsGameController(e.cdevice.which)) {
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
                if (controllers.count(id)) SDL_GameControllerClose(pad);  // already open
                else controllers[id] = pad;
            } else {
                log::error("game controller could not be opened (SDL: ", SDL_GetError(), ")");
            }
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers.find(e.cdevice.which);
        if (it != controllers.end()) {
            SDL_GameControllerClose(it->second);
            controllers.erase(it);
        }
        axisKeys.release(e.cdevice.which, out);  // whatever the pad held is let go
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX && kPadButtons[e.cbutton.button])
            push(e.type == SDL_CONTROLLERBUTTONDOWN ? T::KeyDown : T::KeyUp).key = kPadButtons[e.cbutton.button];
        break;
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis < SDL_CONTROLLER_AXIS_MAX)
            axisKeys.update(e.caxis.which, e.caxis.axis, e.caxis.value, kPadAxes[e.caxis.axis].negative,
                            kPadAxes[e.caxis.axis].positive, out);
        break;
    default:
        break;
    }
}

}  // namespace engine
