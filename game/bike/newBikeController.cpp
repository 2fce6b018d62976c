// Creation, the physics step, the drive and brake, the controls and the dust puffs.
#include "game/bike/newBikeController.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/bike/BikeBody.h"
#include "game/save/Data.h"
#include "game/session/MusicBackground.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"

namespace game {

// Set by awake(), so it refers to the bike that woke last. The head trigger and the carrying zone
// find the bike through it.
engine::Ref<newBikeController> newBikeController::instance;

namespace {
// A hold-to-gas puff burst is this many puffs 0.15 s apart, a landing burst one fewer.
constexpr float kPuffInterval = 0.15f;
// The counter is raised before it is compared, so counts 1 to 3 schedule another puff and the
// fourth ends the burst. The landing burst ends at the third in the same way.
constexpr float kLastGasPuffRepeat = 3;
constexpr float kLastLandingPuffRepeat = 2;
// The brake's nose-down pitch is added only while the body is not already turning nose-down
// (a guard like the leans' limit, at 0 degrees per second): every step of it tips the bike
// further over its front wheel, so unguarded it throws a braking rider on his head.
constexpr float kBrakeSpinGuard = 0;
}  // namespace

void newBikeController::awake() {
    if (auto* s = object().getComponent<engine::AudioSource>()) soundBG = s;
    if (auto* a = object().getComponent<engine::Animator>()) anim = a;
    instance = this;
    F = &object();
    vtFollow = &object();
    isFinished = levelFinished();
    if (soundBG && Data::muteSound()) soundBG->setMute(true);

    // Falls back to the root's own body. If that is missing too, moto stays empty and the physics
    // helpers read it as at rest.
    if (!moto) {
        moto = body::bodyOf(object());
        engine::log::error("bike '", object().name, "': field moto (the body's RigidBody) is not set",
                       moto ? "; using the root's own body" : "; the bike cannot move");
    }
    if (!FontWheel || !BackWheel)
        engine::log::error("bike '", object().name, "': FontWheel and BackWheel must name the wheels' RigidBody");
    if (!FontW || !BackW)
        engine::log::error("bike '", object().name, "': FontW and BackW (ground test centres) are not set; the bike never touches ground");
}

void newBikeController::start() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playBG_bikeGas();
    // The configured values are saved before any zone can change them, since setSpeed() returns to
    // them. The gas drives the wheels clockwise, which is negative, so subtracting makes the
    // second set stronger: a step of -60 would become -80, and a cut-off of -1000 would become
    // -1400.
    initBackTireTorqueStep = BackTireTorqueStep;
    BackTireTorqueStepB = BackTireTorqueStep - 20;
    maxBackTireTorqueB = maxBackTireTorque - 400;
    initmaxBackTireTorque = maxBackTireTorque;
}

void newBikeController::fixedUpdate() {
    // Goes first because the drive, the brake and the animation state all read isGround in this
    // same step.
    checkGround();
    motionNavigation();
    acceleration();
    deceleration();
    leanBackFunction();
    leanForwardFunction();
    DirectionalCompressionForce();
    UpdateAnimationState();
}

void newBikeController::checkGround() {
    // The back wheel is asked only when the front one finds nothing: either is ground enough.
    const bool onGround =
        (FontW && body::overlapsGround(FontW->transform().position().xy(), groundRadius, groundLayer)) ||
        (BackW && body::overlapsGround(BackW->transform().position().xy(), groundRadius, groundLayer));
    if (onGround) {
        isGround = true;
        // The flag was set in the air with the gas held, so this starts the landing burst.
        // CreateSeedDelay() clears it, which keeps the next step from starting another.
        if (delayCreateSeed && input != 0) CreateSeedDelay();
    } else {
        isGround = false;
        if (input != 0) delayCreateSeed = true;
    }
}

void newBikeController::acceleration() {
    if (input == 0 || isFinished || !isGround) return;
    const float cutOff = static_cast<float>(maxBackTireTorque);
    // Spin is counter-clockwise positive, so with a negative cut-off this adds torque until the
    // wheel spins clockwise faster than the limit. With -1000, a wheel at -900 is still driven and
    // one at -1100 is not.
    if (body::angularVelocity(BackWheel) >= cutOff) body::addTorque(BackWheel, BackTireTorqueStep);
    // The front wheel is tested on its own speed and gets the back wheel's torque divided by the
    // ratio, so the ratio must not be 0.
    if (body::angularVelocity(FontWheel) >= cutOff)
        body::addTorque(FontWheel, BackTireTorqueStep / torqgueForceRatioBetween_F_and_B);
}

