#pragma once
// The libraries a window loads: for its renderer the GL vendor library and Mesa's driver, which
// brings LLVM (~40 ms of linking), then SDL_ttf and SDL_image. A thread loads them while the
// display opens, so that making the renderer finds them loaded.
#include <functional>
#include <string>
#include <thread>

namespace engine {

// Mesa's driver file beside its vendor library: "/usr/lib/x/libGLX_mesa.so.0" gives
// "/usr/lib/x/dri/swrast_dri.so" (every Mesa driver of a release is the same file). Empty for a
// path with no folder.
std::string mesaDriverBeside(const std::string& vendorLibrary);

// Starts loading them on a thread that then runs `then` (other loads: the process loads one
// library at a time, so loads started beside this one would hold up the renderer's). Where no
// display is named, the GL libraries are not loaded; the rest still is and `then` still runs.
std::thread loadGraphicsLibraries(std::function<void()> then);

}  // namespace engine
