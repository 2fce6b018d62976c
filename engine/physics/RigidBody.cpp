/*
 * Holds the settings of a body as plain fields and mirrors them onto a Box2D body, which
 * PhysicsWorld is asked to create on enable and to release on disable or destruction. A setter
 * checks its value, stores it, and passes it on when body_ is set; without a body the value waits
 * in its field. Changes to mass, inertia, centre or rotation lock end in applyMass, which must run
 * after a Box2D call that recomputes the mass data. The mass queries first flush the physics
 * world's pending work, and impulses do so while a mass is still queued. Angles are degrees here
 * and radians in Box2D.
 */
#include "engine/physics/RigidBody.h"

#include <box2d/box2d.h>

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine {

namespace {

struct TypeName {
    BodyType type;
    const char* name;
};
// Searched in both directions, type to name and name to type, so a new body type needs one row
// here.
constexpr TypeName kTypeNames[] = {{BodyType::Dynamic, "dynamic"}, {BodyType::Kinematic, "kinematic"},
                                   {BodyType::Static, "static"}};

// A body without area (only triggers or chains) turns like a disc of this radius.
constexpr float kFallbackRadius = 0.5f;

}  // namespace

// Covers a component destroyed while its body still exists; one that was never enabled has no
// physics_ and skips this.
RigidBody::~RigidBody() {
    if (body_ && physics_) physics_->impl().releaseBody(*this);
}

// The setters return on false before storing anything, so a refused value leaves both the field
// and the body as they were.
bool RigidBody::validNumber(float v, float most, const char* what) const {
    if (physics_limits::withinMagnitude(v, most)) return true;
    log::error("RigidBody on '", object().name, "': ", what, " ", v, " is not a number from ", -most, " to ", most,
               "; refused");
    return false;
}

void RigidBody::onEnable() {
    physics_ = &world().module<PhysicsWorld>();
    physics_->impl().createBody(*this);
}

void RigidBody::onDisable() {
    if (physics_) physics_->impl().releaseBody(*this);
}

void RigidBody::setBodyType(BodyType type) {
    type_ = type;
    if (body_) physics_->impl().applyType(*this);
}

std::string RigidBody::bodyTypeName() const {
    for (const TypeName& t : kTypeNames)
        if (t.type == type_) return t.name;
    // Reached only for a value that has no row in the table.
    return "dynamic";
}

void RigidBody::setBodyTypeName(const std::string& name) {
    for (const TypeName& t : kTypeNames)
        if (name == t.name) {
            setBodyType(t.type);
            return;
        }
    log::error("RigidBody on '", object().name, "': bodyType '", name,
               "' is not one of dynamic, kinematic, static; kept ", bodyTypeName());
}

// Without a dynamic body only mass_ changes, because applyMass then returns at once.
bool RigidBody::setMass(float kilograms) {
    if (!physics_limits::within(kilograms, physics_limits::kMinMass, physics_limits::kMaxMass)) {
        log::error("RigidBody on '", object().name, "': mass ", kilograms, " must be from ", physics_limits::kMinMass,
                   " to ", physics_limits::kMaxMass, "; kept ", mass_);
        return false;
    }
    mass_ = kilograms;
    applyMass();
    return true;
}

bool RigidBody::setInertia(float kgM2) {
    if (!validNumber(kgM2, physics_limits::kMaxInertia, "inertia")) return false;
    // Stored as exactly 0 for a negative input, the value that applyMass reads as "take it from
    // the shapes".
    inertia_ = kgM2 > 0 ? kgM2 : 0;
    applyMass();
    return true;
}

// Both coordinates are checked before either is stored. The separate flag lets (0, 0) be a real
// override, distinct from none.
bool RigidBody::setCenterOfMass(Vec2 local) {
    if (!validNumber(local.x, physics_limits::kMaxShapeSize, "centerOfMass.x") ||
        !validNumber(local.y, physics_limits::kMaxShapeSize, "centerOfMass.y"))
        return false;
    centerOfMass_ = local;
    centerOfMassSet_ = true;
    applyMass();
    return true;
}

void RigidBody::resetCenterOfMass() {
    centerOfMassSet_ = false;
    centerOfMass_ = {};
    applyMass();
}

// Box2D's mass data from the solid fixtures (density 1) gives the shapes' centroid and inertia;
// both are then fitted to the set mass (and the overrides).
void RigidBody::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    // Discards what an earlier SetMassData left, so that GetMassData below reports the fixtures'
    // own sums and not the last fitted values.
    body_->ResetMassData();
    b2MassData shapes;
    body_->GetMassData(&shapes);
    // With no massed fixture the inertia is 0, and the centre falls back to the body's origin.
    const bool hasArea = shapes.I > 0;
    const Vec2 shapeCenter = hasArea ? fromB2(shapes.center) : Vec2{};
    const Vec2 center = centerOfMassSet_ ? centerOfMass_ : shapeCenter;
    float inertiaAtCenter;
    if (inertia_ > 0) {
        inertiaAtCenter = inertia_;
    } else if (hasArea) {
        float ownCentroid = shapes.I - shapes.mass * b2Dot(shapes.center, shapes.center);
        Vec2 shift = center - shapeCenter;
        inertiaAtCenter = ownCentroid * (mass_ / shapes.mass) + mass_ * shift.dot(shift);
    } else {
        // The inertia of a solid disc, m * r * r / 2: a mass of 1 gives 0.125.
        inertiaAtCenter = 0.5f * mass_ * kFallbackRadius * kFallbackRadius;
    }
    b2MassData data;
    data.mass = mass_;
    data.center = engine::toB2(center);
    // SetMassData also expects the inertia about the body's origin, so the centre's share goes
    // back on.
    data.I = inertiaAtCenter + mass_ * center.dot(center);
    // Box2D takes the centre's share back off and asserts that something is left.
    if (!body_->IsFixedRotation() && !(data.I - data.mass * b2Dot(data.center, data.center) > 0)) {
        if (!reportedMass_)
            log::error("RigidBody on '", object().name, "': its shapes give it no usable rotational inertia; it does not turn");
        // Keeps the error to one per component, since applyMass runs again with each change of
        // mass or lock.
        reportedMass_ = true;
        // With an inertia of 0 Box2D leaves the inverse inertia at 0, so torques and contacts do
        // not spin the body.
        data.I = 0;
    }
    body_->SetMassData(&data);
}