void newBikeController::deceleration() {
    if (isBrake && !isFinished && isGround) {
        int bonus = 20;
        // Above a forward speed of 4 the brake also pitches the nose down and uses the smaller
        // bonus. At lower speeds the larger bonus of 20 makes the drag build up faster.
        if (body::velocity(moto).x > 4.0f) {
            if (body::angularVelocity(moto) >= -kBrakeSpinGuard)
                body::addTorque(moto, -torqgueForce / torqgueForceRatioWhenBrake);
            bonus = 5;
        }
        body::setMotorEnabled(backTire, false);
        const float step = engine::Time::fixedDeltaTime();
        // The drag piles up step by step, by brakeStep + bonus per second whatever the step
        // length. With a brakeStep of 10, a bonus of 5 and steps of 0.02 s, each step adds 0.3.
        body::setLinearDrag(FontWheel, body::linearDrag(FontWheel) + step * static_cast<float>(brakeStep + bonus));
    } else {
        // Drops the drag piled up by braking as soon as the brake is released, the bike leaves the
        // ground or the run is finished.
        body::setLinearDrag(FontWheel, draging ? dragIsFly : 0.0f);
    }
}

void newBikeController::DirectionalCompressionForce() {
    if (!pressure) return;
    static constexpr engine::Vec2 kDirections[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // Values 1 to 4 mean right, left, up and down. Others are rejected here because the value
    // indexes the table. The impulse below is repeated on each physics step while pressure is set.
    if (directionOfPressure < 1 || directionOfPressure > 4) return;
    body::addImpulse(moto, kDirections[directionOfPressure - 1] * forcePressure);
}

void newBikeController::UpdateAnimationState() {
    int value = 0;
    // The order sets the priority: leaning back or gas wins over leaning forward or braking, and
    // the dead state shows only when none of them is active.
    if (turnBackClockwise || input == -1) value = 1;
    else if (rotateClockwise || isBrake) value = 2;
    else if (isDie) value = 3;
    // In the air the vertical speed overrides the choice above: rising or falling slower than 0.5
    // gives 2, falling faster gives 1. At exactly -0.5 the earlier value stands.
    if (!isGround) {
        float vy = body::velocity(moto).y;
        if (vy > -0.5f) value = 2;
        else if (vy < -0.5f) value = 1;
    }
    if (anim) anim->setInteger("State", value);
}

// Controls. The session's handlers play the gas sound and start the clock; these only set flags.

void newBikeController::btGasDown() {
    // Must come before CreateSeed(), which does nothing while input is 0.
    input = -1;
    if (isGround) CreateSeed();
    else delayCreateSeed = true;
    // Swaps the two smoke objects on the first press; later presses find smokeDf inactive and skip
    // this.
    if (smokeDf && smokeDf->activeSelf()) {
        smokeDf->setActive(false);
        if (smokeAf) smokeAf->setActive(true);
    }
}

void newBikeController::btGasUp() { input = 0; }

void newBikeController::btBrakeDown() {
    isBrake = true;
    // Braking cancels the gas, and releasing the brake does not bring it back: the gas has to be
    // pressed again.
    input = 0;
}

void newBikeController::btBrakeUp() { isBrake = false; }

void newBikeController::btRotateClockwiseDown() {
    // Only the press is blocked after the finish. The release handler has no such test, so a lean
    // held at that moment can still be let go.
    if (isFinished) return;
    notRotation = true;
    rotateClockwise = true;
}

void newBikeController::btRotateClockwiseUp() {
    notRotation = false;
    rotateClockwise = false;
}

void newBikeController::btTurnBackClockwiseDown() {
    if (isFinished) return;
    notRotation = true;
    turnBackClockwise = true;
}

void newBikeController::btTurnBackClockwiseUp() {
    notRotation = false;
    turnBackClockwise = false;
}

// Dust puffs.

void newBikeController::CreateSeed() {
    // Tested again on each repeat, so the burst stops when the gas is released or the bike leaves
    // the ground.
    if (!isGround || input == 0 || levelFinished()) return;
    countCreateSeed += 1;
    if (Seed && PointSeed) world().instantiate(Seed, PointSeed->transform().position(), 0);
    if (countCreateSeed <= kLastGasPuffRepeat) invoke("CreateSeed", kPuffInterval);
    else countCreateSeed = 0;
}

void newBikeController::CreateSeedDelay() {
    if (levelFinished()) return;
    // Cleared on the first puff. The repeats come from invoke() and do not look at the flag, the
    // ground or the gas.
    delayCreateSeed = false;
    countCreateSeedDelay += 1;
    if (Seed && PointSeed) {
        engine::Vec3 p = PointSeed->transform().position();
        // Landing puffs appear half a unit further right than gas puffs, and at depth 0 instead of
        // the marker's own depth.
        world().instantiate(Seed, engine::Vec3(p.x + 0.5f, p.y, 0), 0);
    }
    if (countCreateSeedDelay <= kLastLandingPuffRepeat) invoke("CreateSeedDelay", kPuffInterval);
    else countCreateSeedDelay = 0;
}

// CreateSeed and CreateSeedDelay schedule themselves by name, so their entries here must match the
// strings they pass to invoke().
MOTOFLIP_COMPONENT(newBikeController,
    FIELD(FontWheel), FIELD(BackWheel), FIELD(moto), FIELD(angleReturnRatio), FIELD(input), FIELD(isGround),
    FIELD(isDie), FIELD(isFinished), FIELD(touchFU_), FIELD(draging), FIELD(notSetParent), FIELD(vtFollow),
    FIELD(bodyAfDie), FIELD(bikeAfDie), FIELD(wheelAfDie), FIELD(wheelAfDie1), FIELD(afDie), FIELD(afDie1),
    FIELD(smokeDf), FIELD(smokeAf), FIELD(Boom), FIELD(torqgueForce), FIELD(groundLayer), FIELD(groundRadius),
    FIELD(torqgueForceRatioWhenBrake), FIELD(torqgueForceRatioBetween_F_and_B), FIELD(reduceRotationMain), FIELD(F),
    FIELD(maxBackTireTorque), FIELD(maxBackTireTorqueB), FIELD(initmaxBackTireTorque), FIELD(BackTireTorqueStep),
    FIELD(initBackTireTorqueStep), FIELD(BackTireTorqueStepB), FIELD(brakeStep), FIELD(FontW), FIELD(BackW),
    FIELD(backTire), FIELD(PointSeed), FIELD(Seed), FIELD(pressure), FIELD(directionOfPressure),
    FIELD(forcePressure), FIELD(soundBG), FIELD(riderSkeleton), FIELD(bases), FIELD(down), FIELD(up),
    FIELD(up1Start), FIELD(up1Loop), FIELD(up1End), FIELD(up2Start), FIELD(up2Loop), FIELD(up2End), FIELD(die),
    FIELD(state), FIELD(upPro),
    // Controls.
    OPERATION(btGasDown), OPERATION(btGasUp), OPERATION(btBrakeDown), OPERATION(btBrakeUp),
    OPERATION(btRotateClockwiseDown), OPERATION(btRotateClockwiseUp), OPERATION(btTurnBackClockwiseDown),
    OPERATION(btTurnBackClockwiseUp),
    // Delayed calls and the animator's states.
    OPERATION(CreateSeed), OPERATION(CreateSeedDelay), OPERATION(ResetBoolParent), OPERATION(SetAnim),
    OPERATION(setUpPro), OPERATION(ttBase), OPERATION(ttUp), OPERATION(ttDown), OPERATION(ttDie),
    OPERATION(setAnimetionState),
    // For level objects and level data.
    OPERATION(playerDie), OPERATION(Finished), OPERATION(setPerent), OPERATION(resetG), OPERATION(reductionDrag),
    OPERATION(initDrag), OPERATION(reduceSpeed), OPERATION(returnspeed), OPERATION(setSpeed), OPERATION(getMass),
    OPERATION(setMass), OPERATION(bounce), OPERATION(bounceVT), OPERATION(collisionBounceRight), OPERATION(rbY),
    OPERATION(FlyWhenTouchSolMove), OPERATION(ActionFed));

}  // namespace game
