/*
 * Looks the body up once in awake, which logs a missing one, and makes it dynamic on Action;
 * without a body Action does nothing.
 */
#include "game/levelobjects/ReduceBodyType.h"

#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"
#include "game/levelobjects/Release.h"

namespace game {

void ReduceBodyType::awake() { rb = bodyToRelease(object(), "ReduceBodyType"); }

void ReduceBodyType::Action() {
    if (engine::RigidBody* body = rb.get()) body->setBodyType(engine::BodyType::Dynamic);
}

MOTOFLIP_COMPONENT(ReduceBodyType, FIELD(isTouch), OPERATION(Action));

}  // namespace game
