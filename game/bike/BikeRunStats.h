#pragma once
// Figures of the whole run (they survive scene reloads) for the headless report.
#include <string>

namespace moto {

struct BikeRunStats {
    int flips = 0;           // sum of the flip counts handed to the session
    int deaths = 0;          // death sequences run
    std::string deathCause;  // what killed the rider the last time ("" while alive all along)
};

BikeRunStats& bikeRunStats();
void resetBikeRunStats();

}  // namespace moto
