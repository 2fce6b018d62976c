/*
 * Opens the path once and then checks and reads that one descriptor, so the checks and the bytes
 * concern the same file even if the path is replaced meanwhile. The caller's string is changed
 * only after the whole read has succeeded.
 */
#include "engine/core/InputFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Closes the descriptor on every way out; a failed open leaves -1, which is skipped.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

bool readInputFile(const std::string& path, std::string& out, std::string& error, std::size_t maxBytes) {
    // Non-blocking, so that opening a FIFO with no writer returns at once; the check below
    // then refuses it.
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) {
        error = errno == ENOENT ? "no such file" : std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) {
        error = std::strerror(errno);
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "is a folder, not a file" : "is not a regular file";
        return false;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        error = concat("is larger than ", maxBytes, " bytes");
        return false;
    }
    // A file that grows while it is read is cut at the bound, not followed.
    std::string text(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t got = 0;
    for (;;) {
        // Room for one byte past the bound tells a file that just fits from one that grew. With
        // maxBytes 100, a full 100 grows the buffer to 101: end of file then means success, one
        // more byte means refusal.
        if (got == text.size()) {
            if (got > maxBytes) {
                error = concat("is larger than ", maxBytes, " bytes");
                return false;
            }
            text.resize(std::min(got + (64u << 10), maxBytes + 1));
        }
        const ssize_t n = ::read(file.fd, text.data() + got, text.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    // Drops the unused tail, left by the growth above or by a file that shrank.
    text.resize(got);
    out = std::move(text);
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace engine
