// Leaning on the ground and in the air, and the self-levelling in the air.
#include <cmath>

#include "engine/core/Object.h"
#include "game/bike/BikeBody.h"
#include "game/bike/newBikeController.h"

namespace game {

namespace {
constexpr float kLeanGuard = 180;      // no lean torque once spinning the pressed way faster than this
constexpr float kAirKneeSpin = 30;     // the air lean's factor changes at this spin
constexpr float kAirSoftFactor = 1.4f;
constexpr float kAirHardFactor = 1.15f;
constexpr float kLevelSpeed = 0.5f;    // self-levelling only when moving right faster than this
}  // namespace

void newBikeController::leanBackFunction() {
    if (!rotateClockwise) return;
    const float w = body::angularVelocity(moto);
    if (w < -kLeanGuard) return;
    float torque = -torqgueForce / reduceRotationMain;
    if (!isGround) torque /= (w >= -kAirKneeSpin ? kAirSoftFactor : kAirHardFactor);
    body::addTorque(moto, torque);
}

void newBikeController::leanForwardFunction() {
    if (!turnBackClockwise) return;
    const float w = body::angularVelocity(moto);
    if (w > kLeanGuard) return;
    float torque = isGround ? torqgueForceRatioBetween_F_and_B * torqgueForce / reduceRotationMain
                            : torqgueForce / reduceRotationMain / (w <= kAirKneeSpin ? kAirHardFactor : kAirSoftFactor);
    body::addTorque(moto, torque);
}

void newBikeController::motionNavigation() {
    if (notRotation || isGround) return;
    if (!touchFU_) rotation_NotFastBeyond360();
    else roration_FastBeyond360();
}

// Sign of the orientation quaternion's z, sin(angle / 2), worked out from the accumulated angle
// so that whole turns read as exactly 0 (the float sine of a whole turn is a hair off zero).
static int quaternionZSign(float degrees) {
    double a = std::fmod(static_cast<double>(degrees), 720.0);
    if (a < 0) a += 720.0;
    if (a == 0 || a == 360) return 0;
    return a < 360 ? 1 : -1;
}

// A zone may set the ratio to 0: that means no self-levelling, never an infinite torque.
static bool levellingTorque(float force, float ratio, float& out) {
    if (ratio == 0) return false;
    out = force / ratio;
    return std::isfinite(out);
}

void newBikeController::rotation_NotFastBeyond360() {
    float torque;
    if (body::velocity(moto).x > kLevelSpeed && quaternionZSign(object().transform().rotation()) >= 0 &&
        levellingTorque(torqgueForce, angleReturnRatio, torque))
        body::addTorque(moto, -torque);
}

void newBikeController::roration_FastBeyond360() {
    float torque;
    if (body::velocity(moto).x > kLevelSpeed && quaternionZSign(object().transform().rotation()) <= 0 &&
        levellingTorque(torqgueForce, angleReturnRatio, torque))
        body::addTorque(moto, torque);
}

float newBikeController::bodyAngle() const { return body::rotation(moto); }

}  // namespace game
