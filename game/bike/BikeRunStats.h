#pragma once
// Figures of the whole run (they survive scene reloads) for the headless report.
#include <string>
#include <vector>

namespace game {

struct BikeRunStats {
    int flips = 0;           // sum of the flip counts handed to the session
    int deaths = 0;          // death sequences run
    // What killed the rider the last time ("" while alive all along): "die contact: <object>",
    // "die in shell: <object>", "head on die: <object>", "head on ground: <object>", or
    // "saw in water: <object>" for a water saw, or "playerDie" when a level object called it directly.
    std::string deathCause;
    // Each checkpoint the first time the bike touched it, with the run clock then.
    struct Checkpoint {
        float x = 0, y = 0, clock = 0;
    };
    std::vector<Checkpoint> checkpoints;
    void checkpointTouched(float x, float y, float clock);
};

BikeRunStats& bikeRunStats();
void resetBikeRunStats();

}  // namespace game
