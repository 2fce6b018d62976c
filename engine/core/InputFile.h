#pragma once
// Reading a file named from outside (a content file, a script, a configuration document).
// Only a regular file of bounded size is read: a device (/dev/zero), a FIFO or a folder is
// refused at once instead of being read forever or blocking the game.
#include <cstddef>
#include <string>

namespace engine {

// Content files are a few hundred kilobytes; anything near this is not ours.
constexpr std::size_t kMaxInputFileBytes = 16u << 20;

// True with the whole file in `out`. False with `error` saying why ("not a regular file",
// "larger than N bytes", the system's reason); the path is left for the caller to name.
bool readInputFile(const std::string& path, std::string& out, std::string& error,
                   std::size_t maxBytes = kMaxInputFileBytes);

// True when the path names a regular file (following links). Never opens it.
bool isRegularFile(const std::string& path);

}  // namespace engine
