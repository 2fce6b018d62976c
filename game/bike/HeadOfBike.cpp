/*
 * Kills the current bike when the head's trigger meets a deadly object or the ground, passing
 * dieFrom() a cause that names the object.
 */
#include "game/bike/HeadOfBike.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "game/bike/BikeBody.h"
#include "game/bike/newBikeController.h"

namespace game {

namespace {
constexpr int kGroundLayer = 8;
}

void HeadOfBike::onTriggerEnter(engine::Collider& otherCollider) {
    newBikeController* bike = newBikeController::instance.get();
    // A dead bike is skipped, so further contacts change nothing.
    if (!bike || bike->isDie) return;
    engine::Object& other = body::objectOf(otherCollider);
    if (other.compareTag("die")) bike->dieFrom("head on die: " + other.name);
    else if (other.layer() == kGroundLayer) bike->dieFrom("head on ground: " + other.name);
}

MOTOFLIP_COMPONENT(HeadOfBike);

}  // namespace game
