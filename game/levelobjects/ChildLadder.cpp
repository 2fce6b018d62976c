/*
 * Breaks a plank away from its ladder or just makes it stop being solid, using timed sequences for
 * the later steps. touch frees the body and starts two independent waits, one for the collider and
 * one for removal; a trigger entry starts only the collider wait.
 */
#include "game/levelobjects/ChildLadder.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/levelobjects/TrapConventions.h"

namespace game {

namespace {
constexpr float kRemoveAfter = 2;
}

void ChildLadder::awake() {
    rb = object().getComponent<engine::RigidBody>();
    box = object().getComponent<engine::BoxCollider>();
}

void ChildLadder::touch() {
    if (engine::RigidBody* body = rb.get()) {
        body->setBodyType(engine::BodyType::Dynamic);
        body->setGravityScale(reduceGravity);
        body->setMass(reduceMass);
    }
    startSequence(waitIsTrig(timeDestroy));
    // A second break starts the removal over.
    stopSequence(removal_);
    // The handle is kept so that a further touch can cancel this wait; otherwise the earlier one
    // would still remove the plank on its own schedule.
    removal_ = startSequence(waitRemove());
    // Detached so that the ladder's own movement or removal no longer takes the falling plank with
    // it.
    object().setParent(nullptr, true);
    object().setLayer(layers::standard);
}

engine::Sequence ChildLadder::waitIsTrig(float delay) {
    co_await engine::wait(delay);
    // Looked up after the wait, because the collider may have gone in the meantime.
    if (engine::BoxCollider* b = box.get()) b->setTrigger(true);
}

engine::Sequence ChildLadder::waitRemove() {
    co_await engine::wait(kRemoveAfter);
    world().destroy(&object());
}

void ChildLadder::onTriggerEnter(engine::Collider& other) {
    if (hasTag(other, tags::destroyWood) || isShell(other)) startSequence(waitIsTrig(timeTrig));
}

MOTOFLIP_COMPONENT(ChildLadder, FIELD(rb), FIELD(box), FIELD(reduceMass), FIELD(reduceGravity), FIELD(timeDestroy),
                   FIELD(timeTrig), OPERATION(touch));

}  // namespace game
