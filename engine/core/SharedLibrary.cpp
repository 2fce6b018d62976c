/*
 * Opens a library with dlopen and looks up its functions by name, keeping the text of the first
 * failure.
 */
#include "engine/core/SharedLibrary.h"

#include <dlfcn.h>

#include "engine/core/Log.h"

namespace engine {

SharedLibrary::SharedLibrary(const char* file) : file_(file) {
    handle_ = dlopen(file, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        error_ = concat(file_, " could not be loaded (", why ? why : "unknown reason", ")");
    }
}

void* SharedLibrary::symbol(const char* name) {
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, name);
    // Later misses still return null but leave the first message standing.
    if (!found && error_.empty()) error_ = concat(file_, " has no ", name);
    return found;
}

}  // namespace engine
