/*
 * Turns joint components into Box2D joints and keeps the two in step. Enabling a component queues
 * it; makePendingJoints then tries the queued ones, and makeJoint checks each, works out both
 * anchors and calls the component's create. An entry whose bodies are not there yet stays queued
 * for the next pass. When Box2D ends a joint along with a body, jointEnded queues the component
 * again. The motor, limit and spring setters store their value and also hand it to the Box2D joint
 * if there is one, so a later create starts from the same settings.
 */
#include "engine/physics/Joints.h"

#include <box2d/box2d.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// ---- the world's side -----------------------------------------------------------------------

void PhysicsWorld::Impl::queueJoint(Joint& j) {
    // The count goes up even for a joint already queued: carryBody caches the frame it found under
    // this number, and that search looks at enabled joints and their connectedBody.
    ++bodiesVersion;
    if (j.queued_) return;
    j.queued_ = true;
    pendingJoints.emplace_back(&j);
}

// Entries that must wait are moved to the front in their order and the rest is cut off. With A, B
// and C queued and only B waiting, B goes to slot 0, keep ends at 1 and the list shrinks to B.
void PhysicsWorld::Impl::makePendingJoints() {
    size_t keep = 0;
    for (size_t i = 0; i < pendingJoints.size(); ++i) {
        Joint* j = pendingJoints[i].get();
        if (!j) continue;
        if (makeJoint(*j)) {
            j->queued_ = false;
            continue;
        }
        pendingJoints[keep++] = pendingJoints[i];
    }
    pendingJoints.resize(keep);
}

// Anchors are placed from the transforms, which the sync before this has matched with the bodies.
bool PhysicsWorld::Impl::makeJoint(Joint& j) {
    // True means the entry is done with, whether the joint was made or given up; false keeps it
    // queued for a later try.
    if (j.joint_) return true;
    if (!j.isActiveAndEnabled() || j.object().dying()) return true;  // leaves the queue; onEnable requeues
    RigidBody* own = j.object().getComponent<RigidBody>();
    if (!own || !own->isActiveAndEnabled()) {
        if (!own) {
            log::error("joint on '", j.object().name, "': the object has no RigidBody; the joint is not made");
            return true;
        }
        return false;
    }
    if (!own->body_) return false;
    if (std::string why; !j.usable(why)) {
        log::error("joint on '", j.object().name, "': ", why, "; the joint is not made");
        return true;
    }
    b2Body* other = ground;
    Vec2 otherAnchor;
    const Vec2 worldAnchor = own->transform().transformPoint(j.anchor);
    // An empty reference means a joint to the world, while one that was set but now gives null
    // means the body is gone, so the two cases are told apart before get() is called.
    if (j.connectedBody == Ref<RigidBody>()) {
        otherAnchor = j.autoConfigureConnectedAnchor ? worldAnchor : j.connectedAnchor;
    } else {
        RigidBody* rb = j.connectedBody.get();
        if (!rb) return true;  // it was destroyed: nothing to join to
        if (!rb->body_) return false;
        if (rb == own) {
            log::error("joint on '", j.object().name, "': connectedBody is its own body; the joint is not made");
            return true;
        }
        other = rb->body_;
        const Transform& t = rb->transform();
        Vec2 world = j.autoConfigureConnectedAnchor ? worldAnchor : t.transformPoint(j.connectedAnchor);
        // Only the position and the turn are undone, because Box2D bodies have no scale. A body at
        // (10, 5) turned 90 degrees with the world point (10, 6) gives the offset (0, 1), which
        // turns back to (1, 0).
        otherAnchor = (world - t.position().xy()).rotated(-t.rotation());
    }
    const Transform& ownT = own->transform();
    const Vec2 ownAnchor = (worldAnchor - ownT.position().xy()).rotated(-ownT.rotation());
    if (!physics_limits::insideWorld(worldAnchor) || !physics_limits::insideWorld(otherAnchor) ||
        !physics_limits::withinMagnitude(ownAnchor, physics_limits::kWorldExtent)) {
        log::error("joint on '", j.object().name, "': its anchors lie outside the world; the joint is not made");
        return true;
    }
    // Without a connected body the anchor is a world point: the ground body sits at the origin.
    j.joint_ = j.create(own->body_, other, ownAnchor, otherAnchor);
    if (j.joint_) {
        ++bodiesVersion;
        j.joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
        if (j.autoConfigureConnectedAnchor && other != ground)
            j.connectedAnchor = j.connectedBody->transform().inverseTransformPoint(worldAnchor);
    }
    return true;
}

void PhysicsWorld::Impl::destroyJoint(Joint& j) {
    ++bodiesVersion;
    if (j.joint_) {
        b2->DestroyJoint(j.joint_);
        j.joint_ = nullptr;
    }
}

