#pragma once
// The session's part of the headless run report: the level, the bike at the end of the run,
// the clock, the finish, the stored progress and the panel on screen.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// Remembers the live bike's state, so that a run that ends after a death still reports where
// the bike was. The gameplay controller calls it every frame.
void recordBikeForReport();
// Forgets the bike of an earlier run in this process.
void resetSessionReport();
void fillSessionReport(engine::World& world, nlohmann::ordered_json& report);

}  // namespace game
