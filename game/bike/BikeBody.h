#pragma once
// The few physics reads and writes the bike makes, in one place. A missing body reads as at
// rest and ignores writes; a non-finite torque, force or impulse never reaches the physics.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine {
class RigidBody;
class HingeJoint;
class Object;
class Collider;
struct Collision;
}  // namespace engine

namespace game::body {

using Body = engine::Ref<engine::RigidBody>;

float angularVelocity(const Body& b);  // degrees per second, counter-clockwise positive
engine::Vec2 velocity(const Body& b);
void setVelocity(const Body& b, engine::Vec2 v);
float rotation(const Body& b);         // degrees, accumulated
void addTorque(const Body& b, float torque);
void addForce(const Body& b, engine::Vec2 force);
void addImpulse(const Body& b, engine::Vec2 impulse);
float linearDrag(const Body& b);
void setLinearDrag(const Body& b, float drag);
void setGravityScale(const Body& b, float scale);
float gravityScale(const Body& b);
void setMass(const Body& b, float mass);
float mass(const Body& b);
void setMotorEnabled(const engine::Ref<engine::HingeJoint>& joint, bool on);
// Sees every torque, force and impulse the bike hands to the physics (tests).
struct Trace {
    virtual ~Trace() = default;
    virtual void torque(const engine::RigidBody* /*target*/, float /*torque*/) {}
    virtual void force(const engine::RigidBody* /*target*/, engine::Vec2 /*force*/) {}
    virtual void impulse(const engine::RigidBody* /*target*/, engine::Vec2 /*impulse*/) {}
};
void setTrace(Trace* trace);  // nullptr: none. Not owned.

// The rigid body on an object (empty when it has none).
Body bodyOf(engine::Object& o);
// The object a collider sits on, and the other object of a solid contact.
engine::Object& objectOf(engine::Collider& collider);
engine::Object* otherObject(engine::Collision& collision);
// Any collider on the mask's layers within the circle.
bool overlapsGround(engine::Vec2 centre, float radius, int layerMask);

}  // namespace game::body