void PhysicsWorld::Impl::jointEnded(Joint& j) {
    ++bodiesVersion;
    // Box2D is already freeing this joint, so the pointer is only dropped; destroying it here
    // would free it twice.
    j.joint_ = nullptr;
    if (j.isActiveAndEnabled() && !j.object().dying()) queueJoint(j);
}

// ---- components -----------------------------------------------------------------------------

// The plain fields, checked when the joint is made.
bool Joint::usable(std::string& why) const {
    using namespace physics_limits;
    if (!withinMagnitude(anchor, kMaxShapeSize) || !withinMagnitude(connectedAnchor, kWorldExtent)) {
        why = "anchor or connectedAnchor lies beyond the physics limits";
        return false;
    }
    return true;
}

bool HingeJoint::usable(std::string& why) const {
    using namespace physics_limits;
    if (!Joint::usable(why)) return false;
    if (!withinMagnitude(lowerAngle, kMaxAngle) || !withinMagnitude(upperAngle, kMaxAngle)) {
        why = concat("lowerAngle ", lowerAngle, " or upperAngle ", upperAngle, " is beyond ", kMaxAngle, " degrees");
        return false;
    }
    return true;
}

bool WheelJoint::usable(std::string& why) const {
    if (!Joint::usable(why)) return false;
    // Written as not greater, so that a NaN length is refused along with a zero one; neither would
    // give create a direction.
    if (!physics_limits::withinMagnitude(axis, 1e6f) || !(axis.length() > 1e-6f)) {
        why = concat("axis (", axis.x, ", ", axis.y, ") is not a direction");
        return false;
    }
    return true;
}

// The Box2D joint holds this component's address in its user data, so it must not outlive the
// component.
Joint::~Joint() {
    if (joint_ && physics_) physics_->impl().destroyJoint(*this);
}

void Joint::onEnable() {
    physics_ = &world().module<PhysicsWorld>();
    physics_->impl().queueJoint(*this);
}

void Joint::onDisable() {
    if (physics_) physics_->impl().destroyJoint(*this);
}

namespace {
bool withinOr(const Component& c, float v, float most, const char* what) {
    if (physics_limits::withinMagnitude(v, most)) return true;
    log::error("joint on '", c.object().name, "': ", what, " ", v, " must be from ", -most, " to ", most, "; kept");
    return false;
}
}  // namespace

b2Joint* HingeJoint::create(b2Body* own, b2Body* other, Vec2 localAnchorOwn, Vec2 localAnchorOther) {
    // Box2D measures body B against body A: B is this body, so the angle, the speed and the motor
    // are this body's turn relative to the one that holds it.
    b2RevoluteJointDef def;
    def.bodyA = other;
    def.bodyB = own;
    def.localAnchorA = toB2(localAnchorOther);
    def.localAnchorB = toB2(localAnchorOwn);
    // Taking the present difference as zero makes the limits count from the pose at creation: with
    // this body at 30 degrees and the other at 10, the reference is 20 and the joint angle starts
    // at 0.
    def.referenceAngle = own->GetAngle() - other->GetAngle();
    def.collideConnected = enableCollision;
    def.enableLimit = useLimits;
    // Box2D needs the lower limit to be no greater than the upper; fields of 30 and -10 become the
    // range -10 to 30.
    def.lowerAngle = std::min(lowerAngle, upperAngle) * kDeg2Rad;
    def.upperAngle = std::max(lowerAngle, upperAngle) * kDeg2Rad;
    def.enableMotor = useMotor_;
    def.motorSpeed = motorSpeed_ * kDeg2Rad;
    def.maxMotorTorque = maxMotorTorque_;
    return own->GetWorld()->CreateJoint(&def);
}

void MotorJoint::enableMotor(bool on) {
    useMotor_ = on;
    if (joint_) applyMotor();
}

bool MotorJoint::setMotorSpeed(float degreesPerSecond) {
    if (!withinOr(*this, degreesPerSecond, physics_limits::kMaxAngularSpeed, "motorSpeed")) return false;
    motorSpeed_ = degreesPerSecond;
    if (joint_) applyMotor();
    return true;
}

bool MotorJoint::setMaxMotorTorque(float torque) {
    if (!withinOr(*this, torque, physics_limits::kMaxForce, "maxMotorTorque")) return false;
    maxMotorTorque_ = std::max(torque, 0.0f);
    if (joint_) applyMotor();
    return true;
}

void HingeJoint::applyMotor() {
    auto* r = static_cast<b2RevoluteJoint*>(joint_);
    r->EnableMotor(useMotor_);
    r->SetMotorSpeed(motorSpeed_ * kDeg2Rad);
    r->SetMaxMotorTorque(maxMotorTorque_);
}

