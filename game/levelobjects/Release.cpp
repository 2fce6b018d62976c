/*
 * Finds an object's RigidBody and makes it dynamic; releaseBody goes through bodyToRelease, so
 * both report a missing body in the same log line, and the caller must handle nullptr or false.
 */
#include "game/levelobjects/Release.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/physics/RigidBody.h"

namespace game {

engine::RigidBody* bodyToRelease(engine::Object& object, const char* who) {
    auto* body = object.getComponent<engine::RigidBody>();
    if (!body) engine::log::error(who, ": '", object.name, "' has no RigidBody to release");
    return body;
}

bool releaseBody(engine::Object& object, const char* who) {
    engine::RigidBody* body = bodyToRelease(object, who);
    if (!body) return false;
    body->setBodyType(engine::BodyType::Dynamic);
    return true;
}

}  // namespace game
