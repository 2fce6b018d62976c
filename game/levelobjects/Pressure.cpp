/*
 * Writes the zone's force and direction into the live bike when its shell or top enters, and
 * lowers the bike's pressure flag on exit.
 */
#include "game/levelobjects/Pressure.h"

#include "engine/core/Registry.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

void Pressure::onTriggerEnter(engine::Collider& other) {
    if (!isShellOrTop(other)) return;
    newBikeController* bike = liveBike();
    if (!bike) return;
    bike->forcePressure = force;
    bike->pressure = true;
    bike->directionOfPressure = direction;
}

void Pressure::onTriggerExit(engine::Collider& other) {
    if (!isShellOrTop(other)) return;
    // Only the flag is cleared; the force and direction stay until the next entry overwrites them.
    if (newBikeController* bike = liveBike()) bike->pressure = false;
}

MOTOFLIP_COMPONENT(Pressure, FIELD(force), FIELD(direction));

}  // namespace game