void HingeJoint::setLimits(float lowerDegrees, float upperDegrees) {
    // Both bounds are checked before either is stored, so a refused one leaves the old pair and
    // useLimits untouched.
    if (!withinOr(*this, lowerDegrees, physics_limits::kMaxAngle, "lowerAngle") ||
        !withinOr(*this, upperDegrees, physics_limits::kMaxAngle, "upperAngle"))
        return;
    lowerAngle = std::min(lowerDegrees, upperDegrees);
    upperAngle = std::max(lowerDegrees, upperDegrees);
    useLimits = true;
    if (!joint_) return;
    auto* r = static_cast<b2RevoluteJoint*>(joint_);
    r->SetLimits(lowerAngle * kDeg2Rad, upperAngle * kDeg2Rad);
    r->EnableLimit(true);
}

float HingeJoint::jointAngle() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointAngle() * kRad2Deg : 0;
}
float HingeJoint::jointSpeed() const {
    return joint_ ? static_cast<b2RevoluteJoint*>(joint_)->GetJointSpeed() * kRad2Deg : 0;
}

b2Joint* WheelJoint::create(b2Body* own, b2Body* other, Vec2 localAnchorOwn, Vec2 localAnchorOther) {
    b2WheelJointDef def;
    // Box2D keeps the wheel axis in body A's frame, so this body is A here, the reverse of the
    // hinge; the speed of B relative to A is then the wheel's spin.
    def.bodyA = own;
    def.bodyB = other;
    def.localAnchorA = toB2(localAnchorOwn);
    def.localAnchorB = toB2(localAnchorOther);
    Vec2 a = axis.normalized();
    def.localAxisA = toB2(a.length() > 0 ? a : Vec2(0, 1));
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor_;
    def.motorSpeed = motorSpeed_ * kDeg2Rad;
    def.maxMotorTorque = maxMotorTorque_;
    b2Joint* j = own->GetWorld()->CreateJoint(&def);
    // applySpring works through joint_, which makeJoint sets only after create returns, so it is
    // set early here.
    joint_ = j;
    applySpring();
    return j;
}

// Box2D 2.4 takes a stiffness and a damping; they follow from the frequency and the two masses.
void WheelJoint::applySpring() {
    if (!joint_) return;
    auto* w = static_cast<b2WheelJoint*>(joint_);
    float stiffness = 0, damping = 0;
    // With masses 8 and 2 the mass used is 8 * 2 / (8 + 2) = 1.6; at 4 Hz and a ratio of 0.7 that
    // gives a stiffness of about 1011 and a damping of about 56.
    if (frequency_ > 0) b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, w->GetBodyA(), w->GetBodyB());
    w->SetStiffness(stiffness);
    w->SetDamping(damping);
}

bool WheelJoint::setFrequency(float hertz) {
    if (!withinOr(*this, hertz, physics_limits::kMaxFrequency, "frequency")) return false;
    frequency_ = std::max(hertz, 0.0f);
    applySpring();
    return true;
}

bool WheelJoint::setDampingRatio(float ratio) {
    if (!withinOr(*this, ratio, physics_limits::kMaxFrequency, "dampingRatio")) return false;
    dampingRatio_ = std::max(ratio, 0.0f);
    applySpring();
    return true;
}

void WheelJoint::applyMotor() {
    auto* w = static_cast<b2WheelJoint*>(joint_);
    w->EnableMotor(useMotor_);
    w->SetMotorSpeed(motorSpeed_ * kDeg2Rad);
    w->SetMaxMotorTorque(maxMotorTorque_);
}

float WheelJoint::jointSpeed() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointAngularSpeed() * kRad2Deg : 0;
}
float WheelJoint::jointTranslation() const {
    return joint_ ? static_cast<b2WheelJoint*>(joint_)->GetJointTranslation() : 0;
}

#define MF_JOINT_FIELDS                                                                          \
    FIELD(connectedBody), FIELD(anchor), FIELD(connectedAnchor), FIELD(autoConfigureConnectedAnchor), \
        FIELD(enableCollision)

// The motor settings name their setters, so a value set this way meets the same range check as one
// set from code; the plain fields above are left to usable.
#define MF_MOTOR_FIELDS                                                                          \
    PROPERTY(useMotor, bool, useMotor, enableMotor), PROPERTY(motorSpeed, float, motorSpeed, setMotorSpeed), \
        PROPERTY(maxMotorTorque, float, maxMotorTorque, setMaxMotorTorque)

MOTOFLIP_COMPONENT(HingeJoint, MF_JOINT_FIELDS, MF_MOTOR_FIELDS, FIELD(useLimits), FIELD(lowerAngle),
                   FIELD(upperAngle));
MOTOFLIP_COMPONENT(WheelJoint, MF_JOINT_FIELDS, MF_MOTOR_FIELDS, FIELD(axis),
                   PROPERTY(frequency, float, frequency, setFrequency),
                   PROPERTY(dampingRatio, float, dampingRatio, setDampingRatio));

}  // namespace engine
