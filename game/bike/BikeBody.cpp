/*
 * Wraps the engine's physics for the bike code so that a missing body or a bad number does no harm
 * there. Reads of a null body give zero, and writes to one are ignored. Torques, forces and
 * impulses also pass through an optional trace before they are applied.
 */
#include "game/bike/BikeBody.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joints.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"

namespace game::body {

namespace {
// Not owned: whoever sets a trace keeps it alive until setTrace replaces it or sets null.
Trace* gTrace = nullptr;
bool finite(engine::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

void setTrace(Trace* trace) { gTrace = trace; }

float angularVelocity(const Body& b) { return b ? b->angularVelocity() : 0.0f; }
engine::Vec2 velocity(const Body& b) { return b ? b->velocity() : engine::Vec2{}; }

// A NaN or infinite component drops the whole vector, and the body keeps its old velocity.
void setVelocity(const Body& b, engine::Vec2 v) {
    if (b && finite(v)) b->setVelocity(v);
}

float rotation(const Body& b) { return b ? b->rotation() : 0.0f; }

// The trace is called after the checks, so it sees only torques that are really applied.
void addTorque(const Body& b, float torque) {
    if (!b || !std::isfinite(torque)) return;
    if (gTrace) gTrace->torque(b.get(), torque);
    b->addTorque(torque);
}

void addForce(const Body& b, engine::Vec2 force) {
    if (!b || !finite(force)) return;
    if (gTrace) gTrace->force(b.get(), force);
    b->addForce(force);
}

void addImpulse(const Body& b, engine::Vec2 impulse) {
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

// Zero means no body here, so test it before dividing by it.
float mass(const Body& b) { return b ? b->mass() : 0.0f; }

void setMotorEnabled(const engine::Ref<engine::HingeJoint>& joint, bool on) {
    if (joint) joint->enableMotor(on);
}

Body bodyOf(engine::Object& o) { return Body(o.getComponent<engine::RigidBody>()); }

engine::Object& objectOf(engine::Collider& c) { return c.object(); }

// Null when the collision has no other side, so callers must check.
engine::Object* otherObject(engine::Collision& c) { return c.other ? &c.gameObject() : nullptr; }

// The cast keeps the mask's bits: -1 becomes 0xFFFFFFFF, with every layer bit set.
bool overlapsGround(engine::Vec2 centre, float radius, int layerMask) {
    return engine::Physics::overlapCircle(centre, radius, static_cast<uint32_t>(layerMask)) != nullptr;
}

}  // namespace game::body

