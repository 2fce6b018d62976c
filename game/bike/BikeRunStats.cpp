#include "game/bike/BikeRunStats.h"

namespace game {

BikeRunStats& bikeRunStats() {
    static BikeRunStats stats;
    return stats;
}

void resetBikeRunStats() { bikeRunStats() = {}; }

}  // namespace game
