/*
 * Starts the game on a throwaway store and drives it frame by frame, so that benchmarks can ride,
 * restart and revive. The constructor writes the settings, installs the game and loads the first
 * scene but runs no frame, so a caller goes on with waitForBike(). Game time passes through
 * frame(), which plays due ride input, steps the world and counts the frames of the current scene.
 * restart() and revive() share one timed path: a click, then frames until the new bike is there.
 * The game's state is read through its global instances, which can be empty.
 */
#include "bench/support/HeadlessGame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/support/Levels.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderModule.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/UiModule.h"
#include "game/GameSetup.h"
#include "game/bike/newBikeController.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"

namespace bench {

GameConfig GameConfig::riding(std::string name) {
    GameConfig c;
    // The ride is looked up first, because the next line moves name away.
    c.rideFile = rideOf(name);
    c.level = std::move(name);
    return c;
}

HeadlessGame::HeadlessGame(const GameConfig& config) {
    engine::log::setQuiet(true);
    std::string pattern = (std::filesystem::temp_directory_path() / "moto-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    store_ = engine::Preferences::open(dir_);
    if (!store_) std::abort();
    if (!config.rideFile.empty()) {
        std::string error;
        if (!app::loadScript(config.rideFile, ride_, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(2);
        }
        // Each event index enters waiting_ once, so it never holds more than ride_.size() entries
        // and push_back does not reallocate.
        waiting_.reserve(ride_.size());  // no allocation of the bench's own in a measured frame
    }
    // As the runner's --level and --pref put them in the store before the game starts: the
    // shipped order, the level, and no skin offers in the way of a ride.
    const int number = config.level.empty() ? 1 : levelNumber(config.level);
    // Numbers count from 1, so 0 can only mean a name that is not in the order. A config without a
    // level name takes 1 and passes.
    if (number == 0) {
        std::fprintf(stderr, "%s is not in the shipped level order %s\n", config.level.c_str(), levelOrder().c_str());
        std::exit(2);
    }
    store_->setString("map_load_oder", levelOrder());
    store_->setInt("levelSelect", number);
    store_->setString("config_level_unlock_skin",
                      R"({"DataUnlock":[{"levelUnlock":999},{"levelUnlock":999},{"levelUnlock":999},)"
                      R"({"levelUnlock":999},{"levelUnlock":999},{"levelUnlock":999}],"DataTry":[],"coinRandomUnlock":1500})");
    world_ = std::make_unique<engine::World>();
    engine::AudioModule::useSilent(true);
    world_->module<engine::AudioModule>();
    auto& render = world_->module<engine::RenderModule>();
    render.setDrawingEnabled(config.buildDrawList);
    render.setViewport(config.viewWidth, config.viewHeight);
    world_->module<engine::UiModule>().setWindowSize(config.viewWidth, config.viewHeight);
    world_->module<engine::UiModule>().setScriptErrorsLogged(false);

    game::LaunchOptions launch;
    launch.levelFile = config.levelFile;
    launch.pinnedPrefs = {"map_load_oder", "levelSelect", "config_level_unlock_skin"};
    launch.playLevelAtLaunch = true;
    if (!game::installGame(*world_, store_.get(), launch)) {
        std::fprintf(stderr, "the game's content is incomplete\n");
        std::exit(2);
    }
    world_->loadSceneNow(0);
}

HeadlessGame::~HeadlessGame() {
    // The game was given a raw pointer to the store, so the world and the game's setup go before
    // the store, and the folder goes last, once the store has closed.
    world_.reset();
    game::uninstallGame();
    store_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

bool HeadlessGame::hasBike() const { return static_cast<bool>(game::newBikeController::instance); }
bool HeadlessGame::bikeDead() const {
    auto* bike = game::newBikeController::instance.get();
    // No bike counts as dead, so a loop that rides while the bike is alive also ends when there is
    // none.
    return !bike || bike->isDie;
}
bool HeadlessGame::finished() const {
    auto* controller = game::GameController::instance.get();
    return controller && controller->isFinished;
}
float HeadlessGame::bikeX() const {
    auto* bike = game::newBikeController::instance.get();
    return bike ? bike->transform().position().x : 0.0f;
}

bool HeadlessGame::bikePose(double& x, double& y, float& angle, float& vx, float& vy) const {
    auto* bike = game::newBikeController::instance.get();
    auto* body = bike ? bike->object().getComponent<engine::RigidBody>() : nullptr;
    // Without a bike or a body the outputs are left as the caller set them.
    if (!body) return false;
    x = body->position().x;
    y = body->position().y;
    angle = body->rotation();
    vx = body->velocity().x;
    vy = body->velocity().y;
    return true;
}

void HeadlessGame::frame() {
    // Input goes in before the step and elapsed_ grows after it, so an event at time 0 is already
    // due in the first frame. A frame that loads a scene sets sceneFrames_ back to 0.
    if (!ride_.empty()) playRide();
    const uint64_t loads = world_->sceneLoadCount();
    world_->frame(kFrame);
    sceneFrames_ = world_->sceneLoadCount() == loads ? sceneFrames_ + 1 : 0;
    elapsed_ += kFrame;
}

// The runner's rules: an event is due at its time; it waits until the current scene has run a
// frame and its target is found, and a newer event for the same name replaces one still waiting.
void HeadlessGame::playRide() {
    // Stops at the first event not yet due, so the ride must be in order of time. The small margin
    // lets an event through when the summed frame times fall a rounding error short of it.
    while (nextEvent_ < ride_.size() && ride_[nextEvent_].time <= elapsed_ + 1e-9) {
        const app::ScriptEvent& e = ride_[nextEvent_];
        // If a press and a release of "gas" both come due while a scene is loading, only the
        // release is left to send.
        std::erase_if(waiting_, [&](size_t w) { return ride_[w].name == e.name; });
        waiting_.push_back(nextEvent_++);
    }
    if (sceneFrames_ == 0) return;
    auto& ui = world_->module<engine::UiModule>();
    // An event leaves the list when sendScript returns true; otherwise it is tried again next
    // frame.
    std::erase_if(waiting_, [&](size_t e) { return app::sendScript(ui, ride_[e]); });
}

bool HeadlessGame::waitForBike(int maxFrames) {
    // Runs at least one frame even if a bike is already there. The default of 1200 frames is 20 s
    // of game time.
    for (int i = 0; i < maxFrames; ++i) {
        frame();
        if (hasBike()) return true;
    }
    return false;
}

void HeadlessGame::pressGas() { world_->module<engine::UiModule>().pressByName("gas"); }
void HeadlessGame::releaseGas() { world_->module<engine::UiModule>().releaseByName("gas"); }
bool HeadlessGame::click(const char* name) { return world_->module<engine::UiModule>().clickByName(name); }

double HeadlessGame::timeUntilBike(const char* button) {
    const Clock::time_point start = Clock::now();
    if (!click(button)) return -1;
    // The old bike goes with the scene; the new one is there after the frame that spawns it.
    for (int i = 0; i < 30; ++i) {
        const uint64_t loads = world_->sceneLoadCount();
        frame();
        // A frame that raised the load count is not accepted, even with a bike present. When the
        // click's scene load falls in the first frame, the earliest return is after the second.
        if (world_->sceneLoadCount() == loads && hasBike()) return secondsSince(start);
    }
    return -1;
}

double HeadlessGame::restart() { return timeUntilBike("btRestart"); }

double HeadlessGame::revive() {
    // A bike that is already dead is not killed twice.
    if (auto* bike = game::newBikeController::instance.get(); bike && !bike->isDie) bike->dieFrom("bench");
    // The panel comes up after the crash has played out.
    auto panelShown = [] {
        auto* canvas = game::CanvasController::instance.get();
        engine::Object* panel = canvas ? canvas->PanelRevive.get() : nullptr;
        return panel && panel->activeInHierarchy();
    };
    // These frames, at most 600 or 10 s of game time, run before the clock starts. If the panel
    // has not shown by then, the click is still tried, and a click that finds nothing gives -1.
    for (int i = 0; i < 600 && !panelShown(); ++i) frame();
    return timeUntilBike("btRevive");
}

}  // namespace bench
