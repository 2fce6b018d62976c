#include "game/levelobjects/PendulumPro.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

void PendulumPro::start() {
    rb = object().getComponent<engine::RigidBody>();
    movingClockwise = true;
    if (isStart) action = true;
}

void PendulumPro::onTriggerEnter(engine::Collider& other) {
    if (action || !isShell(other)) return;
    action = true;
    if (engine::RigidBody* body = rb.get()) body->setFreezeRotation(false);
}

void PendulumPro::fixedUpdate() {
    if (!action) return;
    ChangeMoveDir();
    // movingClockwise means clockwise with useClock and counter-clockwise without it.
    const bool clockwise = movingClockwise == useClock;
    if (engine::RigidBody* body = rb.get()) body->setAngularVelocity(clockwise ? -moveSpeed : moveSpeed);
}

// At the upper bound it turns clockwise, at the lower one counter-clockwise; the lower one is
// read last and wins when both hold.
void PendulumPro::ChangeMoveDir() {
    if (transform().quaternionZ() >= rightAngle) movingClockwise = useClock;
    if (transform().quaternionZ() <= leftAngle) movingClockwise = !useClock;
}

MOTOFLIP_COMPONENT(PendulumPro, FIELD(moveSpeed), FIELD(leftAngle), FIELD(rightAngle), FIELD(action), FIELD(isStart),
                   FIELD(useClock), OPERATION(ChangeMoveDir));

}  // namespace game
