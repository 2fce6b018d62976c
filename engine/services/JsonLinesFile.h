#pragma once
// An append-only file of JSON lines (events, attribution): each line goes to the kernel in one
// write, so a killed process leaves whole lines behind. A line cut short all the same (a full
// disk, a power cut) is cut off when the file is next opened, with an error in the log, and a
// write that the disk takes only in part is undone at once.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class JsonLinesFile {
public:
    // Creates the file when it is missing. nullptr and *error (naming the file) when it cannot
    // be opened.
    static std::unique_ptr<JsonLinesFile> open(const std::string& path, std::string* error);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // `line` must not hold a newline (JSON text dumped compactly never does); one is added.
    // False, with an error in the log, when it could not be written whole.
    bool append(std::string_view line);
    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }

private:
    JsonLinesFile(std::string path, int fd, uint64_t size) : path_(std::move(path)), fd_(fd), size_(size) {}
    std::string path_;
    int fd_ = -1;
    uint64_t size_ = 0;
    std::string buffer_;
};

// UTC now as "2024-03-05T10:11:12.345Z", the time stamp of a line.
std::string utcTimestamp();

}  // namespace engine
