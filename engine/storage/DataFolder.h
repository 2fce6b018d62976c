#pragma once
// Where the player's data lives, and the lock that keeps two running copies of the game
// from writing into the same folder at once.
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// $XDG_DATA_HOME/<appName> when that variable holds an absolute path, else
// ~/.local/share/<appName> ($HOME, or the password database when HOME is unset).
// With no home at all: "<appName>-data" in the working directory.
std::string defaultDataDir(std::string_view appName);

// Exclusive advisory lock (flock) on <dataDir>/data.lock, held while the object lives.
// The kernel drops it when the process ends, so a crash never leaves the folder locked.
class DataFolderLock {
public:
    static constexpr const char* kFileName = "data.lock";

    // nullptr and *error set when the folder is already locked (by this or another process)
    // or the lock file cannot be opened.
    static std::unique_ptr<DataFolderLock> acquire(const std::string& dataDir, std::string* error);

    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

private:
    explicit DataFolderLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

}  // namespace engine
