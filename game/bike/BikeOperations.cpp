// What level objects and zones call on the bike: gravity, drag, mass, drive pair, parenting,
// pushes and throws.
#include "engine/core/Object.h"
#include "game/bike/BikeBody.h"
#include "game/bike/newBikeController.h"

namespace game {

namespace {
constexpr float kBodyGravity = 2.0f;
constexpr float kWheelGravity = 0.9f;
constexpr float kRightBounce = 1000;
constexpr float kPendulumForce = 1200;
constexpr float kFedRounds = 100;
constexpr float kFedMaxSpin = 50;

// Direction from `from` to `to` taken in 3D, then used in the plane (so a depth difference
// shortens it, as level data expects).
engine::Vec2 planeDirection(engine::Vec3 from, engine::Vec3 to) {
    // For example, from (0, 0, 0) to (3, 4, 12) the length is 13, so the result is about (0.23,
    // 0.31). Its own length is 5/13, or 0.38, and a push along it is weaker by that factor.
    engine::Vec3 d = to - from;
    float len = d.length();
    // The negated test sends a NaN length here too, along with two points that coincide.
    if (!(len > 0)) return {};
    return {d.x / len, d.y / len};
}
}  // namespace

// Each body gets the full force, so a value of 100 pushes the bike as a whole with 300.
void newBikeController::forceOnAll(engine::Vec2 force) {
    body::addForce(moto, force);
    body::addForce(FontWheel, force);
    body::addForce(BackWheel, force);
}

void newBikeController::setPerent() {
    object().setParent(nullptr, true);
    resetG();
}

// While notSetParent is set the request is refused, but it starts a one-second timer that clears
// the flag. A later call can then attach the bike; the refused one is not retried.
void newBikeController::getPerent(engine::Object& t) {
    if (notSetParent) {
        invoke("ResetBoolParent", 1.0f);
        return;
    }
    object().setParent(&t, true);
}

void newBikeController::ResetBoolParent() { notSetParent = false; }

void newBikeController::resetG() {
    body::setGravityScale(moto, kBodyGravity);
    body::setGravityScale(BackWheel, kWheelGravity);
    body::setGravityScale(FontWheel, kWheelGravity);
}

void newBikeController::reduceG(float g, float g1) {
    body::setGravityScale(moto, g);
    body::setGravityScale(FontWheel, g1);
    body::setGravityScale(BackWheel, g1);
}

void newBikeController::changeG(float g, float g1) {
    body::setGravityScale(moto, g);
    body::setGravityScale(BackWheel, g1);
    body::setGravityScale(FontWheel, g1);
}

void newBikeController::reductionDrag(float d) {
    body::setLinearDrag(moto, d);
    body::setLinearDrag(FontWheel, d);
    body::setLinearDrag(BackWheel, d);
    // Kept for deceleration(), which rewrites the front wheel's drag on each step without braking
    // and uses this value while draging is set.
    dragIsFly = d;
}

void newBikeController::initDrag() {
    body::setLinearDrag(moto, 1);
    body::setLinearDrag(FontWheel, 1);
    body::setLinearDrag(BackWheel, 1);
}

void newBikeController::reduceSpeed(float d) { body::setLinearDrag(moto, d); }

void newBikeController::returnspeed() { body::setLinearDrag(moto, 1); }

// Puts back the drive values that start() saved, which undoes a "speedP" zone.
void newBikeController::setSpeed() {
    BackTireTorqueStep = initBackTireTorqueStep;
    maxBackTireTorque = initmaxBackTireTorque;
}

// Despite its name this assigns the mass, the same for all three bodies. setMass() is the reset to
// 1.
void newBikeController::getMass(float m) {
    body::setMass(FontWheel, m);
    body::setMass(BackWheel, m);
    body::setMass(moto, m);
}

void newBikeController::setMass() { getMass(1); }

void newBikeController::bounce(float force) { forceOnAll(object().transform().up() * force); }

void newBikeController::bounceUpPro(float force, const engine::Object& t) { forceOnAll(t.transform().up() * force); }

void newBikeController::bounceVT(float force) {
    forceOnAll(planeDirection(engine::Vec3{}, object().transform().position()) * force);
}

// The direction runs from p to the bike, so a positive force drives the bike away from p.
void newBikeController::collisionBounce(engine::Vec3 p, float force) {
    forceOnAll(planeDirection(p, object().transform().position()) * force);
}

void newBikeController::collisionBounceRight() { forceOnAll({kRightBounce, 0}); }

void newBikeController::collisionWithPendulum(engine::Vec3 p) { collisionBounce(p, kPendulumForce); }

void newBikeController::rbY() {
    const engine::Vec2 up = object().transform().up();
    body::addForce(moto, up * 850);
    body::addForce(FontWheel, up * 910);
    body::addForce(BackWheel, up * 820);
}

void newBikeController::FlyWhenTouchSolMove(float force) { forceOnAll(object().transform().up() * force); }

void newBikeController::FlyWithDerection(float force, float dx, float dy) {
    // Normalizing leaves dx and dy to give the direction alone: (3, 4) with a force of 10 becomes
    // an impulse of (6, 8) on each body.
    const engine::Vec2 impulse = engine::Vec2(dx, dy).normalized() * force;
    body::addImpulse(moto, impulse);
    body::addImpulse(FontWheel, impulse);
    body::addImpulse(BackWheel, impulse);
}

void newBikeController::ActionFed() {
    // Every round runs in this one call; the counter never resets, so a bike is fed only once.
    while (countActionFed < kFedRounds) {
        // Counted before the test below, so rounds in the air or above the spin limit are spent as
        // well. At a fifth of torqgueForce each, 100 rounds add at most 20 times torqgueForce.
        countActionFed += 1;
        if (isGround && body::angularVelocity(moto) <= kFedMaxSpin) body::addTorque(moto, torqgueForce / 5);
    }
}

}  // namespace game
