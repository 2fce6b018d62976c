// Leaning, self-levelling and flip counting.
#include <gtest/gtest.h>

#include <cmath>

#include "BikeRig.h"
#include "game/bike/BikeRunStats.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/bike/Shell.h"

namespace game::test {
namespace {

using A = BikeTestAccess;

// Tests the bike's air control in two ways. Most tests disable the controller after one step, set
// spin, speed, angle and flags by hand and call a single function, so that the recorded torques or
// the flip count come from that call alone; one test lets the physics steps drive the controller
// through its button handlers. Positive torque turns counter-clockwise and negative clockwise. The
// flip tests turn the body by code and call the shell's trigger handlers themselves.
struct LeanFixture : ::testing::Test {
    BikeRig rig{false};
    newBikeController* b = nullptr;
    TraceRecorder trace;
    void SetUp() override {
        b = &rig.spawn({0, 5});
        rig.steps(1);
        b->setEnabled(false);  // only the unit-called step hands torques over
        trace.clear();
    }
    // Sets the body's spin and returns what the body reads back (the conversions may round).
    float spin(float degreesPerSecond) {
        rig.body().setAngularVelocity(degreesPerSecond);
        return rig.body().angularVelocity();
    }
};

TEST_F(LeanFixture, LeanTorquesOnTheGroundAndInTheAirWithTheirGuards) {
    enum Control { CW, CCW };
    struct Case { Control control; bool ground; float spin; float torque; };  // torque 0: none
    // A lean stops once the bike spins faster than 180 degrees per second in its own direction:
    // -180 still gets torque, -181 none, and spin the other way, such as 500, does not limit it.
    // In the air the size also changes beyond 30 in that direction: clockwise grows from 2380.952
    // to 2898.551, counter-clockwise drops from 2898.551 to 2380.952.
    const Case cases[] = {
        {CW, true, 0, -3333.333f},     {CW, true, -180, -3333.333f},  {CW, true, -181, 0},
        {CW, true, 500, -3333.333f},
        {CCW, true, 0, 4000},          {CCW, true, 180, 4000},        {CCW, true, 181, 0},
        {CW, false, 0, -2380.952f},    {CW, false, -30, -2380.952f},  {CW, false, -31, -2898.551f},
        {CW, false, -180, -2898.551f}, {CW, false, -181, 0},          {CW, false, 90, -2380.952f},
        {CCW, false, 0, 2898.551f},    {CCW, false, 30, 2898.551f},   {CCW, false, 31, 2380.952f},
        {CCW, false, 180, 2380.952f},  {CCW, false, 181, 0},          {CCW, false, -90, 2898.551f},
    };
    for (const Case& c : cases) {
        float read = spin(c.spin);
        // The limits are tested one degree apart, so the spin must read back almost exactly or a
        // case would land on the wrong side.
        ASSERT_NEAR(read, c.spin, 1e-3);
        b->isGround = c.ground;
        A::rotateClockwise(*b) = c.control == CW;
        A::turnBackClockwise(*b) = c.control == CCW;
        trace.clear();
        // Both functions run in each case although one control is held, so a single recorded
        // torque also shows that the other function stayed idle.
        b->leanBackFunction();
        b->leanForwardFunction();
        auto t = trace.torquesOn(&rig.body());
        SCOPED_TRACE(::testing::Message() << (c.control == CW ? "cw " : "ccw ") << (c.ground ? "ground " : "air ") << c.spin);
        if (c.torque == 0) {
            EXPECT_TRUE(t.empty());
        } else {
            ASSERT_EQ(t.size(), 1u);
            EXPECT_NEAR(t[0], c.torque, 0.01f);
        }
    }
}

TEST_F(LeanFixture, BothRotationControlsApplyBothTorquesClockwiseFirst) {
    spin(0);
    b->isGround = true;
    A::rotateClockwise(*b) = true;
    A::turnBackClockwise(*b) = true;
    // leanBackFunction answers the clockwise control, so calling it first puts the negative torque
    // first. The two are applied separately and not merged, leaving a net 666.667
    // counter-clockwise.
    b->leanBackFunction();
    b->leanForwardFunction();
    auto t = trace.torquesOn(&rig.body());
    ASSERT_EQ(t.size(), 2u);
    EXPECT_NEAR(t[0], -3333.333f, 0.01f);
    EXPECT_NEAR(t[1], 4000, 0.01f);
}

TEST_F(LeanFixture, SelfLevellingModesAngleSpeedAndRatio) {
    struct Case { bool fu; float vx; float angle; float ratio; float torque; };  // torque 0: none
    // The size is 4000 divided by the ratio: 4000 / 7 = 571.4286 and 4000 / 9 = 444.4444. Without
    // the FU flag the torque is clockwise and angles 0 and 360 still count, while -90 and 400 do
    // not; with it the signs are mirrored. The speed must be above 0.5 to the right: 0.5 and -3
    // give nothing, 0.51 does.
    const Case cases[] = {
        {false, 5, 90, 7, -571.4286f},  {false, 5, 0, 7, -571.4286f},   {false, 5, -90, 7, 0},
        {false, 5, 360, 7, -571.4286f}, {false, 5, 400, 7, 0},          {false, 5, 90, 9, -444.4444f},
        {false, 0.5f, 90, 7, 0},        {false, 0.51f, 90, 7, -571.4286f}, {false, -3, 90, 7, 0},
        {true, 5, -90, 7, 571.4286f},   {true, 5, 0, 7, 571.4286f},     {true, 5, 90, 7, 0},
        {true, 5, -400, 7, 0},          {true, 0.5f, -90, 7, 0},
        // A zero ratio (a zone may carry one) adds nothing rather than an infinite torque.
        {false, 5, 90, 0, 0},           {true, 5, -90, 0, 0},
    };
    for (const Case& c : cases) {
        b->isGround = false;
        A::notRotation(*b) = false;
        b->touchFU_ = c.fu;
        b->angleReturnRatio = c.ratio;
        // No physics step runs between these settings and the call, so the function sees exactly
        // the speed and angle of the table.
        rig.body().setVelocity({c.vx, 0});
        b->object().transform().setRotation(c.angle);
        trace.clear();
        b->motionNavigation();
        auto t = trace.torquesOn(&rig.body());
        SCOPED_TRACE(::testing::Message() << (c.fu ? "FU " : "") << "vx " << c.vx << " angle " << c.angle << " ratio " << c.ratio);
        if (c.torque == 0) {
            EXPECT_TRUE(t.empty());
        } else {
            ASSERT_EQ(t.size(), 1u);
            EXPECT_NEAR(t[0], c.torque, 0.01f);
        }
    }
}

TEST_F(LeanFixture, NoSelfLevellingOnTheGroundOrWhileARotationIsHeld) {
    // Speed 5 and angle 45 would bring a levelling torque in the air, so the empty trace is due to
    // the two guards, tried one at a time.
    rig.body().setVelocity({5, 0});
    b->object().transform().setRotation(45);
    b->isGround = true;
    b->motionNavigation();
    b->isGround = false;
    A::notRotation(*b) = true;
    b->motionNavigation();
    EXPECT_TRUE(trace.entries.empty());
}

TEST(BikeAirControl, HoldingARotationSuspendsSelfLevellingUntilReleased) {
    BikeRig rig(false);
    newBikeController& b = rig.spawn({0, 50});
    rig.steps(1);
    rig.body().setVelocity({6, 0});
    b.object().transform().setRotation(30);
    // At angle 30 and speed 6 levelling would push clockwise, the opposite of the lean held below,
    // so the sign alone tells the two apart.
    rig.steps(1);
    TraceRecorder trace;
    b.btTurnBackClockwiseDown();
    rig.steps(3);
    for (float t : trace.torquesOn(&rig.body())) EXPECT_GT(t, 0) << "only the counter-clockwise lean";
    b.btTurnBackClockwiseUp();
    trace.clear();
    rig.steps(1);
    auto t = trace.torquesOn(&rig.body());
    ASSERT_EQ(t.size(), 1u);
    // The rig's own ratio applies here: -571.4286 is -4000 / 7, back on the first step after the
    // release.
    EXPECT_NEAR(t[0], -571.4286f, 0.01f);
}

// Flip counting in the body's trigger, unit-called with the body turned by code.
struct FlipFixture : ::testing::Test {
    BikeRig rig{false};
    newBikeController* b = nullptr;
    Shell* shell = nullptr;
    void SetUp() override {
        b = &rig.spawn({0, 5});
        rig.steps(1);
        b->setEnabled(false);
        // Without gravity on any of the three bodies, the steps that turnTo runs do not pull the
        // bike down.
        rig.body().setGravityScale(0);
        rig.front().setGravityScale(0);
        rig.back().setGravityScale(0);
        rig.body().setFreezeRotation(true);  // the body keeps exactly the angle it is turned to
        shell = &rig.shell();
    }
    // Turns the body in one go, clears its spin and runs a step. The check needs the angle to be
    // kept beyond a full turn: 760 must not come back as 40, or the flip counts would be lost.
    void turnTo(float angle) {
        b->object().transform().setRotation(angle);
        rig.body().setAngularVelocity(0);
        rig.steps(1);
        ASSERT_NEAR(b->bodyAngle(), angle, 0.01f);
    }
};

TEST_F(FlipFixture, FlipsAreTurnsOf250DegreesBetweenLeavingAndTouchingGround) {
    struct Case { float leave; float land; int handed; };  // handed 0: nothing for the session
    // The count is the whole number of 250s in the turn, whichever its direction: 10 to 509 is 499
    // and gives 1, 0 to 500 gives exactly 2, 0 to -749 gives 2, 0 to 760 gives 3, and 720 to 360
    // is 360 and gives 1.
    const Case cases[] = {{0, 249, 0}, {0, 250.5f, 1}, {0, 360, 1}, {0, -360, 1}, {10, 509, 1},
                          {0, 500, 2}, {0, -749, 2}, {0, 760, 3}, {720, 360, 1}};
    for (const Case& c : cases) {
        engine::Collider& ground = rig.farZone("Untagged", 8);
        // The session keeps adding up over the cases, so each one is measured as a difference.
        const float before = rig.session.flipsHanded();
        turnTo(c.leave);
        shell->onTriggerExit(ground);
        turnTo(c.land);
        shell->onTriggerEnter(ground);
        SCOPED_TRACE(::testing::Message() << c.leave << " -> " << c.land);
        EXPECT_FLOAT_EQ(rig.session.flipsHanded() - before, static_cast<float>(c.handed));
    }
}

TEST_F(FlipFixture, OnlyLayers8And10CountAndTheLastExitIsComparedWhicheverColliderItWas) {
    engine::Collider& ground8 = rig.farZone("Untagged", 8);
    engine::Collider& ground10 = rig.farZone("Untagged", 10);
    engine::Collider& other = rig.farZone("Untagged", 0);
    turnTo(0);
    shell->onTriggerExit(ground8);
    turnTo(300);
    shell->onTriggerExit(other);  // not a flip layer: the exit angle stays 0
    EXPECT_EQ(A::angleAf(*shell), 0);
    shell->onTriggerEnter(other);
    EXPECT_FLOAT_EQ(rig.session.flipsHanded(), 0);
    // The exit was on layer 8 and this entry is on layer 10: one stored angle serves both layers,
    // and 300 degrees holds one 250.
    shell->onTriggerEnter(ground10);  // 300 from the last exit of any flip-layer collider
    EXPECT_FLOAT_EQ(rig.session.flipsHanded(), 1);
    EXPECT_EQ(bikeRunStats().flips, 1);
}

TEST_F(FlipFixture, AFlipAfterTheFinishIsCountedButNotHandedOver) {
    engine::Collider& ground = rig.farZone("Untagged", 8);
    turnTo(0);
    shell->onTriggerExit(ground);
    // 380 degrees hold one 250, so the shell's own counter goes to 1 while the session and the run
    // statistics stay at 0.
    turnTo(-380);
    rig.session.game().isFinished = true;
    shell->onTriggerEnter(ground);
    EXPECT_EQ(A::countRotation(*shell), 1);
    EXPECT_FLOAT_EQ(rig.session.flipsHanded(), 0);
    EXPECT_EQ(bikeRunStats().flips, 0);
}

}  // namespace
}  // namespace game::test
