// Creation, the drive and brake, the controls, smoke and dust puffs.
#include <gtest/gtest.h>

#include "BikeRig.h"
#include "game/bike/BikeRunStats.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "game/save/Data.h"

namespace game::test {
namespace {

using A = BikeTestAccess;

TEST(BikeCreation, TakesItsOwnPartsAndTheSessionsFlagsWhenCreated) {
    BikeRig rig;
    // The flags go in before the spawn because the bike reads them while it is created; the checks
    // below run without a single step.
    rig.session.game().isFinished = true;
    rig.session.useStore();
    Data::muteSound(true);
    newBikeController& b = rig.spawn();
    EXPECT_EQ(newBikeController::instance.get(), &b);
    EXPECT_EQ(b.F.get(), &b.object());
    EXPECT_EQ(b.vtFollow.get(), &b.object());
    EXPECT_TRUE(b.isFinished);
    ASSERT_TRUE(b.soundBG);
    EXPECT_TRUE(b.soundBG->mute());
    EXPECT_EQ(A::anim(b), b.object().getComponent<engine::Animator>());
    rig.session.game().isFinished = false;  // a copy: nothing updates it later
    rig.steps(2);
    EXPECT_TRUE(b.isFinished);
}

TEST(BikeCreation, TheFirstFrameAsksForTheGasSoundAndSavesBothDrivePairs) {
    struct Case { int cutOff; float step; int boostedCutOff; float boostedStep; };
    // Two different pairs show that the boost is a fixed offset and not a factor: both cut-offs
    // move by -400 (-1500 to -1900, -1200 to -1600) and both steps by -20.
    const Case cases[] = {{-1500, -50, -1900, -70}, {-1200, -30, -1600, -50}};
    for (const Case& c : cases) {
        BikeRig rig;
        MusicBackground& music = rig.session.addMusic();
        newBikeController& b = rig.spawn();
        b.maxBackTireTorque = c.cutOff;  // as a template would set them
        b.BackTireTorqueStep = c.step;
        // Spawning alone must not ask for the sound; the first frame does.
        EXPECT_FALSE(music.SoundGaxPlaying);
        rig.steps(1);
        EXPECT_TRUE(music.SoundGaxPlaying);
        EXPECT_EQ(b.initmaxBackTireTorque, c.cutOff);
        EXPECT_EQ(b.maxBackTireTorqueB, c.boostedCutOff);
        EXPECT_FLOAT_EQ(b.initBackTireTorqueStep, c.step);
        EXPECT_FLOAT_EQ(b.BackTireTorqueStepB, c.boostedStep);
        rig.steps(5);
        EXPECT_TRUE(music.SoundGaxPlaying);  // one engine start; the guard lasts 2 s
    }
}

TEST(BikeCreation, ControlsAreOperationsThatButtonsBindByName) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.steps(1);
    struct Case { const char* op; float input; bool brake, cw, ccw, notRotation; };
    // The rows run in order on one bike, so each expectation builds on the rows before it and they
    // cannot be reordered. Braking sets input from -1 back to 0, the next gas press restores -1
    // with the brake still held, and releasing the brake leaves the gas on.
    const Case cases[] = {
        {"btGasDown", -1, false, false, false, false},  {"btBrakeDown", 0, true, false, false, false},
        {"btGasDown", -1, true, false, false, false},   {"btBrakeUp", -1, false, false, false, false},
        {"btGasUp", 0, false, false, false, false},     {"btRotateClockwiseDown", 0, false, true, false, true},
        {"btTurnBackClockwiseDown", 0, false, true, true, true},
        // Releasing one of two held rotations clears notRotation although the other is held.
        {"btRotateClockwiseUp", 0, false, false, true, false}, {"btTurnBackClockwiseUp", 0, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The call goes through the registry by name, so a control that is no longer registered
        // under its name fails here even if the method still works.
        ASSERT_TRUE(engine::Registry::instance().callOnObject(b.object(), c.op)) << c.op;
        EXPECT_EQ(b.input, c.input) << c.op;
        EXPECT_EQ(A::isBrake(b), c.brake) << c.op;
        EXPECT_EQ(A::rotateClockwise(b), c.cw) << c.op;
        EXPECT_EQ(A::turnBackClockwise(b), c.ccw) << c.op;
        EXPECT_EQ(A::notRotation(b), c.notRotation) << c.op;
    }
}

TEST(BikeCreation, RotationPressesAreIgnoredOnceFinishedButReleasesAlwaysWork) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    // Pressed before the finish, so that there is a held rotation for the release below to clear.
    b.btRotateClockwiseDown();
    b.isFinished = true;
    b.btTurnBackClockwiseDown();
    EXPECT_FALSE(A::turnBackClockwise(b));
    b.btRotateClockwiseUp();
    EXPECT_FALSE(A::rotateClockwise(b));
    EXPECT_FALSE(A::notRotation(b));
}

// The drive, brake and push are unit-called with the bike's own step switched off, so that
// only the call under test hands anything to the physics.
struct StepFixture : ::testing::Test {
    // No ground, so isGround holds what a test writes to it. The recorder is declared after the
    // rig and is therefore destroyed first, unhooking itself while the world is still alive.
    BikeRig rig{false};
    newBikeController* b = nullptr;
    TraceRecorder trace;
    void SetUp() override {
        b = &rig.spawn({0, 5});
        // This step has to come before the controller is disabled, as the saved pairs would
        // otherwise be missing.
        rig.steps(1);  // first frame: drive pairs saved
        b->setEnabled(false);
        rig.body().setGravityScale(0);
        rig.front().setGravityScale(0);
        rig.back().setGravityScale(0);
        // Drops whatever the first frame recorded, so tests start from an empty trace.
        trace.clear();
    }
};

TEST_F(StepFixture, EachWheelIsDrivenWhileItSpinsNoFasterForwardThanTheCutOff) {
    struct Case { float spin; bool driven; };
    // Forward spin is negative and the cut-off is -1500, inclusive: -1500 is still driven, -1500.5
    // is not. Spinning backwards at 300 is far from the cut-off and is driven too.
    const Case cases[] = {{0, true}, {-1400, true}, {-1500, true}, {-1500.5f, false}, {-1600, false}, {300, true}};
    for (const Case& c : cases) {
        rig.back().setAngularVelocity(c.spin);
        rig.front().setAngularVelocity(c.spin);
        // Two rows lie half a degree apart around the limit, so a value changed on its way through
        // the physics body would make them test something else.
        ASSERT_FLOAT_EQ(rig.back().angularVelocity(), c.spin) << "the body must read back what was set";
        b->input = -1;
        b->isGround = true;
        trace.clear();
        b->acceleration();
        auto back = trace.torquesOn(&rig.back());
        auto front = trace.torquesOn(&rig.front());
        // Past the cut-off no torque is handed over at all, not even one of zero.
        ASSERT_EQ(back.size(), c.driven ? 1u : 0u) << c.spin;
        ASSERT_EQ(front.size(), c.driven ? 1u : 0u) << c.spin;
        if (c.driven) {
            EXPECT_FLOAT_EQ(back[0], -50);
            // The front wheel gets five sixths of the back wheel's step: -50 / 1.2 = -41.6667.
            EXPECT_NEAR(front[0], -41.6667f, 1e-3);
        }
    }
}

TEST_F(StepFixture, NoDriveWithoutGasGroundOrWhileTheCopyOfFinishedIsSet) {
    struct Case { float input; bool ground; bool finished; };
    // Each row breaks just one condition: no gas, no ground, then finished. The trace is not
    // cleared in between, because a single entry from any row is already a failure.
    const Case cases[] = {{0, true, false}, {-1, false, false}, {-1, true, true}};
    for (const Case& c : cases) {
        b->input = c.input;
        b->isGround = c.ground;
        b->isFinished = c.finished;
        b->acceleration();
        EXPECT_TRUE(trace.entries.empty()) << c.input << c.ground << c.finished;
    }
}

// Above 4 the brake pitches the nose down, but only while the body is not already turning
// nose-down: unguarded, the pitch of every step tips the bike over its front wheel.
TEST_F(StepFixture, BrakeDragGrowsFasterAtOrBelowFourAndPitchesOnlyAboveWhileNotDiving) {
    struct Case { float vx; float spin; bool pitch; float dragPerStep; };
    // The limit of 4 belongs to the slow side: 4.01 pitches and adds 0.3 of drag, 4.0 adds 0.6
    // without pitching. Speed is compared with its sign, so rolling backwards at -3 counts as
    // slow. A negative spin is nose-down, and even -0.5 holds the pitch back, while 40 does not.
    const Case cases[] = {{10, 0, true, 0.3f},     {4.01f, 0, true, 0.3f},  {10, 40, true, 0.3f},
                          {10, -0.5f, false, 0.3f}, {10, -90, false, 0.3f}, {4.0f, 0, false, 0.6f},
                          {1, 0, false, 0.6f},      {-3, 0, false, 0.6f}};
    for (const Case& c : cases) {
        rig.body().setVelocity({c.vx, 0});
        rig.body().setAngularVelocity(c.spin);
        // Starting from 2 shows that braking adds to the present drag, giving 2.3 or 2.6, instead
        // of setting it.
        rig.front().setLinearDrag(2);
        engine::HingeJoint* motor = b->backTire.get();
        ASSERT_NE(motor, nullptr);
        // Switched on first, so that the check at the end proves the brake switched it off.
        motor->enableMotor(true);
        A::isBrake(*b) = true;
        b->isGround = true;
        trace.clear();
        b->deceleration();
        auto pitch = trace.torquesOn(&rig.body());
        ASSERT_EQ(pitch.size(), c.pitch ? 1u : 0u) << c.vx << " " << c.spin;
        if (c.pitch) {
            EXPECT_FLOAT_EQ(pitch[0], -2000);
        }
        EXPECT_NEAR(rig.front().linearDrag(), 2 + c.dragPerStep, 1e-5) << c.vx;
        EXPECT_FALSE(motor->useMotor());
    }
}

TEST_F(StepFixture, WithoutBrakingTheFrontDragIsRewrittenEveryStep) {
    struct Case { bool brake, ground, draging; float expect; };
    // Braking needs both the brake and the ground, so rows with just one of them take the other
    // path. There the drag becomes dragIsFly while draging is set, and 0 otherwise.
    const Case cases[] = {{false, true, false, 0}, {true, false, false, 0}, {false, true, true, 0.25f}, {true, false, true, 0.25f}};
    for (const Case& c : cases) {
        // 7 stands for drag left by earlier braking; no expected value equals it, so a skipped
        // write would show.
        rig.front().setLinearDrag(7);
        A::isBrake(*b) = c.brake;
        b->isGround = c.ground;
        b->draging = c.draging;
        A::dragIsFly(*b) = 0.25f;
        b->deceleration();
        EXPECT_FLOAT_EQ(rig.front().linearDrag(), c.expect);
    }
}

TEST_F(StepFixture, PressurePushesOnlyInTheFourDirections) {
    struct Case { int direction; engine::Vec2 impulse; bool pushes; };
    // 1 to 4 push right, left, up and down with the full forcePressure. The values on either side
    // of that range, 0, 5 and -1, must record nothing.
    const Case cases[] = {{1, {3, 0}, true}, {2, {-3, 0}, true}, {3, {0, 3}, true}, {4, {0, -3}, true},
                          {0, {}, false}, {5, {}, false}, {-1, {}, false}};
    for (const Case& c : cases) {
        b->pressure = true;
        b->directionOfPressure = c.direction;
        b->forcePressure = 3;
        trace.clear();
        b->DirectionalCompressionForce();
        auto pushes = trace.forcesOn(&rig.body(), 'I');
        ASSERT_EQ(pushes.size(), c.pushes ? 1u : 0u) << c.direction;
        if (c.pushes) {
            EXPECT_EQ(pushes[0], c.impulse);
        }
    }
    // A valid direction with the force still at 3 leaves the pressure flag as the sole reason for
    // not pushing.
    b->pressure = false;
    b->directionOfPressure = 1;
    trace.clear();
    b->DirectionalCompressionForce();
    EXPECT_TRUE(trace.entries.empty());
}

TEST_F(StepFixture, TheStateParameterFollowsControlsGroundAndFall) {
    struct Case { bool ccw; float input; bool cw, brake, die, ground; float vy; int state; };
    // On the ground the first match wins: turning back or gas gives 1, then clockwise or brake 2,
    // then death 3, and otherwise 0. The row with gas, clockwise, brake and death together
    // therefore expects 1. In the air a vertical speed above -0.5 gives 2 and one below it gives
    // 1, whatever is held; at exactly -0.5 the ground order applies again.
    const Case cases[] = {
        {false, 0, false, false, false, true, 0, 0},   {true, 0, false, false, false, true, 0, 1},
        {false, -1, false, false, false, true, 0, 1},  {false, 0, true, false, false, true, 0, 2},
        {false, 0, false, true, false, true, 0, 2},    {false, 0, false, false, true, true, 0, 3},
        {false, -1, true, true, true, true, 0, 1},     {false, 0, true, false, true, true, 0, 2},
        // In the air the vertical speed decides, except at exactly -0.5.
        {false, 0, false, false, false, false, 2, 2},  {false, -1, false, false, false, false, -0.4f, 2},
        {false, 0, true, false, false, false, -3, 1},  {false, 0, false, false, true, false, -0.5f, 3},
        {false, -1, false, false, false, false, -0.5f, 1},
    };
    engine::Animator* anim = A::anim(*b);
    ASSERT_NE(anim, nullptr);
    for (const Case& c : cases) {
        A::turnBackClockwise(*b) = c.ccw;
        b->input = c.input;
        A::rotateClockwise(*b) = c.cw;
        A::isBrake(*b) = c.brake;
        b->isDie = c.die;
        b->isGround = c.ground;
        // No step follows, so the speed stays exactly as set, which the -0.5 rows depend on.
        rig.body().setVelocity({0, c.vy});
        b->UpdateAnimationState();
        // The pointer difference prints the index of the failing row.
        EXPECT_EQ(anim->getInteger("State"), c.state) << &c - cases;
    }
}

TEST(BikeSmoke, OnlyTheFirstGasPressSwapsTheExhaustSmoke) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.steps(2);
    // The prefab starts with smokeDf on and smokeAf off; without that start the swap below would
    // prove nothing.
    ASSERT_TRUE(b.smokeDf->activeSelf());
    ASSERT_FALSE(b.smokeAf->activeSelf());
    b.btGasDown();
    EXPECT_FALSE(b.smokeDf->activeSelf());
    EXPECT_TRUE(b.smokeAf->activeSelf());
    b.btGasUp();
    b.smokeAf->setActive(false);  // whatever happens to it later, a second press leaves it alone
    b.btGasDown();
    EXPECT_FALSE(b.smokeAf->activeSelf());
    EXPECT_FALSE(b.smokeDf->activeSelf());
}

