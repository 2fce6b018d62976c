/*
 * Keeps a file of newline-ended records whole after interrupted or failed writes. Opening cuts off
 * a last line that lacks its newline; the object then owns the descriptor and tracks the file's
 * length. An append adds one record and, if only part of it was written, uses that length to take
 * it back. This relies on a single writer, as bytes added by another would not be counted.
 */
#include "engine/services/JsonLinesFile.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Where the last whole line ends: the file's size when it ends in a newline.
uint64_t endOfLastLine(int fd, uint64_t size) {
    char chunk[4096];
    uint64_t end = size;
    // Reads backwards in blocks of 4096 bytes, so a long file with a whole last line costs one
    // read. At size 10000 the first block starts at 5904; a last newline at index 4000 gives 5904
    // + 4000 + 1 = 9905, and the 95 bytes after it are the cut line.
    while (end > 0) {
        const uint64_t from = end > sizeof chunk ? end - sizeof chunk : 0;
        const ssize_t n = ::pread(fd, chunk, static_cast<size_t>(end - from), static_cast<off_t>(from));
        if (n <= 0) return size;  // unreadable: leave it as it is
        for (ssize_t i = n - 1; i >= 0; --i)
            if (chunk[i] == '\n') return from + static_cast<uint64_t>(i) + 1;
        end = from;
    }
    return 0;
}

}  // namespace

std::unique_ptr<JsonLinesFile> JsonLinesFile::open(const std::string& path, std::string* error) {
    // Read access is for the scan of the tail; O_APPEND puts each write at the file's current end,
    // also after a truncation.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (error) *error = concat(path, ": cannot open for appending: ", std::strerror(errno));
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        if (error) *error = concat(path, ": not a regular file");
        ::close(fd);
        return nullptr;
    }
    uint64_t size = static_cast<uint64_t>(st.st_size);
    const uint64_t whole = endOfLastLine(fd, size);
    if (whole != size) {
        log::error(path, ": the last line was cut short (", size - whole, " bytes without an end); dropped");
        if (::ftruncate(fd, static_cast<off_t>(whole)) == 0) size = whole;
    }
    return std::unique_ptr<JsonLinesFile>(new JsonLinesFile(path, fd, size));
}

JsonLinesFile::~JsonLinesFile() {
    if (fd_ >= 0) ::close(fd_);
}

bool JsonLinesFile::append(std::string_view line) {
    if (line.find('\n') != std::string_view::npos) {
        log::error(path_, ": refused a line that holds a newline");
        return false;
    }
    buffer_.assign(line);
    buffer_.push_back('\n');
    ssize_t n;
    do {
        n = ::write(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n == static_cast<ssize_t>(buffer_.size())) {
        size_ += buffer_.size();
        return true;
    }
    // A short write sets no errno, so a full disk is assumed; the value is saved before ftruncate
    // can change it.
    const int why = n < 0 ? errno : ENOSPC;
    if (n > 0 && ::ftruncate(fd_, static_cast<off_t>(size_)) != 0)
        log::error(path_, ": a line written in part could not be taken back: ", std::strerror(errno));
    log::error(path_, ": could not write a line: ", std::strerror(why));
    return false;
}

std::string utcTimestamp() {
    using namespace std::chrono;
    // Seconds and milliseconds come from the same reading of the clock, so they cannot disagree; 7
    // ms prints as 007.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const long ms = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm utc {};
    gmtime_r(&seconds, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03ldZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, ms);
    return text;
}

}  // namespace engine
