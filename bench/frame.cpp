// What a frame costs while riding, against what it would cost with nothing but Box2D.
//
// BM_FrameAgainstRawBox2D/<level>: the recorded ride (the script that proves the level, played
// as the runner plays it) of every shipped level in the play order, headless, from the bike's
// first frame to the finish, each frame with its logic, physics and draw-list build, against a
// plain Box2D world built from the same level file and bike template, stepped at the same rate in
// the same loop (its bike kept at the spot the game's bike rides). Target: at most 3x, frame for
// frame (medians; the means are shown too). The counter `finished` says the ride reached the
// finish as its proof does.
//
// BM_LongLevelAtTheSameSpot/<level>: the first 15 s of the same ride on the level and on a level
// ten times as long (its copies laid end to end), frame for frame. Target: at most 1.2x. The
// raw Box2D worlds of both are stepped alongside, and their ratio shown (box2d_ratio). Content
// that never sleeps (tweened props, kinematic movers) is simulated in every copy, so where Box2D
// itself grows the whole frame does too: the game's own share (each frame less the time inside
// its Box2D step) is held to the same 1.2x in a row of its own ("... x10 vs x1, game's own").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/support/HeadlessGame.h"
#include "bench/support/Levels.h"
#include "bench/support/RawWorld.h"
#include "bench/support/Targets.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderModule.h"
#include "game/GameTypes.h"

