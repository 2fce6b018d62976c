#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace engine::log {
namespace {
std::mutex gMutex;
std::ofstream gFile;
bool gQuiet = false;
Capture* gCapture = nullptr;

void write(std::string_view prefix, std::string_view message) {
    std::lock_guard lock(gMutex);
    std::string line = std::string(prefix) + std::string(message);
    if (!gQuiet) std::fprintf(stderr, "%s\n", line.c_str());
    if (gFile.is_open()) gFile << line << '\n' << std::flush;
    if (gCapture) gCapture->push(line);
}
}  // namespace

void writeInfo(std::string_view message) { write("", message); }
void writeError(std::string_view message) { write("error: ", message); }

void setFile(const std::string& path) {
    std::lock_guard lock(gMutex);
    if (gFile.is_open()) gFile.close();
    if (!path.empty()) gFile.open(path, std::ios::app);
}

void setQuiet(bool quiet) { gQuiet = quiet; }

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
