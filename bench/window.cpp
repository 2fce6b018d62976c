// The game in a window, as a player starts it: the executable run with --stats at 1280x720 on a
// shipped level (the first 12 s of its recorded ride), under the display in DISPLAY (Xvfb's
// software renderer on a machine without a screen: run this benchmark under xvfb-run).
//
// BM_WindowedFrameCpu/<level>: CPU time per frame of the whole process (every thread: the
// software renderer's too), once warm. Target: 8 ms. The reference is an empty frame in a window
// of the same size in this process (clear and show), the floor of any frame on this display.
//
// BM_FirstDrawnFrame: from starting the process to its first frame on the screen. Target: 200 ms.
// The reference is opening a window and showing a first empty frame in this process.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "bench/support/Levels.h"
#include "bench/support/Targets.h"
#include "engine/core/Content.h"

namespace {

double monotonicSeconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// Runs the game with these arguments and returns its stats (empty when it failed); `started`
// is when the process was started, on the monotonic clock.
nlohmann::json runGame(const std::vector<std::string>& args, double& started) {
    int out[2];
    if (pipe(out) != 0) return {};
    started = monotonicSeconds();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        std::vector<char*> argv;
        static std::string exe = MOTOFLIP_EXECUTABLE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    close(out[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    // The stats are the one line that starts with {"stats".
    for (size_t at = text.find("{\"stats\""); at != std::string::npos;) {
        const size_t end = text.find('\n', at);
        nlohmann::json line = nlohmann::json::parse(text.substr(at, end == std::string::npos ? end : end - at), nullptr, false);
        if (!line.is_discarded()) return line["stats"];
        break;
    }
    return {};
}

struct EmptyWindow {
    double cpuPerFrame = 0;  // seconds
    double firstFrame = 0;   // seconds from asking for the window to the first frame shown
};

EmptyWindow emptyWindow(int frames) {
    EmptyWindow e;
    const double start = monotonicSeconds();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return e;
    SDL_Window* w = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (r) {
        SDL_SetRenderDrawColor(r, 30, 40, 60, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        e.firstFrame = monotonicSeconds() - start;
        const double cpu = cpuSeconds();
        for (int i = 0; i < frames; ++i) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {}
            SDL_RenderClear(r);
            SDL_RenderPresent(r);
        }
        e.cpuPerFrame = (cpuSeconds() - cpu) / frames;
        SDL_DestroyRenderer(r);
    }
    if (w) SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return e;
}

bool haveDisplay(benchmark::State& state) {
    if (std::getenv("DISPLAY")) return true;
    state.SkipWithError("no display: run it under xvfb-run -a -s \"-screen 0 1920x1080x24\"");
    return false;
}

std::vector<std::string> gameArgs(const bench::TempFolder& folder, int level, double seconds, const std::string& script) {
    return {"--window", "1280x720", "--level", std::to_string(level), "--pref", "map_load_oder=str:" + bench::levelOrder(),
            "--script", script, "--max-seconds", std::to_string(seconds), "--data-dir", folder.path() + "/data", "--stats"};
}

void BM_WindowedFrameCpu(benchmark::State& state, int level, const std::string& name) {
    if (!haveDisplay(state)) return;
    for (auto _ : state) {
        bench::TempFolder folder;
        // The level's recorded ride, or gas held when it has none.
        std::string script = bench::rideOf(name);
        if (script.empty()) script = folder.writeText("gas.txt", "0 down gas\n");
        double started = 0;
        const nlohmann::json stats = runGame(gameArgs(folder, level, 12, script), started);
        if (!stats.contains("cpuMsPerFrame")) {
            state.SkipWithError("the game did not run in a window (see its log)");
            return;
        }
        const EmptyWindow empty = emptyWindow(300);
        state.counters["fps"] = stats["frames"].get<double>() / 12;
        state.counters["draw_calls"] = stats["drawCalls"]["p50"].get<double>();
        bench::addSample(state, {"window CPU/frame " + name, "ms", 8.0, bench::Target::Kind::Absolute},
                         stats["cpuMsPerFrame"].get<double>(), empty.cpuPerFrame * 1e3);
    }
}

void BM_FirstDrawnFrame(benchmark::State& state) {
    if (!haveDisplay(state)) return;
    for (auto _ : state) {
        bench::TempFolder folder;
        const std::string script = folder.writeText("still.txt", "");
        double started = 0;
        const nlohmann::json stats = runGame(gameArgs(folder, 1, 0.5, script), started);
        if (!stats.contains("firstDrawnFrameAt")) {
            state.SkipWithError("the game did not run in a window (see its log)");
            return;
        }
        const double first = stats["firstDrawnFrameAt"].get<double>() - started;
        const EmptyWindow empty = emptyWindow(1);
        bench::addSample(state, {"first drawn frame", "ms", 200.0, bench::Target::Kind::Absolute}, first * 1e3,
                         empty.firstFrame * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> levels = bench::shippedLevels();
    for (size_t i = 0; i < levels.size(); ++i)
        benchmark::RegisterBenchmark(("BM_WindowedFrameCpu/" + levels[i]).c_str(), BM_WindowedFrameCpu,
                                     static_cast<int>(i + 1), levels[i])
            ->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_FirstDrawnFrame", BM_FirstDrawnFrame)->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);
    return bench::runAndReport(argc, argv);
}
