// Memory over a long session, and heap allocations while riding.
//
// BM_RestartsKeepMemoryFlat/<level>: resident memory after 60 restarts and after 600 (with a
// moment of riding before each), headless as the runner plays; target: within 1 MB. The
// reference shown is the memory after 60.
//
// BM_AllocationsWhileRiding/<level>: heap allocations once the level runs, on every level of
// the shipped play order, each ridden by its proof script (tests/levels) to the finish (gas held
// for 20 s on a level without one): counted per fixed physics step (with its contact callbacks)
// and per whole frame (its steps included); target: none. The first two seconds are left out
// (effects start, caches fill), and so is the frame that ends the ride. With
// MOTOFLIP_BENCH_ALLOC_TRACE=N the first N allocations counted in the frames are printed with
// their call stacks (with MOTOFLIP_BENCH_ALLOC_TRACE_PHYSICS as well: of the physics step only).
#include <benchmark/benchmark.h>

#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "bench/support/Levels.h"
#include "bench/support/Targets.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/GameTypes.h"
#include "game/save/Data.h"

namespace {

// Counting is on while `counting` is; only the main thread's allocations are counted.
thread_local bool counting = false;
thread_local bool tracing = false;
thread_local long counted = 0;
long traceLeft = 0;

// A frame's traced call stacks wait here until the frame is known to count (the one that ends
// the ride does not): printed by printTraces, dropped by dropTraces.
constexpr int kTraceDepth = 24, kTracesHeld = 512;
struct HeldTrace {
    void* frames[kTraceDepth];
    int depth;
};
HeldTrace held[kTracesHeld];
int heldCount = 0;

void noteAllocation() {
    if (!counting) return;
    ++counted;
    if (traceLeft > 0 && !tracing && heldCount < kTracesHeld) {
        tracing = true;  // backtrace itself may allocate
        --traceLeft;
        HeldTrace& t = held[heldCount++];
        t.depth = backtrace(t.frames, kTraceDepth);
        tracing = false;
    }
}

void printTraces() {
    const bool was = tracing;
    tracing = true;
    for (int i = 0; i < heldCount; ++i) {
        std::fprintf(stderr, "allocation in a frame:\n");
        backtrace_symbols_fd(held[i].frames, held[i].depth, 2);
    }
    heldCount = 0;
    tracing = was;
}

void dropTraces() {
    traceLeft += heldCount;
    heldCount = 0;
}

}  // namespace

// The replaceable global forms (aligned forms are left to the library). GCC sees malloc and free
// meet in one file and warns of a mismatch that is not there.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    noteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    noteAllocation();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr int kRideFrames = 60;

double residentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return 0;
}

void rideAndRestart(bench::HeadlessGame& game) {
    game.pressGas();
    for (int f = 0; f < kRideFrames && !game.bikeDead() && !game.finished(); ++f) game.frame();
    game.releaseGas();
    game.restart();
}

void BM_RestartsKeepMemoryFlat(benchmark::State& state, const std::string& level) {
    for (auto _ : state) {
        // As the headless runner plays: no draw list is ever built.
        bench::GameConfig config = bench::GameConfig::shipped(level);
        config.buildDrawList = false;
        bench::HeadlessGame game(config);
        if (!game.waitForBike()) {
            state.SkipWithError("the gameplay scene did not start");
            return;
        }
        for (int i = 0; i < 60; ++i) rideAndRestart(game);
        const double after60 = residentMegabytes();
        for (int i = 60; i < 600; ++i) rideAndRestart(game);
        const double after600 = residentMegabytes();
        state.counters["rss_after_60_MB"] = after60;
        state.counters["rss_after_600_MB"] = after600;
        bench::addSample(state, {"RSS growth " + level + " (60->600 restarts)", "MB", 1.0, bench::Target::Kind::Absolute},
                         after600 - after60, after60);
    }
}

// Counts the physics step on its own (one system before the physics world, one after); the
// frame's count goes on through it.
bool tracePhysicsOnly = false;
struct CountFrom : engine::System {
    long steps = 0;
    bool wasCounting = false;
    long countedBefore = 0;
    void physicsStep(float) override {
        ++steps;
        wasCounting = counting;
        countedBefore = counted;
        counting = true;
        tracing = false;
    }
};
struct CountTo : engine::System {
    CountFrom* from = nullptr;
    long* into = nullptr;
    void physicsStep(float) override {
        *into += counted - from->countedBefore;
        counting = from->wasCounting;
        if (tracePhysicsOnly) tracing = true;  // not traced outside the step
    }
};

