#pragma once

#include <string>
#include <type_traits>

namespace engine {

// A library opened at run time by its file name. Functions are looked up by name into typed
// pointers; the first thing that went wrong is kept in error() for the log, and the library is
// usable only while error() is empty. The library stays loaded for the rest of the process.
class SharedLibrary {
public:
    explicit SharedLibrary(const char* file);

    // Sets `function` to the library's `name`, or to null with error() saying which is missing.
    template <class F>
    void find(F*& function, const char* name) {
        static_assert(std::is_function_v<F>, "find() fills a pointer to a function");
        function = reinterpret_cast<F*>(symbol(name));
    }

    bool usable() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void* symbol(const char* name);

    std::string file_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
