/*
 * Drives a platform by rewriting its horizontal velocity each frame while go is set. The body is
 * found in awake, made dynamic by move, and left alone when it does not resolve.
 */
#include "game/levelobjects/ParentMove.h"

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"

namespace game {

void ParentMove::awake() { rb = bodyToRelease(object(), "ParentMove"); }

void ParentMove::update() {
    if (!go) return;
    // The vertical speed is passed through unchanged, so falling is not disturbed.
    if (engine::RigidBody* body = rb.get()) body->setVelocity({v, body->velocity().y});
}

void ParentMove::onTriggerEnter(engine::Collider& other) {
    // Only the driving ends: the body stays dynamic and keeps its last velocity until physics
    // changes it.
    if (other.object().compareTag("stopAC")) go = false;
}

void ParentMove::move() {
    if (engine::RigidBody* body = rb.get()) body->setBodyType(engine::BodyType::Dynamic);
    go = true;
}

void ParentMove::StopMove() { go = false; }

MOTOFLIP_COMPONENT(ParentMove, FIELD(v), FIELD(go), OPERATION(move), OPERATION(StopMove));

}  // namespace game
