#pragma once
// Handing a resting body (static or kinematic in the level data) to physics, so that it falls,
// tumbles and collides. A missing body is a level-data fault: logged with the object's name, and
// the caller goes on without it.
namespace engine {
class Object;
class RigidBody;
}  // namespace engine

namespace game {

// The body on the object, or nullptr with a log line naming `who` (the component asking).
engine::RigidBody* bodyToRelease(engine::Object& object, const char* who);
// Makes the body dynamic; false (and a log line) when the object has none.
bool releaseBody(engine::Object& object, const char* who);

}  // namespace game
