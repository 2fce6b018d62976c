/*
 * Caches the body in awake and launches it on Fly.
 */
#include "game/levelobjects/RockFly.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"

namespace game {

void RockFly::awake() { rb = bodyToRelease(object(), "RockFly"); }

void RockFly::Fly() {
    engine::RigidBody* body = rb.get();
    if (!body) return;
    body->setBodyType(engine::BodyType::Dynamic);
    body->setFreezeRotation(false);
    // Normalizing leaves the strength to force alone: (-1, 0.4) with force 12 gives about (-11.1,
    // 4.5). The body is made dynamic first because other types ignore impulses.
    body->addForceImpulse(derection.normalized() * force);
}

MOTOFLIP_COMPONENT(RockFly, FIELD(force), FIELD(derection), OPERATION(Fly));

}  // namespace game
