/*
 * Chooses the folder for the program's data and keeps a second running program out of it.
 * defaultDataDir() only builds a path; acquire() creates the lock file but not the folder, which
 * must already exist. The lock lasts as long as the DataFolderLock object that holds the
 * descriptor.
 */
#include "engine/storage/DataFolder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string homeDir() {
    std::string home = envOrEmpty("HOME");
    if (!home.empty()) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace

// For "moto", XDG_DATA_HOME=/data gives /data/moto; without it, HOME=/home/u gives
// /home/u/.local/share/moto. With no home at all the result is moto-data, relative to the working
// directory.
std::string defaultDataDir(std::string_view appName) {
    const std::string app(appName);
    // Relative XDG paths are invalid by the XDG rules and must be ignored.
    std::string xdg = envOrEmpty("XDG_DATA_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/" + app;
    std::string home = homeDir();
    if (!home.empty()) return home + "/.local/share/" + app;
    return app + "-data";
}

std::unique_ptr<DataFolderLock> DataFolderLock::acquire(const std::string& dataDir,
                                                        std::string* error) {
    const std::string path = dataDir + "/" + kFileName;
    // Without O_CLOEXEC a started child program would inherit the descriptor and could keep the
    // folder locked after this program ends.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = concat("cannot open lock file ", path, ": ", std::strerror(errno));
        return nullptr;
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        // Saved first, because close() may change errno.
        const int err = errno;
        ::close(fd);
        if (error) {
            *error = err == EWOULDBLOCK
                         ? concat("another running program already uses the data folder ", dataDir)
                         : concat("cannot lock ", path, ": ", std::strerror(err));
        }
        return nullptr;
    }
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the descriptor releases the lock
}

}  // namespace engine
