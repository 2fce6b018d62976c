/*
 * The trigger sorts what enters into two independent paths, waitActive() for the bike and
 * waitJumeOther() for a vehicle. Both wait timeDeslay before acting and look their target up only
 * then, through the shared instance and not the collider that entered.
 */
#include "game/levelobjects/jump.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/CarMove.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

void jump::onTriggerEnter(engine::Collider& other) {
    if (!notBike && (isShellOrTop(other) || hasTag(other, tags::bike))) startSequence(waitActive());
    if (hasTag(other, tags::jump) && !notCollision) {
        // Set before the wait, so that a second collider arriving during it cannot start another
        // throw. Level data can preset it to make the pad ignore vehicles.
        notCollision = true;
        startSequence(waitJumeOther());
    }
}

// No guard: each entering collider throws the bike once more.
engine::Sequence jump::waitActive() {
    co_await engine::wait(timeDeslay);
    newBikeController* bike = liveBike();
    if (!bike) {
        // With no live bike there is nothing to throw, and the pad goes off at once instead of
        // waiting further.
        object().setActive(false);
        co_return;
    }
    if (useDirection) {
        if (exitParent) {
            bike->notSetParent = true;
            bike->setPerent();
        }
        bike->FlyWithDerection(force, direction.x, direction.y);
    } else {
        bike->bounceVT(force);
    }
    // The delay counts again here: with timeDeslay = 0.5 the throw comes at 0.5 s and the pad goes
    // off at 2 s.
    co_await engine::wait(timeDeslay + 1);
    object().setActive(false);
}

engine::Sequence jump::waitJumeOther() {
    co_await engine::wait(timeDeslay);
    if (CarMove* car = CarMove::Instance.get()) car->bounceUpPro(force, object());
}

MOTOFLIP_COMPONENT(jump, FIELD(force), FIELD(timeDeslay), FIELD(notCollision), FIELD(notBike), FIELD(useDirection),
                   FIELD(exitParent), FIELD(direction));

}  // namespace game
