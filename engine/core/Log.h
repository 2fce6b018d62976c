#pragma once
// Plain messages and errors, to stderr and to the log file of the data folder.
// Arguments are streamed one after the other: log::error("level ", name, ": no template").
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

template <class... A>
std::string concat(A&&... args) {
    std::ostringstream out;
    (out << ... << std::forward<A>(args));
    return out.str();
}

namespace log {

void writeInfo(std::string_view message);
void writeError(std::string_view message);

template <class... A> void info(A&&... args) { writeInfo(concat(std::forward<A>(args)...)); }
template <class... A> void error(A&&... args) { writeError(concat(std::forward<A>(args)...)); }

// Also write to this file (appending); an empty path stops file logging. Until a file is
// set, the latest lines (up to kEarlyLines) are held back and written to it first, so that what
// happened before the data folder was known (a corrupt store moved aside, a refusal) reaches it.
// False when the file cannot be opened (the lines stay on stderr only).
constexpr std::size_t kEarlyLines = 500;
bool setFile(const std::string& path);
// Keep stderr quiet (tests); messages still reach the file and any capture.
void setQuiet(bool quiet);

// Captures every message while alive (errors start with "error: "), for tests.
class Capture {
public:
    Capture();
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view needle) const;
    void push(std::string line) { lines_.push_back(std::move(line)); }
private:
    std::vector<std::string> lines_;
    Capture* previous_ = nullptr;
};

}  // namespace log
}  // namespace engine
