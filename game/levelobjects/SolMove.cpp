/*
 * Moves a platform under the bike once per arming. A shell entry from above sets isTouch and leads
 * to moveW, directly or through the waitMove sequence; moveW changes the bike's gravity, ties it
 * to the platform and starts the tween, whose end pushes the bike. setVT puts the platform back
 * and arms it again.
 */
#include "game/levelobjects/SolMove.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

void SolMove::start() { vtStart = transform().position(); }

void SolMove::onTriggerEnter(engine::Collider& other) {
    if (!isShell(other) || isTouch || notTouch) return;
    // From below the platform does not start.
    if (!(other.object().transform().position().y > transform().position().y)) return;
    // Set before the wait, so a second entry during the delay does not start another move.
    isTouch = true;
    if (isWait) startSequence(waitMove());
    else moveW();
}

engine::Sequence SolMove::waitMove() {
    co_await engine::wait(timeDeslay);
    moveW();
}

void SolMove::moveW() {
    newBikeController* bike = liveBike();
    // The bike is looked up after the delay; if there is none by then, the platform stays where it
    // is.
    if (!bike) return;
    bike->reduceG(g, g1);
    bike->getPerent(object());
    // The bike may be gone when the tween ends, so it is held by handle, and the push is copied so
    // that the callback needs nothing from the platform.
    engine::Ref<newBikeController> rider = bike;
    const float push = ForceComplete;
    engine::tween::moveY(&object(), y, time).onComplete([rider, push] {
        newBikeController* b = rider.get();
        if (!b || b->isDie) return;
        b->FlyWhenTouchSolMove(push);
        b->setPerent();
    });
}

void SolMove::onTriggerExit(engine::Collider& other) {
    if (!isShell(other)) return;
    newBikeController* bike = liveBike();
    if (!bike) return;
    bike->setPerent();
    bike->FlyWhenTouchSolMove(Force);
}

void SolMove::setVT() {
    isTouch = false;
    transform().setPosition(vtStart);
}

MOTOFLIP_COMPONENT(SolMove, FIELD(y), FIELD(time), FIELD(Force), FIELD(ForceComplete), FIELD(notTouch), FIELD(isWait),
                   FIELD(g), FIELD(g1), FIELD(timeDeslay), OPERATION(moveW), OPERATION(setVT));

}  // namespace game
