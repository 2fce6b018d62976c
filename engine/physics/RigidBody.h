#pragma once
// A simulated body: dynamic (moved by forces and contacts), kinematic (moved by its velocity or
// its transform, pushes dynamic bodies, never pushed) or static.
//
// Units: metres, kilograms, seconds; angles and angular velocities in degrees (counter-clockwise
// positive); forces, torques and impulses pass to Box2D unchanged (a torque in N·m, an angular
// impulse in kg·m²/s).
//
// Colliders on this object, and on children that have no body of their own, are parts of this
// body. The mass is set directly, whatever the colliders' areas; the rotational inertia follows
// the solid colliders' shapes scaled to that mass unless `inertia` overrides it. Triggers add no
// mass.
//
// The transform and the body: after each physics step a moving body writes its world pose to its
// transform. A transform moved by code or a tween moves the body at the next step, keeping its
// velocity; a dynamic body under a parent rides the parent however it moves, its velocity then
// relative to the parent (see PhysicsWorld).
//
// Content fields: bodyType ("dynamic", "kinematic", "static"), mass, inertia (0: from the shapes),
// centerOfMass (local; sets the override), linearDrag, angularDrag, gravityScale, freezeRotation,
// bullet (continuous collision against other moving bodies), sleepingAllowed, velocity,
// angularVelocity.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class b2Body;

namespace engine {

enum class BodyType { Dynamic, Kinematic, Static };

class RigidBody final : public Component {
public:
    ~RigidBody() override;

    // A static or kinematic body turned dynamic starts falling at the next step.
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    std::string bodyTypeName() const;
    void setBodyTypeName(const std::string& name);  // an unknown name is logged and ignored

    float mass() const { return mass_; }
    bool setMass(float kilograms);  // within the physics limits; anything else is logged and refused
    float inertia() const { return inertia_; }
    bool setInertia(float kgM2);    // 0 (or less): from the shapes
    float rotationalInertia() const;  // in effect, about the centre of mass; 0 when not dynamic
    Vec2 centerOfMass() const;        // local, in effect
    Vec2 centerOfMassOverride() const { return centerOfMass_; }
    bool setCenterOfMass(Vec2 local);
    void resetCenterOfMass();         // back to the solid shapes' centroid

    // Box2D's damping. A negative value is kept as given (so code that adds to it reads back
    // what it wrote) but acts as 0: a negative damping would feed energy into the body every
    // step and, below -1/step, flip the sign of its velocity.
    float linearDrag() const { return linearDrag_; }
    bool setLinearDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    bool setAngularDrag(float drag);
    float gravityScale() const { return gravityScale_; }
    bool setGravityScale(float scale);

    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool freeze);  // liftable at any time; freezing stops the spin
    bool bullet() const { return bullet_; }
    void setBullet(bool bullet);
    bool sleepingAllowed() const { return sleepingAllowed_; }
    void setSleepingAllowed(bool allowed);

    Vec2 velocity() const;
    bool setVelocity(Vec2 metresPerSecond);
    float angularVelocity() const;             // degrees per second
    bool setAngularVelocity(float degreesPerSecond);  // ignored while the rotation is frozen
    Vec2 pointVelocity(Vec2 worldPoint) const;

    // Forces and torques act for the coming step; impulses change the momentum at once.
    // They wake the body; on a body that is not dynamic they do nothing. One beyond the
    // physics limits (or a point outside the world) is refused with an error in the log.
    void addForce(Vec2 force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint);
    void addTorque(float torque);
    void addForceImpulse(Vec2 impulse);
    void addForceImpulseAtPosition(Vec2 impulse, Vec2 worldPoint);
    void addTorqueImpulse(float angularImpulse);

    Vec2 position() const;     // world position of the body's origin (the object's position)
    float rotation() const;    // degrees, accumulated like the transform's
    Vec2 worldCenter() const;  // world centre of mass

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;

private:
    friend struct PhysicsWorld::Impl;
    friend class Collider;
    friend class ShapeBuilder;
    void applyMass();  // after the fixtures, the type or the rotation lock changed
    bool validPush(Vec2 amount, const Vec2* worldPoint, const char* what) const;
    // v within -most..most (an error in the log when not).
    bool validNumber(float v, float most, const char* what) const;
    void settleMass();  // a mass still queued is applied now

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float inertia_ = 0;
    bool centerOfMassSet_ = false;
    Vec2 centerOfMass_;
    float linearDrag_ = 0;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1;
    bool freezeRotation_ = false;
    bool bullet_ = false;
    bool sleepingAllowed_ = true;
    Vec2 velocity_;              // kept while there is no body, given to it when it is made
    float angularVelocity_ = 0;  // degrees per second, likewise

    PhysicsWorld* physics_ = nullptr;
    b2Body* body_ = nullptr;
    int record_ = -1;
    bool massDirty_ = false;
    bool reportedMass_ = false;
};

}  // namespace engine