std::vector<std::string> levelsRidden;

// A ride's frames after the warm-up, at most: the longest proof ride takes under 80 s.
constexpr int kMaxRideFrames = 150 * 60;

void BM_AllocationsWhileRiding(benchmark::State& state, const std::string& level) {
    if (std::find(levelsRidden.begin(), levelsRidden.end(), level) == levelsRidden.end())
        levelsRidden.push_back(level);
    for (auto _ : state) {
        const bench::GameConfig config = bench::GameConfig::riding(level);
        bench::HeadlessGame game(config);
        // The counting systems go around the physics world, which exists once a level is built.
        CountFrom from;
        game.world().addSystem(&from);
        // Taken out and put back after `from`; still told of moved transforms, as before.
        auto& physics = game.world().module<engine::PhysicsWorld>();
        game.world().removeSystem(&physics);
        game.world().addSystem(&physics);
        game.world().addMoveWatcher(&physics);
        CountTo to;
        long inPhysics = 0;
        to.into = &inPhysics;
        to.from = &from;
        game.world().addSystem(&to);
        if (!game.waitForBike()) {
            state.SkipWithError("the gameplay scene did not start");
            return;
        }
        if (config.rideFile.empty()) game.pressGas();
        for (int f = 0; f < 120; ++f) game.frame();  // the level runs: effects started, caches warm
        inPhysics = 0;
        from.steps = 0;
        long inFrames = 0;
        int frames = 0;
        if (const char* trace = std::getenv("MOTOFLIP_BENCH_ALLOC_TRACE")) {
            traceLeft = std::atol(trace);
            std::fprintf(stderr, "tracing a ride of %s:\n", level.c_str());
        }
        tracePhysicsOnly = std::getenv("MOTOFLIP_BENCH_ALLOC_TRACE_PHYSICS") != nullptr;
        tracing = tracePhysicsOnly;
        // Riding on: the frame that ends the ride (the finish, a crash) is an event of its own
        // (a sound, a report, saved records) and is left out, with its physics step.
        const int maxFrames = config.rideFile.empty() ? 1200 : kMaxRideFrames;
        bool reachedEnd = config.rideFile.empty();
        long steps = 0;
        for (; frames < maxFrames; ++frames) {
            const long physicsBefore = inPhysics;
            const long stepsBefore = from.steps;
            counted = 0;
            counting = true;
            if (tracePhysicsOnly) tracing = true;
            game.frame();
            counting = false;
            if (game.bikeDead() || game.finished()) {
                dropTraces();
                inPhysics = physicsBefore;
                steps = stepsBefore;
                reachedEnd = game.finished();
                break;
            }
            steps = from.steps;
            inFrames += counted;
            printTraces();
        }
        heldCount = 0;
        traceLeft = 0;
        counted = 0;
        game.world().removeSystem(&from);
        game.world().removeSystem(&to);
        const double perFrame = frames ? static_cast<double>(inFrames) / frames : 0;
        const double perStep = steps ? static_cast<double>(inPhysics) / steps : 0;
        state.counters["frames"] = frames;
        state.counters["steps"] = steps;
        state.counters["allocations_frames"] = inFrames;
        state.counters["allocations_steps"] = inPhysics;
        if (!reachedEnd) {
            state.SkipWithError(game.bikeDead() ? "the bike died on its proof ride" : "the proof ride did not finish");
            return;
        }
        bench::addSample(state, {"allocations/physics step " + level, "n", 0, bench::Target::Kind::Absolute},
                         perStep, 0);
        bench::addSample(state, {"allocations/frame " + level, "n", 0, bench::Target::Kind::Absolute}, perFrame, 0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    for (const std::string& level : bench::shippedLevels())
        benchmark::RegisterBenchmark(("BM_AllocationsWhileRiding/" + level).c_str(), BM_AllocationsWhileRiding, level)
            ->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
    for (const std::string& level : {std::string("A01"), std::string("A05")})
        benchmark::RegisterBenchmark(("BM_RestartsKeepMemoryFlat/" + level).c_str(), BM_RestartsKeepMemoryFlat, level)
            ->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
    const int status = bench::runAndReport(argc, argv);
    if (!levelsRidden.empty()) {
        std::printf("\nallocations/... rows: %zu level(s) of the shipped play order, each its proof ride to the finish:",
                    levelsRidden.size());
        for (const std::string& level : levelsRidden) std::printf(" %s", level.c_str());
        std::printf("\n");
    }
    return status;
}
