#pragma once
// The few physics reads and writes the bike makes, in one place. A missing body reads as at
// rest and ignores writes; a non-finite torque, force or impulse never reaches the physics.
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace mf {
class RigidBody;
class HingeJoint;
class Object;
class Collider;
struct Collision;
}  // namespace mf

namespace moto::body {

using Body = mf::Ref<mf::RigidBody>;

float angularVelocity(const Body& b);  // degrees per second, counter-clockwise positive
mf::Vec2 velocity(const Body& b);
void setVelocity(const Body& b, mf::Vec2 v);
float rotation(const Body& b);         // degrees, accumulated
void addTorque(const Body& b, float torque);
void addForce(const Body& b, mf::Vec2 force);
void addImpulse(const Body& b, mf::Vec2 impulse);
float linearDrag(const Body& b);
void setLinearDrag(const Body& b, float drag);
void setGravityScale(const Body& b, float scale);
float gravityScale(const Body& b);
void setMass(const Body& b, float mass);
float mass(const Body& b);
void setMotorEnabled(const mf::Ref<mf::HingeJoint>& joint, bool on);
// Sees every torque, force and impulse the bike hands to the physics (tests).
struct Trace {
    virtual ~Trace() = default;
    virtual void torque(const mf::RigidBody* /*target*/, float /*torque*/) {}
    virtual void force(const mf::RigidBody* /*target*/, mf::Vec2 /*force*/) {}
    virtual void impulse(const mf::RigidBody* /*target*/, mf::Vec2 /*impulse*/) {}
};
void setTrace(Trace* trace);  // nullptr: none. Not owned.

// The rigid body on an object (empty when it has none).
Body bodyOf(mf::Object& o);
// The object a collider sits on, and the other object of a solid contact.
mf::Object& objectOf(mf::Collider& collider);
mf::Object* otherObject(mf::Collision& collision);
// Any collider on the mask's layers within the circle.
bool overlapsGround(mf::Vec2 centre, float radius, int layerMask);

}  // namespace moto::body
