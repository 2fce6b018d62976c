#include "game/GameSetup.h"

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/GameTypes.h"
#include "game/bike/BikeRunStats.h"
#include "game/menus/MenuReport.h"
#include "game/save/Data.h"
#include "game/session/LevelOrder.h"
#include "game/session/SessionReport.h"

namespace game {
namespace {
LaunchOptions gOptions;

// Scene files: assets/Scenes/Start.json and assets/Scenes/Gameplay.json.
constexpr int kStartScene = 0;
constexpr int kGameplayScene = 1;
}  // namespace

const LaunchOptions& launchOptions() { return gOptions; }

bool installGame(engine::World& world, engine::Preferences* store, const LaunchOptions& options) {
    registerGameTypes();
    gOptions = options;
    Data::setStore(store);
    resetBikeRunStats();  // the report's figures are this run's
    world.registerScene(kStartScene, "Start");
    world.registerScene(kGameplayScene, "Gameplay");
    // Every unusable level choice falls back to this one, so the game cannot do without it.
    const std::string fallback = std::string(kLevelFolder) + std::string(kFallbackLevel);
    if (!engine::Content::exists(fallback)) {
        engine::log::error("fatal content error: the fallback level ", engine::Content::resolvePath(fallback),
                       " is missing; the game cannot start without it");
        return false;
    }
    return true;
}

void uninstallGame() {
    Data::setStore(nullptr);
    gOptions = {};
}

void fillReport(engine::World& world, nlohmann::ordered_json& report) {
    fillSessionReport(world, report);
    fillMenuReport(report);
}

}  // namespace game
