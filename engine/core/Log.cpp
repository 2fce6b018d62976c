/*
 * Each message becomes one line for stderr, for the open file or else a bounded queue, and for the
 * newest capture. Writing holds one mutex throughout, so lines from several threads do not mix.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <deque>
#include <fstream>
#include <mutex>

namespace engine::log {
namespace {
std::mutex gMutex;
std::ofstream gFile;
bool gQuiet = false;
Capture* gCapture = nullptr;
std::deque<std::string> gEarly;  // while no file is open

void write(std::string_view prefix, std::string_view message) {
    std::lock_guard lock(gMutex);
    std::string line = std::string(prefix) + std::string(message);
    if (!gQuiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (gFile.is_open()) {
        gFile << line << '\n' << std::flush;
    } else {
        if (gEarly.size() == kEarlyLines) gEarly.pop_front();
        gEarly.push_back(line);
    }
    // Must stay last, because the line is moved from here.
    if (gCapture) gCapture->push(std::move(line));
}
}  // namespace

void writeInfo(std::string_view message) { write("", message); }
void writeError(std::string_view message) { write("error: ", message); }

bool setFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    if (gFile.is_open()) gFile.close();
    std::deque<std::string> early;
    early.swap(gEarly);  // what came before belongs to no file
    if (path.empty()) return true;
    gFile.open(path, std::ios::app);
    // The held lines have already left the queue, so a later call that succeeds will not write
    // them.
    if (!gFile.is_open()) return false;
    for (const std::string& line : early) gFile << line << '\n';
    gFile << std::flush;
    return true;
}

void setQuiet(bool quiet) { gQuiet = quiet; }

// Captures stack: only the newest receives lines, and its destructor hands back to the one before,
// so they must end in reverse order of creation.
Capture::Capture() {
    std::lock_guard lock(gMutex);
    previous_ = gCapture;
    gCapture = this;
}
Capture::~Capture() {
    std::lock_guard lock(gMutex);
    gCapture = previous_;
}
bool Capture::contains(std::string_view needle) const {
    for (const auto& l : lines_)
        if (l.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine::log
