// What a restart and a revive cost: from the click on the button to the end of the first frame
// that has the new bike (the whole gameplay scene torn down and built again), headless with the
// draw list built, on every shipped level and on a level ten times as long. The reference is
// building the same world in plain Box2D (every body, collider and joint of the level file and the
// bike) and stepping it once. Targets: 5 ms each, 25 ms for the long level.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/support/HeadlessGame.h"
#include "bench/support/Levels.h"
#include "bench/support/RawWorld.h"
#include "bench/support/Targets.h"
#include "game/GameTypes.h"
#include "game/save/Data.h"

namespace {

using bench::Clock;

constexpr int kTimes = 20;       // restarts (or revives) measured per run
constexpr int kRideFrames = 90;  // a moment of riding before each, so that there is something to tear down
constexpr int kCopies = 10;

// Seconds to build the raw world of the level and step it once, the mean of kTimes builds.
double rawBuild(const nlohmann::json& level, const nlohmann::json& bike) {
    double x = 0, y = 0;
    bench::spawnOf(level, x, y);
    double total = 0;
    for (int i = 0; i < kTimes; ++i) {
        const Clock::time_point start = Clock::now();
        bench::RawWorld raw(level, bike, x, y);
        raw.step();
        total += bench::secondsSince(start);
    }
    return total / kTimes;
}

enum class Way { Restart, Revive };

// The mean of kTimes, or a negative number when the bike did not come back.
double timeComebacks(bench::HeadlessGame& game, Way way) {
    double total = 0;
    for (int i = 0; i < kTimes; ++i) {
        game.pressGas();
        for (int f = 0; f < kRideFrames && !game.bikeDead() && !game.finished(); ++f) game.frame();
        game.releaseGas();
        game::Data::countRevive(0);  // every revive is a free one
        const double t = way == Way::Restart ? game.restart() : game.revive();
        if (t < 0) return -1;
        total += t;
    }
    return total / kTimes;
}

void BM_Comeback(benchmark::State& state, const std::string& level, Way way) {
    const nlohmann::json file = bench::loadContent("Level/" + level);
    const nlohmann::json bike = bench::loadContent("Bike/Bike0");
    const char* what = way == Way::Restart ? "restart " : "revive ";
    for (auto _ : state) {
        bench::HeadlessGame game(bench::GameConfig::shipped(level));
        if (!game.waitForBike()) {
            state.SkipWithError("the gameplay scene did not start");
            return;
        }
        const double took = timeComebacks(game, way);
        if (took < 0) {
            state.SkipWithError("the bike did not come back");
            return;
        }
        const double reference = rawBuild(file, bike);
        state.SetIterationTime(took);
        bench::addSample(state, {what + level, "ms", 5.0, bench::Target::Kind::Absolute}, took * 1e3, reference * 1e3);
    }
}

void BM_RestartOfALongLevel(benchmark::State& state, const std::string& level) {
    const nlohmann::json file = bench::repeatLevel(bench::loadContent("Level/" + level), kCopies);
    const nlohmann::json bike = bench::loadContent("Bike/Bike0");
    const bench::TempFolder folder;
    const std::string path = folder.write(level + "x10.json", file);
    for (auto _ : state) {
        bench::GameConfig config;
        config.levelFile = path;
        bench::HeadlessGame game(config);
        if (!game.waitForBike()) {
            state.SkipWithError("the longer level did not start");
            return;
        }
        const double took = timeComebacks(game, Way::Restart);
        if (took < 0) {
            state.SkipWithError("the bike did not come back");
            return;
        }
        const double reference = rawBuild(file, bike);
        state.SetIterationTime(took);
        bench::addSample(state, {"restart " + level + " x10", "ms", 25.0, bench::Target::Kind::Absolute}, took * 1e3,
                         reference * 1e3);
    }
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    for (const std::string& level : bench::shippedLevels()) {
        benchmark::RegisterBenchmark(("BM_Restart/" + level).c_str(), BM_Comeback, level, Way::Restart)
            ->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Revive/" + level).c_str(), BM_Comeback, level, Way::Revive)
            ->Iterations(1)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
    }
    for (const std::string& level : bench::shippedLevels())
        benchmark::RegisterBenchmark(("BM_RestartOfALongLevel/" + level).c_str(), BM_RestartOfALongLevel, level)
            ->Iterations(1)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
    return bench::runAndReport(argc, argv);
}
