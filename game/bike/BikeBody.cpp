#include "game/bike/BikeBody.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace moto::body {

namespace {
Trace* gTrace = nullptr;
bool finite(mf::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void setTrace(Trace* trace) { gTrace = trace; }

float angularVelocity(const Body& b) { return b ? b->angularVelocity() : 0.0f; }
mf::Vec2 velocity(const Body& b) { return b ? b->velocity() : mf::Vec2{}; }

void setVelocity(const Body& b, mf::Vec2 v) {
    if (b && finite(v)) b->setVelocity(v);
}

float rotation(const Body& b) { return b ? b->rotation() : 0.0f; }

void addTorque(const Body& b, float torque) {
    if (!b || !std::isfinite(torque)) return;
    if (gTrace) gTrace->torque(b.get(), torque);
    b->addTorque(torque);
}

void addForce(const Body& b, mf::Vec2 force) {
    if (!b || !finite(force)) return;
    if (gTrace) gTrace->force(b.get(), force);
    b->addForce(force);
}

void addImpulse(const Body& b, mf::Vec2 impulse) {
    if (!b || !finite(impulse)) return;
    if (gTrace) gTrace->impulse(b.get(), impulse);
    b->addForceImpulse(impulse);
}

float linearDrag(const Body& b) { return b ? b->linearDrag() : 0.0f; }

void setLinearDrag(const Body& b, float drag) {
    if (b && std::isfinite(drag)) b->setLinearDrag(drag);
}

void setGravityScale(const Body& b, float scale) {
    if (b && std::isfinite(scale)) b->setGravityScale(scale);
}

float gravityScale(const Body& b) { return b ? b->gravityScale() : 0.0f; }

void setMass(const Body& b, float m) {
    if (b) b->setMass(m);  // the body refuses (and logs) a mass that is not positive
}

float mass(const Body& b) { return b ? b->mass() : 0.0f; }

void setMotorEnabled(const mf::Ref<mf::HingeJoint>& joint, bool on) {
    if (joint) joint->enableMotor(on);
}

Body bodyOf(mf::Object& o) { return Body(o.getComponent<mf::RigidBody>()); }

mf::Object& objectOf(mf::Collider& c) { return c.object(); }

mf::Object* otherObject(mf::Collision& c) { return c.other ? &c.gameObject() : nullptr; }

bool overlapsGround(mf::Vec2 centre, float radius, int layerMask) {
    return mf::Physics::overlapCircle(centre, radius, static_cast<uint32_t>(layerMask)) != nullptr;
}

}  // namespace moto::body