struct PuffFixture : ::testing::Test {
    BikeRig rig;
    newBikeController* b = nullptr;
    void SetUp() override {
        b = &rig.spawn();
        rig.settle();
        // Gas pressed in the air puts the puff off until landing, so the burst counts below hold
        // only for a bike that is on the ground.
        ASSERT_TRUE(b->isGround);
    }
    // Puffs from earlier bursts are still there during these tests, so the count is a running
    // total.
    int puffs() const { return rig.countRoots("Puff"); }
};

TEST_F(PuffFixture, AFullBurstIsFourPuffsAndACutShortOneShortensTheNext) {
    b->btGasDown();
    EXPECT_EQ(puffs(), 1);  // at once, at PointSeed
    rig.seconds(0.16f);
    EXPECT_EQ(puffs(), 2);
    rig.seconds(0.5f);
    EXPECT_EQ(puffs(), 4);
    // A completed burst resets the counter, so the next one has its full four puffs again.
    EXPECT_FLOAT_EQ(A::countCreateSeed(*b), 0);

    b->btGasUp();
    b->btGasDown();  // a second burst: cut short after two puffs
    rig.seconds(0.2f);
    EXPECT_EQ(puffs(), 6);
    b->btGasUp();
    // Waiting well past the gap between puffs shows that the release really ended the burst. The
    // counter stays at 2, the puffs already made.
    rig.seconds(0.5f);
    EXPECT_EQ(puffs(), 6);
    EXPECT_FLOAT_EQ(A::countCreateSeed(*b), 2);

    b->btGasDown();  // the raised counter leaves two puffs for the next burst
    rig.seconds(1.0f);
    EXPECT_EQ(puffs(), 8);
    EXPECT_FLOAT_EQ(A::countCreateSeed(*b), 0);
}

