/*
 * Gathers one sample per frame in memory and turns the samples into a JSON summary when asked.
 * Each call of frame() appends the timings, and the draw counts while drawing is on, then
 * refreshes the object counts and CPU readings; fill() only reads what has gathered and sorts
 * copies, so it can be called at any point. Times are kept in seconds and scaled to milliseconds
 * in the summary. Negative start values mark readings not yet taken, and fill() leaves those out.
 */
#include "app/Stats.h"

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/render/RenderModule.h"

namespace app {
namespace {

constexpr long long kWarmFrames = 60;    // the CPU time per frame is counted from here on
constexpr long long kCountEvery = 30;    // objects and components are counted this often

double clockSeconds(clockid_t id) {
    timespec t{};
    clock_gettime(id, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);  // every thread of the process (a software renderer's too)
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Seconds since the process started, from its start time in /proc (in clock ticks since boot).
double secondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text;
    std::getline(stat, text);
    // The last ')' is taken, since the name itself may hold one too.
    const size_t close = text.rfind(')');  // the name may hold spaces
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    // The text after the name begins at field 3, so the count starts there; field 22 is the start
    // time.
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) return clockSeconds(CLOCK_BOOTTIME) - std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
    return -1;
}

template <class T>
nlohmann::ordered_json percentiles(std::vector<T> v, double scale) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    if (v.empty()) return out;
    std::sort(v.begin(), v.end());
    auto at = [&](double q) {
        // Nearest rank, no interpolation: with 10 values p90 gives floor(0.9 * 9 + 0.5) = 8, the
        // ninth smallest. In short runs the high percentiles fall together with the maximum.
        const size_t i = std::min(v.size() - 1, static_cast<size_t>(std::floor(q * static_cast<double>(v.size() - 1) + 0.5)));
        return std::round(static_cast<double>(v[i]) * scale * 1000) / 1000;
    };
    out["p50"] = at(0.5);
    out["p90"] = at(0.9);
    out["p99"] = at(0.99);
    out["max"] = at(1.0);
    return out;
}

}  // namespace

RunStats::RunStats() = default;

void RunStats::frame(engine::World& world, double frameSeconds, double presentSeconds, bool drawn) {
    ++frames_;
    const engine::World::FrameTimes& t = world.lastFrameTimes();
    frame_.push_back(static_cast<float>(frameSeconds));
    logic_.push_back(static_cast<float>(t.logic));
    physics_.push_back(static_cast<float>(t.physics));
    draw_.push_back(static_cast<float>(t.draw));
    present_.push_back(static_cast<float>(presentSeconds));
    // With no render module or drawing off nothing is appended, and the three draw entries come
    // out as empty objects.
    if (auto* render = world.findModule<engine::RenderModule>(); render && render->drawingEnabled()) {
        const engine::DrawList::Counts c = render->drawList().counts();
        commands_.push_back(static_cast<uint32_t>(c.commands));
        calls_.push_back(static_cast<uint32_t>(c.calls));
        vertices_.push_back(static_cast<uint32_t>(c.vertices));
    }
    // True on frames 1, 31, 61 and so on, so even a one-frame run has counts; a peak between two
    // samples is not seen.
    if (frames_ % kCountEvery == 1) {
        objects_ = world.objectCount();
        components_ = world.componentCount();
        mostObjects_ = std::max(mostObjects_, objects_);
        mostComponents_ = std::max(mostComponents_, components_);
    }
    if (drawn && firstDrawnMs_ < 0) {
        firstDrawnMs_ = secondsSinceStart() * 1e3;
        firstDrawnAt_ = clockSeconds(CLOCK_MONOTONIC);
    }
    // Read at the end of frame 60, so that frame's own cost is left out of the average.
    if (frames_ == kWarmFrames) {
        cpuAtWarm_ = cpuSeconds();
        framesAtWarm_ = frames_;
    }
    cpuAtEnd_ = cpuSeconds();
}

void RunStats::fill(nlohmann::ordered_json& report) const {
    nlohmann::ordered_json s;
    s["frames"] = frames_;
    s["frameMs"] = percentiles(frame_, 1e3);
    s["logicMs"] = percentiles(logic_, 1e3);
    s["physicsMs"] = percentiles(physics_, 1e3);
    s["drawMs"] = percentiles(draw_, 1e3);
    s["presentMs"] = percentiles(present_, 1e3);
    s["drawCommands"] = percentiles(commands_, 1);
    s["drawCalls"] = percentiles(calls_, 1);
    s["vertices"] = percentiles(vertices_, 1);
    s["objects"] = {{"last", objects_}, {"max", mostObjects_}};
    s["components"] = {{"last", components_}, {"max", mostComponents_}};
    if (firstDrawnMs_ >= 0) {
        s["firstDrawnFrameMs"] = std::round(firstDrawnMs_ * 10) / 10;
        s["firstDrawnFrameAt"] = firstDrawnAt_;  // CLOCK_MONOTONIC seconds, for a parent process to compare
    }
    // Needs at least 61 frames. 3 CPU seconds over 600 frames are 0.005 s each, written as 5 ms;
    // several busy threads can push it above the frame time.
    if (cpuAtWarm_ >= 0 && frames_ > framesAtWarm_)
        s["cpuMsPerFrame"] = std::round((cpuAtEnd_ - cpuAtWarm_) / static_cast<double>(frames_ - framesAtWarm_) * 1e6) / 1e3;
    report["stats"] = s;
}

}  // namespace app
