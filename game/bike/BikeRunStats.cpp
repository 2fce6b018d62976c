#include "game/bike/BikeRunStats.h"

#include "game/bike/BikeSession.h"

namespace game {

BikeRunStats& bikeRunStats() {
    static BikeRunStats stats;
    return stats;
}

void resetBikeRunStats() { bikeRunStats() = {}; }

namespace {
BikeSession& hooks() {
    static BikeSession session;
    return session;
}
BikeSession* override_ = nullptr;
}  // namespace

BikeSession& bikeSession() { return override_ ? *override_ : hooks(); }
void setBikeSession(BikeSession* session) { override_ = session; }

}  // namespace game
