/*
 * wait() leaves the removal to a sequence that sleeps for `time` seconds, while Destroys() asks
 * the world for it directly, without cancelling a wait already running.
 */
#include "game/levelobjects/WaitDestroy.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/ShapeColliders.h"

namespace game {

void WaitDestroy::awake() { cap = object().getComponent<engine::CapsuleCollider>(); }

void WaitDestroy::wait() { startSequence(waitRemove()); }

void WaitDestroy::Destroys() { world().destroy(&object()); }

engine::Sequence WaitDestroy::waitRemove() {
    co_await engine::wait(time);
    world().destroy(&object());
}

MOTOFLIP_COMPONENT(WaitDestroy, FIELD(time), FIELD(first), OPERATION(wait), OPERATION(Destroys));

}  // namespace game
