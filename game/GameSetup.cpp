#include "game/GameSetup.h"

#include "engine/core/World.h"

namespace moto {
namespace {
LaunchOptions gOptions;
}

const LaunchOptions& launchOptions() { return gOptions; }

void installGame(mf::World& world, mf::Preferences* /*store*/, const LaunchOptions& options) {
    gOptions = options;
    world.registerScene(0, "Start");
    world.registerScene(1, "Gameplay");
}

void fillReport(mf::World& /*world*/, nlohmann::ordered_json& /*report*/) {}

}  // namespace moto
