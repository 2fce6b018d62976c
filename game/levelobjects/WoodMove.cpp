/*
 * A ride runs as a chain of sequences: the trigger starts waitMove(), which calls moveW(), which
 * starts the rise and then either wait1() or wait2() for the throw. Each stage looks the live bike
 * up again after its wait, since the bike may have died meanwhile. Leaving the plank detaches the
 * bike and, with bikeNotMove, lifts the block on its controls. isTouch admits one ride until
 * setVT() clears it.
 */
#include "game/levelobjects/WoodMove.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"
#include "engine/physics/Collider.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/SawInWater.h"
#include "game/levelobjects/TrapConventions.h"
#include "game/session/GameController.h"

namespace game {

namespace {
constexpr float kStartDelay = 0.5f;
constexpr float kThrowBeforeTop = 0.3f;
constexpr float kPlankThrow = 1500;
constexpr float kUnblockDelay = 1;

void setBikeNotMove(bool blocked) {
    if (GameController* game = GameController::instance.get()) game->bikeNotMove = blocked;
}
}  // namespace

void WoodMove::start() {
    vtStart = transform().position();
    if (bikeNotMove) setBikeNotMove(true);
}

void WoodMove::onTriggerEnter(engine::Collider& other) {
    if (!isShell(other) || isTouch) return;
    isTouch = true;
    startSequence(waitMove());
}

engine::Sequence WoodMove::waitMove() {
    co_await engine::wait(kStartDelay);
    moveW();
}

void WoodMove::moveW() {
    newBikeController* bike = liveBike();
    // If the bike dies during the start delay the plank does not rise, and isTouch stays set until
    // setVT().
    if (!bike) return;
    // Carried whatever the bike's notSetParent says.
    bike->object().setParent(&object(), true);
    engine::tween::moveY(&object(), y, time);
    if (notWait) startSequence(wait2());
    else startSequence(wait1());
}

engine::Sequence WoodMove::wait1() {
    // Counted from the start of the rise: with time = 2 the throw comes after 1.7 s, while the
    // plank is still moving.
    co_await engine::wait(time - kThrowBeforeTop);
    newBikeController* bike = liveBike();
    if (!bike) co_return;
    bike->rbY();
    // The saw is started on this path only; a plank with notWait leaves it alone.
    if (SawInWater* saw = SawInWater::instance.get()) saw->startRun();
}

engine::Sequence WoodMove::wait2() {
    // time2 also runs from the start of the rise, not from its end, so a time2 shorter than `time`
    // throws the bike on the way up.
    co_await engine::wait(time2);
    if (newBikeController* bike = liveBike()) bike->bounceUpPro(kPlankThrow, object());
}

void WoodMove::onTriggerExit(engine::Collider& other) {
    if (!isShell(other)) return;
    if (newBikeController* bike = liveBike()) bike->setPerent();
    // Started even when no live bike is found, so a death on the plank does not leave the controls
    // blocked.
    if (bikeNotMove) startSequence(waitBikeMove());
}

engine::Sequence WoodMove::waitBikeMove() {
    co_await engine::wait(kUnblockDelay);
    setBikeNotMove(false);
}

// Returns the plank to where start() found it and lets the next contact begin a new ride.
void WoodMove::setVT() {
    isTouch = false;
    transform().setPosition(vtStart);
}

MOTOFLIP_COMPONENT(WoodMove, FIELD(y), FIELD(time), FIELD(time2), FIELD(notWait), FIELD(bikeNotMove), OPERATION(moveW),
                   OPERATION(setVT));

}  // namespace game
