#include "game/bike/BikeRunStats.h"

namespace game {

BikeRunStats& bikeRunStats() {
    static BikeRunStats stats;
    return stats;
}

void resetBikeRunStats() {
    // The checkpoint list keeps its room: a ride notes its checkpoints without allocating.
    BikeRunStats& stats = bikeRunStats();
    std::vector<BikeRunStats::Checkpoint> room = std::move(stats.checkpoints);
    stats = {};
    room.clear();
    if (room.capacity() < 32) room.reserve(32);
    stats.checkpoints = std::move(room);
}

void BikeRunStats::checkpointTouched(float x, float y, float clock) {
    for (const Checkpoint& c : checkpoints)
        if (c.x == x && c.y == y) return;
    checkpoints.push_back({x, y, clock});
}

}  // namespace game
