// What the guns, explosives, movers and relays cost. Each pair measures an object's case against
// its reference in the same run:
//   - the frame in which a touched crate sets off a chain of 50 crates (51 blasts: sounds, shakes,
//     effects spawned from the shipped prefab), against the same frame with nothing going off,
//     and against the 60 Hz frame budget (the counter budget_share: 1 is the whole budget);
//   - a headless frame of the test level that holds every one of these objects, and of the one
//     that holds every platform, vehicle, pad, press, pendulum, saw and wind zone, ridden on gas,
//     against the same frame of the shipped level A01.
#include "game/GameTypes.h"
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/Targets.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/CameraNoise.h"
#include "engine/render/FollowCamera.h"
#include "engine/render/RenderModule.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiModule.h"
#include "game/GameSetup.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/TNT.h"
#include "game/levelobjects/TNTsGun.h"
#include "game/save/Data.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/MusicBackground.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetSeconds = 1.0 / 60.0;
constexpr int kChain = 50;

// The music player and a level controller's camera, a touch crate and 50 crates beside it, all
// with the shipped explosion.
struct CrateYard {
    std::unique_ptr<engine::World> world;
    game::TNTsGun* touch = nullptr;
    std::vector<game::TNT*> crates;
    engine::Collider* body = nullptr;

    CrateYard() {
        engine::log::setQuiet(true);
        engine::AudioModule::useSilent(true);
        world = std::make_unique<engine::World>();
        world->module<engine::RenderModule>().setDrawingEnabled(false);
        engine::Object* music = world->createObject("MusicBackground");
        for (const char* name : {"musicSound", "otherSound", "bikeSound", "bikeSoundPlus", "finishSound"})
            world->createObject(name, music)->addComponent<engine::AudioSource>()->playOnAwake = false;
        music->addComponent<game::MusicBackground>();
        engine::Object* level = world->createObject("Level");
        auto* camera = level->addComponent<engine::FollowCamera>();
        auto* controller = level->addComponent<game::LevelController>();
        controller->setEnabled(false);
        controller->cammeraAuto = camera;
        controller->virtualCameraNoise = camera->noise();

        engine::Object* t = world->createObject("Touch");
        t->addComponent<engine::BoxCollider>()->setTrigger(true);
        t->addComponent<engine::ShapeRenderer>();
        touch = t->addComponent<game::TNTsGun>();
        touch->boom = engine::PrefabRef{"Fx/TNTBoom"};
        for (int i = 0; i < kChain; ++i) {
            engine::Object* c = world->createObject("Crate");
            c->transform().setPosition(engine::Vec2{2.0f + 1.1f * static_cast<float>(i % 10), 1.1f * static_cast<float>(i / 10)});
            c->addComponent<engine::BoxCollider>();
            c->addComponent<engine::ShapeRenderer>();
            auto* crate = c->addComponent<game::TNT>();
            crate->boom = engine::PrefabRef{"Fx/TNTBoom"};
            crates.push_back(crate);
            touch->listTNT.push_back(crate);
        }
        engine::Object* shell = world->createObject("Shell");
        shell->tag = "shell";
        shell->transform().setPosition(engine::Vec2{-50, -50});
        body = shell->addComponent<engine::BoxCollider>();
        body->setTrigger(true);
        for (int i = 0; i < 3; ++i) world->frame(kFrame);
    }
    // Everything armed again and the effects of the last chain gone.
    void rearm() {
        touch->isTouch = false;
        game::explosion::rearm(touch->object());
        for (game::TNT* c : crates) c->notHide();
        for (engine::Object* o : world->roots())
            if (o->name == "TNTBoom") world->destroy(o);
        world->frame(kFrame);
        world->frame(kFrame);
    }
};

