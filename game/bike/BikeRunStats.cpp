#include "game/bike/BikeRunStats.h"

namespace game {

BikeRunStats& bikeRunStats() {
    static BikeRunStats stats;
    return stats;
}

void resetBikeRunStats() { bikeRunStats() = {}; }

void BikeRunStats::checkpointTouched(float x, float y, float clock) {
    for (const Checkpoint& c : checkpoints)
        if (c.x == x && c.y == y) return;
    checkpoints.push_back({x, y, clock});
}

}  // namespace game
