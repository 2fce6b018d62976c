#pragma once
// The session's part of the headless run report: the level, the bike at the end of the run,
// the clock, the finish, the stored progress and the panel on screen.
#include <nlohmann/json.hpp>

namespace engine {
class World;
}

namespace game {

// The last bike seen and its lowest and highest point over the run.
struct ReportedBike {
    bool seen = false;
    float x = 0, y = 0, vx = 0, vy = 0, angle = 0;
    bool isGround = false, isDie = false;
    float lowest = 0, highest = 0;  // the root's height over the whole run, every life
    bool operator==(const ReportedBike&) const = default;
};

// Remembers the live bike's state, so that a run that ends after a death still reports where
// the bike was. The gameplay controller calls it every frame.
void recordBikeForReport();
// What the report holds of the bike so far; a replay of an attempt goes on from it.
const ReportedBike& reportedBike();
void setReportedBike(const ReportedBike& bike);
// Forgets the bike of an earlier run in this process.
void resetSessionReport();
void fillSessionReport(engine::World& world, nlohmann::ordered_json& report);

}  // namespace game
