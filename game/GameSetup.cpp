/*
 * Connects the game to an engine world for one run and disconnects it afterwards. Launch options
 * travel through static fields of the components that use them, so they are set before any scene
 * is loaded and put back by uninstallGame. A replay is first compared with the present content by
 * hash, then started, which builds the gameplay scene; from then on the frame hooks ask the
 * current ReplayPlayer, and without one they let the run go on as normal.
 */
#include "game/GameSetup.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/UiModule.h"
#include "game/GameTypes.h"
#include "game/ads/AdsController.h"
#include "game/analytics/EventController.h"
#include "game/bike/BikeRunStats.h"
#include "game/menus/MenuReport.h"
#include "game/menus/Rate.h"
#include "game/menus/StartController.h"
#include "game/config/RemoteConfig.h"
#include "game/replay/ContentDigest.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/session/GameController.h"
#include "game/save/Data.h"
#include "game/session/ControlKeys.h"
#include "game/session/LevelOrder.h"
#include "game/session/SessionReport.h"

namespace game {
namespace {

// Scene files: assets/Scenes/Start.json and assets/Scenes/Gameplay.json.
constexpr int kStartScene = 0;
// Used both to register the scene and to prepare its content, so the two cannot drift apart.
constexpr const char* kStartSceneName = "Start";
constexpr int kGameplayScene = 1;
}  // namespace

bool installGame(engine::World& world, engine::Preferences* store, const LaunchOptions& options) {
    registerGameTypes();
    // The defaults come first: a UI module that already exists is then reset to them. In the other
    // order it would take the previous defaults.
    engine::ActionMap::setDefaults(controlKeys());
    if (auto* ui = world.findModule<engine::UiModule>()) ui->actions().resetToDefaults();
    // These statics outlive the world. A new one set here needs its reset in uninstallGame, or it
    // carries over into the next run in the same process.
    GameController::levelFile = options.levelFile;
    RemoteConfig::keptKeys = options.pinnedPrefs;
    EventController::dataFolder = options.dataDir;
    AdsController::dataFolder = options.dataDir;
    StartController::playLevelAtLaunch = options.playLevelAtLaunch;
    StartController::devTools = options.devTools;
    Rate::appIdentifier = options.appIdentifier;
    ReplayRecorder::folder = options.replaysDir;
    Data::setStore(store);
    resetBikeRunStats();  // the report's figures are this run's
    resetSessionReport();
    world.registerScene(kStartScene, kStartSceneName);
    world.registerScene(kGameplayScene, "Gameplay");
    // Every unusable level choice falls back to this one, so the game cannot do without it.
    const std::string fallback = std::string(kLevelFolder) + std::string(kFallbackLevel);
    // Checked last, so after a false return the options and the store stay handed over until
    // uninstallGame is called.
    if (!engine::Content::exists(fallback)) {
        engine::log::error("fatal content error: the fallback level ", engine::Content::resolvePath(fallback),
                       " is missing; the game cannot start without it");
        return false;
    }
    return true;
}

void prepareStartScene(engine::World& world) {
    // The types are registered on the calling thread before the background reading begins.
    // installGame registers them again, which adds no game type twice.
    registerGameTypes();
    world.content().prepareInBackground(std::string("Scenes/") + kStartSceneName);
}

void uninstallGame() {
    Data::setStore(nullptr);
    GameController::levelFile.clear();
    RemoteConfig::keptKeys.clear();
    EventController::dataFolder.clear();
    AdsController::dataFolder.clear();
    StartController::playLevelAtLaunch = false;
    StartController::devTools = false;
    // Goes back to the struct's default rather than to empty, so that the default is written in
    // one place.
    Rate::appIdentifier = LaunchOptions{}.appIdentifier;
    ReplayRecorder::folder.clear();
}

void fillReport(engine::World& world, nlohmann::ordered_json& report) {
    fillSessionReport(world, report);
    fillMenuReport(report);
    const AdsController* ads = AdsController::instance.get();
    // Reports false when there is no ads controller.
    report["videoIsLoaded"] = ads && ads->videoIsLoaded;
    report["countVideo"] = Data::countVideo();
    report["session"] = Data::session();
    report["day"] = Data::day();
}

bool checkReplayContent(engine::World& world, const Replay& replay, const std::string& levelFile, std::string& error) {
    if (!replay.levelFile.empty() && levelFile.empty()) {
        error = "it was recorded on the level file " + replay.levelFile + "; give that file with --level-file";
        return false;
    }
    if (replay.levelFile.empty() && !levelFile.empty()) {
        error = "it was recorded on the level " + replay.levelName + ", not on a level file; play it without --level-file";
        return false;
    }
    // A hash of 0 stands for unreadable content. It is refused here and again for the present
    // content below; otherwise two unreadable levels would compare as equal.
    if (replay.contentHash == 0) {
        error = "its level could not be read when it was recorded";
        return false;
    }
    const uint64_t now = rideContentHash(world.content(), replay.levelName, levelFile, replay.bikeTemplate);
    const std::string what = levelFile.empty() ? "the level " + replay.levelName : "the level file " + levelFile;
    if (now == 0) {
        error = what + " or the bike " + replay.bikeTemplate + " cannot be read";
        return false;
    }
    if (now != replay.contentHash) {
        error = what + " (or its bike) has changed since this replay was recorded; it cannot be played as it was";
        return false;
    }
    return true;
}

bool startReplay(engine::World& world, std::shared_ptr<const Replay> replay, bool headless) {
    const auto mode = headless ? ReplayPlayer::Mode::Headless : ReplayPlayer::Mode::Window;
    // Asked before the scene is loaded, so a refused replay leaves the current scene as it is.
    if (!ReplayPlayer::play(world, std::move(replay), mode)) return false;
    world.loadSceneNow(kGameplayScene);
    return true;
}

bool beforeFrame(float& frameTime) {
    ReplayPlayer* player = ReplayPlayer::instance.get();
    // Without a player the frame goes ahead and `frameTime` keeps the caller's value.
    return !player || player->nextFrame(frameTime);
}

bool replayPlaying() {
    const ReplayPlayer* player = ReplayPlayer::instance.get();
    return player && player->playing();
}

}  // namespace game
