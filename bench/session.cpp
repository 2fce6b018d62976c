// The cost of a headless frame of riding, and of a restart or revive: the whole gameplay scene (interface, level A01, bike) torn
// down and built again, up to the bike standing at its spawn point. Headless, with the shipped
// content and a fresh save store.
#include "game/GameTypes.h"
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/support/Targets.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiModule.h"
#include "game/GameSetup.h"
#include "game/save/Data.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Game {
    std::string dir;
    std::unique_ptr<engine::Preferences> store;
    std::unique_ptr<engine::World> world;

    Game() {
        engine::log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        store = engine::Preferences::open(dir);
        if (!store) std::abort();
        world = std::make_unique<engine::World>();
        engine::AudioModule::useSilent(true);
        world->module<engine::AudioModule>();
        world->module<engine::RenderModule>().setDrawingEnabled(false);
        world->module<engine::UiModule>().setWindowSize(1920, 1080);
        game::installGame(*world, store.get(), {});
        game::Data::Map_load_oder("A01_A02_A03");
        game::Data::levelSelected(1);
        world->loadSceneNow(0);
        for (int i = 0; i < 600 && !game::LevelController::instance; ++i) world->frame(kFrame);
        for (int i = 0; i < 3; ++i) world->frame(kFrame);
    }
    ~Game() {
        world.reset();
        game::Data::setStore(nullptr);
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// One restart: the press, the frame that ends with the scene load, the frame that starts the
// level and spawns the bike.
void BM_GameplaySceneRestart(benchmark::State& state) {
    Game game;
    if (!game::GameController::instance || !game::LevelController::instance) {
        state.SkipWithError("the gameplay scene did not start (content missing?)");
        return;
    }
    for (auto _ : state) {
        game::GameController::instance->ActionAfterRestart();
        game.world->frame(kFrame);
        game.world->frame(kFrame);
    }
    if (!game::LevelController::instance) state.SkipWithError("the level was not rebuilt");
}
BENCHMARK(BM_GameplaySceneRestart)->Unit(benchmark::kMillisecond);

// One headless frame (logic and physics, no drawing) of level A01 with gas held: the ride is
// started again from the spawn point every 12 s of game time, outside the measured frames.
void BM_HeadlessFrameOfA01WithGasHeld(benchmark::State& state) {
    Game game;
    auto& ui = game.world->module<engine::UiModule>();
    if (!game::GameController::instance || !ui.pressByName("gas")) {
        state.SkipWithError("the gameplay scene did not start (content missing?)");
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        game.world->frame(kFrame);
        if (++frames == 12 * 60) {
            state.PauseTiming();
            ui.releaseByName("gas");
            game::GameController::instance->ActionAfterRestart();
            for (int i = 0; i < 2; ++i) game.world->frame(kFrame);
            ui.pressByName("gas");
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_HeadlessFrameOfA01WithGasHeld)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    return bench::runPlain(argc, argv);
}
