#pragma once
// Joints between this object's RigidBody and `connectedBody` (or a fixed point of the world when
// it is empty). A joint is made at the first physics step (or query) at which both bodies exist,
// and ends when either goes; it comes back when both are there again.
//
// Conventions: `anchor` is in this object's local space; `connectedAnchor` in the connected
// object's local space (world space without a connected body), and is worked out from `anchor`
// when `autoConfigureConnectedAnchor` is set. Angles are in degrees from where the bodies stood
// when the joint was made, speeds in degrees per second, counter-clockwise positive:
//   HingeJoint: this body's turn relative to the connected one (or to the world); put it on the
//               part that turns (a wheel joined to the frame) and the motor spins that part.
//   WheelJoint: put it on the chassis with the wheel as connectedBody; the axis is the chassis's,
//               and the speed and the motor are the wheel's spin relative to the chassis.
//
// Content fields (both): connectedBody (component ref), anchor, connectedAnchor,
// autoConfigureConnectedAnchor (true), enableCollision (false).
// HingeJoint: useLimits, lowerAngle, upperAngle, useMotor, motorSpeed, maxMotorTorque.
// WheelJoint: axis (local, (0, 1)), frequency (Hz, 4; 0 is rigid), dampingRatio (0.7), useMotor,
//             motorSpeed, maxMotorTorque. The spring's stiffness follows from the frequency and the
//             two bodies' masses when the joint is made or the frequency or damping is set.
// Changes to the plain fields take effect when the joint is next made; the setters act at once.
// A number beyond the physics limits is refused (a setter answers false; a joint whose plain
// fields hold one is not made), with an error in the log.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"

class b2Joint;
class b2Body;

namespace engine {

class RigidBody;

class Joint : public Component {
public:
    ~Joint() override;

    Ref<RigidBody> connectedBody;
    Vec2 anchor;
    Vec2 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false;

    bool isConnected() const { return joint_ != nullptr; }

    void onEnable() override;
    void onDisable() override;

protected:
    virtual b2Joint* create(b2Body* own, b2Body* other, Vec2 localAnchorOwn, Vec2 localAnchorOther) = 0;
    // The plain fields within the physics limits; else false with the reason.
    virtual bool usable(std::string& why) const;
    b2Joint* joint_ = nullptr;

private:
    friend struct PhysicsWorld::Impl;
    PhysicsWorld* physics_ = nullptr;
    bool queued_ = false;
};

// A joint with a motor that turns its part at a speed, up to a torque; the settings act at once
// on a joint already made.
class MotorJoint : public Joint {
public:
    bool useMotor() const { return useMotor_; }
    void enableMotor(bool on);
    float motorSpeed() const { return motorSpeed_; }  // degrees per second
    bool setMotorSpeed(float degreesPerSecond);
    float maxMotorTorque() const { return maxMotorTorque_; }
    bool setMaxMotorTorque(float torque);

protected:
    // Hands the three settings to the made joint.
    virtual void applyMotor() = 0;
    bool useMotor_ = false;
    float motorSpeed_ = 0;
    float maxMotorTorque_ = 10000;
};

class HingeJoint : public MotorJoint {
public:
    bool useLimits = false;
    float lowerAngle = 0;  // degrees
    float upperAngle = 0;

    void setLimits(float lowerDegrees, float upperDegrees);

    float jointAngle() const;  // degrees, this body relative to the connected one
    float jointSpeed() const;  // degrees per second, likewise

protected:
    b2Joint* create(b2Body* own, b2Body* other, Vec2 localAnchorOwn, Vec2 localAnchorOther) override;
    bool usable(std::string& why) const override;
    void applyMotor() override;
};

class WheelJoint : public MotorJoint {
public:
    Vec2 axis{0, 1};

    float frequency() const { return frequency_; }
    bool setFrequency(float hertz);
    float dampingRatio() const { return dampingRatio_; }
    bool setDampingRatio(float ratio);

    float jointSpeed() const;        // wheel's spin relative to this body, degrees per second
    float jointTranslation() const;  // of the wheel along the axis, metres (up the axis is positive)

protected:
    b2Joint* create(b2Body* own, b2Body* other, Vec2 localAnchorOwn, Vec2 localAnchorOther) override;
    bool usable(std::string& why) const override;
    void applyMotor() override;

private:
    void applySpring();
    float frequency_ = 4;
    float dampingRatio_ = 0.7f;
};

}  // namespace engine