TEST_F(PuffFixture, PuffsAppearAtPointSeedUnrotatedAndStopOnceTheSessionFinished) {
    // Read before the press, because the first puff is created inside btGasDown; with no step in
    // between, the positions can be compared exactly.
    engine::Vec3 at = b->PointSeed->transform().position();
    b->btGasDown();
    auto first = rig.rootsNamed("Puff");
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0]->transform().position(), at);
    EXPECT_FLOAT_EQ(first[0]->transform().rotation(), 0);
    rig.session.game().isFinished = true;  // the session's flag, not the bike's copy
    rig.seconds(1.0f);
    EXPECT_EQ(puffs(), 1);
}

TEST(BikeInTheAir, GasInTheAirAddsNoDriveTorqueAndLandingPuffsOnce) {
    BikeRig rig;
    newBikeController& b = rig.spawn({0, 4});
    TraceRecorder trace;
    rig.steps(2);
    ASSERT_FALSE(b.isGround);
    b.btGasDown();
    EXPECT_EQ(rig.countRoots("Puff"), 0);
    // The press in the air is remembered in this flag, which the landing uses up.
    EXPECT_TRUE(A::delayCreateSeed(b));
    int guard = 0;
    // The trace is checked before each step, so the step that lands the bike, which may already
    // drive, is left out. The guard ends the loop after 200 steps if the bike never lands.
    while (!b.isGround && guard++ < 200) {
        EXPECT_TRUE(trace.torquesOn(&rig.back()).empty());
        EXPECT_TRUE(trace.torquesOn(&rig.front()).empty());
        trace.clear();
        rig.steps(1);
    }
    ASSERT_TRUE(b.isGround);
    engine::Vec3 seedAt = b.PointSeed->transform().position();
    auto landing = rig.rootsNamed("Puff");
    ASSERT_EQ(landing.size(), 1u);
    // The landing puff appears half a unit ahead of PointSeed; the tolerance allows for the bike
    // moving within the landing step.
    EXPECT_NEAR(landing[0]->transform().position().x, seedAt.x + 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(landing[0]->transform().position().z, 0);
    EXPECT_FALSE(A::delayCreateSeed(b));
    rig.seconds(1.5f);  // gas still held on the ground
    // The landing puff is part of this total, so the held gas has added two more.
    EXPECT_EQ(rig.countRoots("Puff"), 3);
    EXPECT_FALSE(trace.torquesOn(&rig.back()).empty());
}

TEST(BikeBrakeAndGas, BothHeldDriveAndBrakeInTheSameSteps) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.settle();
    TraceRecorder trace;
    // The brake goes first because pressing it sets input to 0; in the other order the gas would
    // be lost.
    b.btBrakeDown();
    b.btGasDown();
    EXPECT_EQ(b.input, -1);
    // Read after the presses and before the step, so the growth checked below comes from that one
    // step of braking.
    float drag = rig.front().linearDrag();
    rig.steps(1);
    EXPECT_FALSE(trace.torquesOn(&rig.back()).empty());
    EXPECT_GT(rig.front().linearDrag(), drag);
}

}  // namespace
}  // namespace game::test
