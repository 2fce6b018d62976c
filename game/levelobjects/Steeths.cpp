/*
 * Turns a flap by tween and times its side effects with delayed calls. start blocks the bike
 * through the GameController if bikeNotMove is set, and rotations schedules the release, so the
 * bike stays blocked until a relay calls rotations or SetBikeMove.
 */
#include "game/levelobjects/Steeths.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Tween.h"
#include "game/levelobjects/TrapConventions.h"
#include "game/session/GameController.h"

namespace game {

namespace {
void setBikeNotMove(bool blocked) {
    if (GameController* game = GameController::instance.get()) game->bikeNotMove = blocked;
}
}  // namespace

void Steeths::start() {
    if (bikeNotMove) setBikeNotMove(true);
}

void Steeths::rotations() {
    engine::tween::rotateTo(&object(), anpha, time, is360).ease(engine::Ease::Linear);
    if (useChild && child) child->setLayer(layers::passing);
    // Both delays count from this call, not from the end of the turn: the default 0.001 s runs
    // ActiveJump almost at once.
    if (useJump) invoke("ActiveJump", timeDelays);
    if (bikeNotMove) invoke("SetBikeMove", time);
}

void Steeths::ActiveJump() {
    if (Jump) Jump->setActive(true);
    // This reaches the object's first child, not the `child` field.
    if (!object().children().empty()) object().children().front()->setLayer(layers::standard);
}

void Steeths::SetBikeMove() { setBikeNotMove(false); }

MOTOFLIP_COMPONENT(Steeths, FIELD(is360), FIELD(useChild), FIELD(useJump), FIELD(time), FIELD(anpha),
                   FIELD(timeDelays), FIELD(child), FIELD(Jump), FIELD(bikeNotMove), OPERATION(rotations),
                   OPERATION(ActiveJump), OPERATION(SetBikeMove));

}  // namespace game