// The flush lets queued changes count. GetInertia is about the body's origin, hence the
// subtraction.
float RigidBody::rotationalInertia() const {
    if (physics_) physics_->flushPending();
    if (!body_ || body_->GetType() != b2_dynamicBody) return 0;
    return body_->GetInertia() - body_->GetMass() * b2Dot(body_->GetLocalCenter(), body_->GetLocalCenter());
}

// For a body that is not dynamic this is the override, or (0, 0) when none is set.
Vec2 RigidBody::centerOfMass() const {
    if (physics_) physics_->flushPending();
    if (body_ && body_->GetType() == b2_dynamicBody) return fromB2(body_->GetLocalCenter());
    return centerOfMass_;
}

bool RigidBody::setLinearDrag(float drag) {
    if (!validNumber(drag, physics_limits::kMaxDrag, "linearDrag")) return false;
    linearDrag_ = drag;
    // The body gets the clamped drag while the field keeps the given one.
    if (body_) body_->SetLinearDamping(std::max(drag, 0.0f));
    return true;
}

bool RigidBody::setAngularDrag(float drag) {
    if (!validNumber(drag, physics_limits::kMaxDrag, "angularDrag")) return false;
    angularDrag_ = drag;
    if (body_) body_->SetAngularDamping(std::max(drag, 0.0f));
    return true;
}

bool RigidBody::setGravityScale(float scale) {
    if (!validNumber(scale, physics_limits::kMaxGravityScale, "gravityScale")) return false;
    gravityScale_ = scale;
    if (body_) {
        body_->SetGravityScale(scale);
        // Box2D does not integrate a sleeping body, so without this a resting body would ignore
        // the new scale until something else woke it.
        body_->SetAwake(true);
    }
    return true;
}

void RigidBody::setFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (!body_) return;
    body_->SetFixedRotation(freeze);  // resets the mass data
    // Without this the body would keep the mass summed from its fixtures at density 1 instead of
    // mass_.
    applyMass();
}

void RigidBody::setBullet(bool bullet) {
    bullet_ = bullet;
    if (body_) body_->SetBullet(bullet);
}

void RigidBody::setSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (body_) body_->SetSleepingAllowed(allowed);
}

Vec2 RigidBody::velocity() const { return body_ ? fromB2(body_->GetLinearVelocity()) : velocity_; }

bool RigidBody::setVelocity(Vec2 v) {
    if (!validNumber(v.x, physics_limits::kMaxSpeed, "velocity.x") ||
        !validNumber(v.y, physics_limits::kMaxSpeed, "velocity.y"))
        return false;
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(engine::toB2(v));
    return true;
}

float RigidBody::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

bool RigidBody::setAngularVelocity(float degreesPerSecond) {
    if (!validNumber(degreesPerSecond, physics_limits::kMaxAngularSpeed, "angularVelocity")) return false;
    // Counts as success, but the value is not stored either, so lifting the lock later does not
    // bring it back.
    if (freezeRotation_) return true;  // Box2D would still turn a locked body given a spin
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
    return true;
}

// Includes the spin about the centre of mass; without a body there is only the stored linear
// velocity.
Vec2 RigidBody::pointVelocity(Vec2 worldPoint) const {
    return body_ ? fromB2(body_->GetLinearVelocityFromWorldPoint(engine::toB2(worldPoint))) : velocity_;
}

