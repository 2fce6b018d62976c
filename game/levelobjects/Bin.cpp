/*
 * Finds the box's body on awake, then makes it dynamic and pushes or twists it on request. Both
 * calls do nothing if there is no body.
 */
#include "game/levelobjects/Bin.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

void Bin::awake() { rb = bodyToRelease(object(), "Bin"); }

void Bin::Fly(float forceMin, float forceMax, float xMin, float xMax, float yMin, float yMax) {
    engine::RigidBody* body = rb.get();
    if (!body) return;
    body->setBodyType(engine::BodyType::Dynamic);
    // Drawn from the world's generator, not the effects' one, so the number and order of these
    // draws affect later gameplay draws.
    engine::Random& random = world().random();
    Force = random.range(forceMin, forceMax);
    x = random.range(xMin, xMax);
    y = random.range(yMin, yMax);
    // Normalizing leaves x and y to set the direction only: x = 3, y = 4 and Force = 10 give an
    // impulse of (6, 8).
    body->addForceImpulse(engine::Vec2{x, y}.normalized() * Force);
}

// A force, not an impulse: it acts for the coming physics step only.
void Bin::ChangeRigidbody() {
    engine::RigidBody* body = rb.get();
    if (!body) return;
    body->setBodyType(engine::BodyType::Dynamic);
    body->addTorque(ForceTorque);
}

void Bin::onTriggerEnter(engine::Collider& other) {
    if (other.object().compareTag("BinEx")) object().setLayer(layers::ground);
}

MOTOFLIP_COMPONENT(Bin, FIELD(Force), FIELD(x), FIELD(y), FIELD(ForceTorque), OPERATION(ChangeRigidbody));

}  // namespace game