void chainFrame(benchmark::State& state, bool goOff) {
    CrateYard yard;
    double timed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        yard.rearm();
        state.ResumeTiming();
        const auto from = std::chrono::steady_clock::now();
        if (goOff) yard.touch->onTriggerEnter(*yard.body);
        yard.world->frame(kFrame);
        timed += std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
    }
    for (game::TNT* c : yard.crates)
        if (goOff && c->object().layer() != game::explosion::kSpentLayer) state.SkipWithError("a crate did not go off");
    const double mean = timed / static_cast<double>(state.iterations());
    state.counters["budget_share"] = mean / kBudgetSeconds;
}

void BM_FrameInWhich50CratesGoOff(benchmark::State& state) { chainFrame(state, true); }
void BM_FrameOfTheSameCratesAtRest(benchmark::State& state) { chainFrame(state, false); }
BENCHMARK(BM_FrameInWhich50CratesGoOff)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameOfTheSameCratesAtRest)->Unit(benchmark::kMicrosecond);

// The whole game headless on a fresh save store, riding a level on gas.
struct Ride {
    std::string dir;
    std::unique_ptr<engine::Preferences> store;
    std::unique_ptr<engine::World> world;

    explicit Ride(const std::string& levelFile) {
        engine::log::setQuiet(true);
        std::string pattern = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        dir = pattern;
        store = engine::Preferences::open(dir);
        if (!store) std::abort();
        engine::AudioModule::useSilent(true);
        world = std::make_unique<engine::World>();
        world->module<engine::RenderModule>().setDrawingEnabled(false);
        world->module<engine::UiModule>().setWindowSize(1920, 1080);
        game::LaunchOptions options;
        options.levelFile = levelFile;
        game::installGame(*world, store.get(), options);
        game::Data::Map_load_oder("A01_A02_A03");
        game::Data::levelSelected(1);
        world->loadSceneNow(0);
        for (int i = 0; i < 600 && !game::LevelController::instance; ++i) world->frame(kFrame);
        for (int i = 0; i < 3; ++i) world->frame(kFrame);
    }
    ~Ride() {
        world.reset();
        game::uninstallGame();
        game::Data::setStore(nullptr);
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

// Frames of riding on gas; the ride starts again every `lap` seconds, outside the measured frames.
void rideFrames(benchmark::State& state, const std::string& levelFile, const std::string& levelName, float lap) {
    Ride ride(levelFile);
    auto& ui = ride.world->module<engine::UiModule>();
    game::LevelController* level = game::LevelController::instance.get();
    if (!game::GameController::instance || !level || level->nameLV != levelName || !ui.pressByName("gas")) {
        state.SkipWithError(("the gameplay scene did not start with level " + levelName).c_str());
        return;
    }
    int frames = 0;
    for (auto _ : state) {
        ride.world->frame(kFrame);
        if (++frames == static_cast<int>(lap * 60)) {
            state.PauseTiming();
            ui.releaseByName("gas");
            game::GameController::instance->ActionAfterRestart();
            for (int i = 0; i < 2; ++i) ride.world->frame(kFrame);
            ui.pressByName("gas");
            frames = 0;
            state.ResumeTiming();
        }
    }
}

void BM_HeadlessFrameOfTheLevelWithEveryTrap(benchmark::State& state) {
    rideFrames(state, std::string(MOTOFLIP_SOURCE_ASSETS) + "/../tests/game/levels/TrapYard.json", "T25", 40);
}
void BM_HeadlessFrameOfTheLevelWithEveryPlatform(benchmark::State& state) {
    rideFrames(state, std::string(MOTOFLIP_SOURCE_ASSETS) + "/../tests/game/levels/ObjectYard.json", "T41", 40);
}
void BM_HeadlessFrameOfA01(benchmark::State& state) { rideFrames(state, "", "A01", 12); }
BENCHMARK(BM_HeadlessFrameOfTheLevelWithEveryTrap)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessFrameOfTheLevelWithEveryPlatform)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(BM_HeadlessFrameOfA01)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    return bench::runPlain(argc, argv);
}
