#pragma once
// What the fuzz targets share: a quiet log, one scratch save store per process, the registered
// types, and (under libFuzzer) a mutator that knows JSON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class Preferences;
}

namespace fuzz {

inline std::string_view asText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Once per process: the log quiet on stderr, every engine and game type registered, the content
// of the source tree's assets/.
void setUp();

// The process's save store, in a scratch folder on tmpfs where there is one (a synced write
// costs nothing there), handed to the game's Data; removed when the process ends. `fresh`
// empties it first.
engine::Preferences& store(bool fresh = true);

// Mutates a JSON text as JSON: a number becomes an extreme, a member goes, a string turns into
// another, a table inside a string is mutated in turn. Falls back on libFuzzer's own mutations
// for text that does not parse, and now and then anyway.
size_t mutateJson(uint8_t* data, size_t size, size_t maxSize, unsigned seed);

}  // namespace fuzz

// A target whose input is JSON text mutates it as JSON under libFuzzer.
#ifdef MOTOFLIP_LIBFUZZER
#define MOTOFLIP_FUZZ_JSON_MUTATOR                                                            \
    extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,    \
                                              unsigned int seed) {                            \
        return fuzz::mutateJson(data, size, maxSize, seed);                                   \
    }
#else
#define MOTOFLIP_FUZZ_JSON_MUTATOR
#endif