namespace {

using bench::Clock;

constexpr int kMaxRideFrames = 90 * 60;
constexpr int kSameSpotFrames = 15 * 60;
constexpr int kCopies = 10;

// Seconds per frame of a ride of at most `frames` frames (it ends at the finish or a crash): the
// median frame, which a busy machine's preemptions do not move, and the mean. With a raw world,
// that world is stepped after each game frame and timed on its own.
struct Ride {
    double game = 0, raw = 0;          // medians
    double gameMean = 0, rawMean = 0;
    double own = 0, box2d = 0;         // medians: the game less its Box2D step, and that step
    int frames = 0;
    bool finished = false;
};

double median(std::vector<double>& v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

Ride ride(bench::HeadlessGame& game, bench::RawWorld* raw, int frames) {
    Ride r;
    std::vector<double> gameTimes, rawTimes, ownTimes, box2dTimes;
    gameTimes.reserve(static_cast<size_t>(frames));
    rawTimes.reserve(static_cast<size_t>(frames));
    ownTimes.reserve(static_cast<size_t>(frames));
    box2dTimes.reserve(static_cast<size_t>(frames));
    const engine::PhysicsWorld& physics = game.world().module<engine::PhysicsWorld>();
    for (int i = 0; i < frames && !game.finished() && !game.bikeDead(); ++i) {
        const double box2dBefore = physics.box2dSeconds();
        const Clock::time_point start = Clock::now();
        game.frame();
        const Clock::time_point middle = Clock::now();
        const double box2d = physics.box2dSeconds() - box2dBefore;
        if (raw) raw->frame(bench::HeadlessGame::kFrame);
        const Clock::time_point end = Clock::now();
        double x, y;
        float angle, vx, vy;
        if (raw && game.bikePose(x, y, angle, vx, vy)) raw->follow(x, y, angle, vx, vy);
        gameTimes.push_back(std::chrono::duration<double>(middle - start).count());
        rawTimes.push_back(std::chrono::duration<double>(end - middle).count());
        ownTimes.push_back(gameTimes.back() - box2d);
        box2dTimes.push_back(box2d);
        r.gameMean += gameTimes.back();
        r.rawMean += rawTimes.back();
        ++r.frames;
    }
    if (r.frames) {
        r.gameMean /= r.frames;
        r.rawMean /= r.frames;
    }
    r.game = median(gameTimes);
    r.raw = median(rawTimes);
    r.own = median(ownTimes);
    r.box2d = median(box2dTimes);
    r.finished = game.finished();
    return r;
}

void BM_FrameAgainstRawBox2D(benchmark::State& state, const std::string& level) {
    const nlohmann::json file = bench::loadContent("Level/" + level);
    const nlohmann::json bike = bench::loadContent("Bike/Bike0");
    double spawnX = 0, spawnY = 0;
    bench::spawnOf(file, spawnX, spawnY);
    const bench::GameConfig config = bench::GameConfig::riding(level);
    if (config.rideFile.empty()) {
        state.SkipWithError(("no recorded ride for " + level).c_str());
        return;
    }
    for (auto _ : state) {
        bench::HeadlessGame game(config);
        if (!game.waitForBike()) {
            state.SkipWithError("the gameplay scene did not start");
            return;
        }
        bench::RawWorld raw(file, bike, spawnX, spawnY);
        const Ride r = ride(game, &raw, kMaxRideFrames);
        state.SetIterationTime(r.gameMean * r.frames);
        state.counters["frames"] = r.frames;
        state.counters["finished"] = r.finished;
        state.counters["mean_us"] = r.gameMean * 1e6;
        state.counters["reference_mean_us"] = r.rawMean * 1e6;
        auto& list = game.world().module<engine::RenderModule>().drawList();
        state.counters["commands"] = static_cast<double>(list.commands().size());
        state.counters["vertices"] = static_cast<double>(list.vertices().size());
        bench::addSample(state, {"frame " + level + " vs Box2D", "us", 3.0}, r.game * 1e6, r.raw * 1e6);
    }
}

void BM_LongLevelAtTheSameSpot(benchmark::State& state, const std::string& level) {
    const bench::TempFolder folder;
    const nlohmann::json file = bench::loadContent("Level/" + level);
    const nlohmann::json longLevel = bench::repeatLevel(file, kCopies);
    const std::string longFile = folder.write(level + "x10.json", longLevel);
    const nlohmann::json bike = bench::loadContent("Bike/Bike0");
    double spawnX = 0, spawnY = 0;
    bench::spawnOf(file, spawnX, spawnY);
    const bench::GameConfig shipped = bench::GameConfig::riding(level);
    if (shipped.rideFile.empty()) {
        state.SkipWithError(("no recorded ride for " + level).c_str());
        return;
    }
    for (auto _ : state) {
        Ride once, tenTimes;
        {
            bench::HeadlessGame game(shipped);
            if (!game.waitForBike()) {
                state.SkipWithError("the gameplay scene did not start");
                return;
            }
            bench::RawWorld raw(file, bike, spawnX, spawnY);
            once = ride(game, &raw, kSameSpotFrames);
        }
        {
            bench::GameConfig config = shipped;
            config.levelFile = longFile;
            bench::HeadlessGame game(config);
            if (!game.waitForBike()) {
                state.SkipWithError("the longer level did not start");
                return;
            }
            bench::RawWorld raw(longLevel, bike, spawnX, spawnY);
            tenTimes = ride(game, &raw, once.frames);
        }
        state.SetIterationTime(tenTimes.gameMean * tenTimes.frames);
        state.counters["mean_us"] = tenTimes.gameMean * 1e6;
        state.counters["reference_mean_us"] = once.gameMean * 1e6;
        state.counters["frames"] = tenTimes.frames;
        // What Box2D alone does with the longer level at the same spot: bodies that never sleep
        // (content that asks for it) cost it as much in every copy.
        state.counters["box2d_x1_us"] = once.raw * 1e6;
        state.counters["box2d_x10_us"] = tenTimes.raw * 1e6;
        state.counters["box2d_ratio"] = once.raw > 0 ? tenTimes.raw / once.raw : 0;
        // The game's own Box2D step, and the frame without it.
        state.counters["game_box2d_x1_us"] = once.box2d * 1e6;
        state.counters["game_box2d_x10_us"] = tenTimes.box2d * 1e6;
        state.counters["game_box2d_ratio"] = once.box2d > 0 ? tenTimes.box2d / once.box2d : 0;
        state.counters["own_x1_us"] = once.own * 1e6;
        state.counters["own_x10_us"] = tenTimes.own * 1e6;
        state.counters["own_ratio"] = once.own > 0 ? tenTimes.own / once.own : 0;
        bench::addSample(state, {"frame " + level + " x10 vs x1", "us", 1.2}, tenTimes.game * 1e6, once.game * 1e6);
        bench::addSample({"frame " + level + " x10 vs x1, game's own", "us", 1.2}, tenTimes.own * 1e6, once.own * 1e6);
    }
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    for (const std::string& level : bench::shippedLevels()) {
        benchmark::RegisterBenchmark(("BM_FrameAgainstRawBox2D/" + level).c_str(), BM_FrameAgainstRawBox2D, level)
            ->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    for (const std::string& level : bench::shippedLevels()) {
        benchmark::RegisterBenchmark(("BM_LongLevelAtTheSameSpot/" + level).c_str(), BM_LongLevelAtTheSameSpot, level)
            ->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    return bench::runAndReport(argc, argv);
}
