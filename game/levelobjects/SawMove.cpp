/*
 * Drives a saw by torque while isMove is set, until a "sawC" trigger clears the flag. The flag is
 * polled in fixedUpdate, so the release happens on the next physics step after it is set.
 */
#include "game/levelobjects/SawMove.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"

namespace game {

namespace {
constexpr float kRollingGravity = 0.3f;
constexpr float kStoppedGravity = 3;
}  // namespace

void SawMove::awake() { rb = bodyToRelease(object(), "SawMove"); }

void SawMove::fixedUpdate() {
    if (!isMove) return;
    engine::RigidBody* body = rb.get();
    if (!body) return;
    if (!isStatic) {
        // Done once only: if isMove is set again after a stop, the saw keeps the heavier gravity
        // scale.
        isStatic = true;
        body->setBodyType(engine::BodyType::Dynamic);
        body->setGravityScale(kRollingGravity);
    }
    // At carspeed 700 and a 0.02 s step this adds a torque of 14.
    body->addTorque(carspeed * world().fixedDeltaTime());
}

void SawMove::onTriggerEnter(engine::Collider& other) {
    if (!other.object().compareTag("sawC")) return;
    if (engine::RigidBody* body = rb.get()) body->setGravityScale(kStoppedGravity);
    isMove = false;
}

MOTOFLIP_COMPONENT(SawMove, FIELD(carspeed), FIELD(isMove), FIELD(isStatic));

}  // namespace game
