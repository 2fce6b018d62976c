#include "engine/render/GraphicsLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/render/FontAndImageLibraries.h"

namespace engine {
namespace {

// Only where a window can use GL: a display is named and no driver that shows nothing is asked for.
bool displayNamed() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0)) return false;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

// The same flags as their own loaders use (SDL for libGL, Mesa for its driver), so that their
// later opening finds nothing left to do.
void load() {
    if (!dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL)) return;
    void* vendor = dlopen("libGLX_mesa.so.0", RTLD_LAZY | RTLD_LOCAL);
    // A driver folder of the user's own is searched first; its driver is not this one.
    if (!vendor || std::getenv("LIBGL_DRIVERS_PATH")) return;
    link_map* map = nullptr;
    if (dlinfo(vendor, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return;
    const std::string driver = mesaDriverBeside(map->l_name);
    if (!driver.empty()) dlopen(driver.c_str(), RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

std::string mesaDriverBeside(const std::string& vendorLibrary) {
    const size_t slash = vendorLibrary.rfind('/');
    if (slash == std::string::npos) return {};
    return vendorLibrary.substr(0, slash + 1) + "dri/swrast_dri.so";
}

// What is loaded stays loaded: the renderer uses it, and a failed load changes nothing.
std::thread loadGraphicsLibraries(std::function<void()> then) {
    return std::thread([then = std::move(then)] {
        if (displayNamed()) load();
        fontLibrary();
        imageLibrary();
        if (then) then();
    });
}

}  // namespace engine