// A null worldPoint means the push has no point of its own to check. The limit holds for each
// component, not for the vector's length.
bool RigidBody::validPush(Vec2 amount, const Vec2* worldPoint, const char* what) const {
    if (!validNumber(amount.x, physics_limits::kMaxForce, what) || !validNumber(amount.y, physics_limits::kMaxForce, what))
        return false;
    if (!worldPoint || physics_limits::insideWorld(*worldPoint)) return true;
    log::error("RigidBody on '", object().name, "': ", what, " at (", worldPoint->x, ", ", worldPoint->y,
               "), outside the world; refused");
    return false;
}

// Needs no settleMass: Box2D only adds the force up here and divides by the mass during the step.
void RigidBody::addForce(Vec2 force) {
    if (body_ && validPush(force, nullptr, "force")) body_->ApplyForceToCenter(engine::toB2(force), true);
}
void RigidBody::addForceAtPosition(Vec2 force, Vec2 worldPoint) {
    // The torque arm is measured from the centre of mass at the time of the call, so a queued mass
    // must be in place first.
    settleMass();
    if (body_ && validPush(force, &worldPoint, "force"))
        body_->ApplyForce(engine::toB2(force), engine::toB2(worldPoint), true);
}
void RigidBody::addTorque(float torque) {
    if (body_ && validNumber(torque, physics_limits::kMaxForce, "torque")) body_->ApplyTorque(torque, true);
}
// An impulse changes the velocity by the mass: a body made or turned dynamic in this frame gets
// its mass (and its shapes) first, not Box2D's placeholder.
void RigidBody::settleMass() {
    if (massDirty_ && physics_) physics_->flushPending();
}

// The velocity changes at once by impulse / mass: (4, 0) on a mass of 2 adds 2 m/s along x.
void RigidBody::addForceImpulse(Vec2 impulse) {
    settleMass();
    if (body_ && validPush(impulse, nullptr, "impulse")) body_->ApplyLinearImpulseToCenter(engine::toB2(impulse), true);
}
void RigidBody::addForceImpulseAtPosition(Vec2 impulse, Vec2 worldPoint) {
    settleMass();
    if (body_ && validPush(impulse, &worldPoint, "impulse"))
        body_->ApplyLinearImpulse(engine::toB2(impulse), engine::toB2(worldPoint), true);
}
// Divides by the rotational inertia in the same way; a body with a frozen rotation has none to
// divide by and does not spin.
void RigidBody::addTorqueImpulse(float angularImpulse) {
    settleMass();
    if (body_ && validNumber(angularImpulse, physics_limits::kMaxForce, "angular impulse"))
        body_->ApplyAngularImpulse(angularImpulse, true);
}

Vec2 RigidBody::position() const { return body_ ? fromB2(body_->GetPosition()) : transform().position().xy(); }

// The record pairs a rotation in degrees with the body angle it belongs to, and only the turn
// since then is added. With rot 370, bodyAngle 1.0 and a current angle of 1.1 the result is about
// 375.7, so full turns are kept.
float RigidBody::rotation() const {
    if (!body_ || record_ < 0) return transform().rotation();
    const BodyRecord& r = physics_->impl().records[static_cast<size_t>(record_)];
    return r.rot + wrapRadians(body_->GetAngle() - r.bodyAngle) * kRad2Deg;
}

// Queued shape or mass changes can move the centre, so they are applied before it is read.
Vec2 RigidBody::worldCenter() const {
    if (physics_) physics_->flushPending();
    return body_ ? fromB2(body_->GetWorldCenter()) : transform().position().xy();
}

// Without a body this is false, the same answer as for an awake one.
bool RigidBody::isSleeping() const { return body_ && !body_->IsAwake(); }
void RigidBody::wakeUp() {
    if (body_) body_->SetAwake(true);
}
void RigidBody::sleep() {
    if (body_) body_->SetAwake(false);
}

// Content values pass through the same checked setters as code. The inertia and centerOfMass
// fields read the stored overrides, not the values in effect.
MOTOFLIP_COMPONENT(RigidBody, PROPERTY(bodyType, std::string, bodyTypeName, setBodyTypeName),
                   PROPERTY(mass, float, mass, setMass), PROPERTY(inertia, float, inertia, setInertia),
                   PROPERTY(centerOfMass, Vec2, centerOfMassOverride, setCenterOfMass),
                   PROPERTY(linearDrag, float, linearDrag, setLinearDrag),
                   PROPERTY(angularDrag, float, angularDrag, setAngularDrag),
                   PROPERTY(gravityScale, float, gravityScale, setGravityScale),
                   PROPERTY(freezeRotation, bool, freezeRotation, setFreezeRotation),
                   PROPERTY(bullet, bool, bullet, setBullet),
                   PROPERTY(sleepingAllowed, bool, sleepingAllowed, setSleepingAllowed),
                   PROPERTY(velocity, Vec2, velocity, setVelocity),
                   PROPERTY(angularVelocity, float, angularVelocity, setAngularVelocity), OPERATION(wakeUp),
                   OPERATION(sleep));

}  // namespace engine
