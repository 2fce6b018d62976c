/*
 * The slide is a single tween started in start(), independent of the triggers. The triggers parent
 * the bike to the wall and detach it again, and the exit also handles the run clock.
 */
#include "game/levelobjects/WallMove.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/TrapConventions.h"
#include "game/session/GameController.h"

namespace game {

void WallMove::start() {
    // The target is relative to the starting place: a wall at 10 with x = -4 ends at 4.
    engine::tween::moveX(&object(), transform().position().x + x, time).ease(engine::Ease::Linear);
}

void WallMove::onTriggerEnter(engine::Collider& other) {
    if (!isShell(other)) return;
    // Carried whatever the bike's notSetParent says.
    if (newBikeController* bike = bikeOfShell(other)) bike->object().setParent(&object(), true);
}

void WallMove::onTriggerExit(engine::Collider& other) {
    if (!isShell(other)) return;
    if (newBikeController* bike = liveBike()) bike->setPerent();
    // This stands outside the bike check, so the clock starts even if no live bike is left to
    // detach.
    if (startTime && !touch) {
        touch = true;
        if (GameController* game = GameController::instance.get()) game->StartTime();
    }
}

MOTOFLIP_COMPONENT(WallMove, FIELD(time), FIELD(x), FIELD(startTime));

}  // namespace game
