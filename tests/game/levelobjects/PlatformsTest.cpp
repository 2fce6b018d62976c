// Moving platforms: the rising plank that throws the bike, the lift that rides it up with lowered
// gravity, and the sliding wall.
#include "LevelObjectRig.h"
#include "engine/core/World.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiText.h"
#include "game/levelobjects/SawInWater.h"
#include "game/levelobjects/SolMove.h"
#include "game/levelobjects/WallMove.h"
#include "game/levelobjects/WoodMove.h"

namespace game::test {
namespace {

using A = LevelObjectTestAccess;

// Exercises three platforms that carry a bike: a lift that lowers its gravity while rising, a
// plank that throws it partway up, and a wall that slides sideways. Carrying means becoming the
// bike's parent, so the tests read the parent, the gravity scales of three bodies and the forces
// in the trace. The platforms stand far from the bike and their handlers or moveW are called
// directly, so the reaction is tested and not the contact. Lift and plank stay put without a live
// bike, so one is spawned before they are set off.
class Platforms : public LevelObjectTest {
protected:
    std::vector<float> gravity() {
        // The order is body, front, back: 2, 0.9, 0.9 normally and 1.5, 0.5, 0.5 on a lift.
        return {rig.body().gravityScale(), rig.front().gravityScale(), rig.back().gravityScale()};
    }
    // Sum of the forces on the body along y since the last clear.
    // The push along the bike's up, which leans a little as the bike rests.
    float upPush() {
        engine::Vec2 sum{0, 0};
        for (engine::Vec2 f : trace.forcesOn(&rig.body())) sum = sum + f;
        // The length keeps a leaning push whole: one of 100 reads 100 at any lean. Several pushes
        // are added up, so this tells their total and not their number.
        return sum.length();
    }
    // A lift 4 m wide, top at y 0.5, away from the bike: its handlers are called directly.
    SolMove& liftUnderBike(float toY = 3, float time = 1) {
        SolMove& lift = onBox<SolMove>("Lift", {40, 0.25f}, {4, 0.5f});
        lift.y = toY;
        lift.time = time;
        spawnBike({0, 0.95f});
        rig.steps(1);
        // Drops the forces of the spawn, so that a test counts from the touch on.
        trace.clear();
        return lift;
    }
    TraceRecorder trace;
};

TEST_F(Platforms, ALiftTouchedFromAboveRidesTheBikeUpAndThrowsItAtTheTop) {
    SolMove& lift = liftUnderBike(3, 1);
    lift.ForceComplete = 300;
    lift.onTriggerEnter(shellCollider());
    EXPECT_TRUE(A::isTouch(lift));
    EXPECT_EQ(gravity(), (std::vector<float>{1.5f, 0.5f, 0.5f}));
    EXPECT_TRUE(bikeUnder(lift.object()));
    rig.seconds(0.5f);
    EXPECT_GT(lift.transform().position().y, 0.5f);
    EXPECT_TRUE(bikeUnder(lift.object()));
    rig.seconds(0.55f);
    // y is the height of the lift's centre, not a distance: from 0.25 it ends at 3, not 3.25.
    EXPECT_NEAR(lift.transform().position().y, 3, 1e-4);
    EXPECT_EQ(rig.bike().object().parent(), nullptr) << "released at the top";
    EXPECT_EQ(gravity(), (std::vector<float>{2, 0.9f, 0.9f}));
    auto pushes = trace.forcesOn(&rig.body());
    ASSERT_EQ(pushes.size(), 1u);
    EXPECT_NEAR(pushes[0].length(), 300, 1e-3) << "and pushed along its up";
    EXPECT_GT(pushes[0].y, 299);
}

TEST_F(Platforms, ALiftTouchedFromBelowOrByARelayOnlyLift) {
    struct Case { const char* name; bool notTouch; float shellY; bool starts; };
    const Case cases[] = {{"from above", false, 1, true}, {"from below", false, -1, false},
                          {"level with it", false, 0, false}, {"relay only", true, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolMove& lift = onBox<SolMove>("Lift", {40, 0.25f}, {4, 0.5f});
        lift.y = 2;
        lift.time = 1;
        lift.notTouch = c.notTouch;
        rig.steps(1);
        engine::Collider& shell = tagged("shell");
        // shellY is measured from the lift's centre at 0.25, so the shell is put at 1.25, -0.75 or
        // 0.25. Being level with the centre is not enough to start the lift.
        shell.transform().setPosition(engine::Vec2(40, 0.25f + c.shellY));
        spawnBike({0, 0.95f});
        lift.onTriggerEnter(shell);
        EXPECT_EQ(A::isTouch(lift), c.starts);
        rig.seconds(1.1f);
        EXPECT_NEAR(lift.transform().position().y, c.starts ? 2 : 0.25f, 1e-4);
        if (c.notTouch) {
            // notTouch closes only the trigger's way in; moveW still starts the lift.
            lift.moveW();
            rig.seconds(1.1f);
            EXPECT_NEAR(lift.transform().position().y, 2, 1e-4) << "the relay moves it";
        }
        rig.world.destroy(&rig.bike().object());
        rig.world.destroy(&lift.object());
        rig.steps(1);
    }
}

TEST_F(Platforms, AWaitingLiftStartsItsDelayAfterTheTouch) {
    SolMove& lift = liftUnderBike(3, 1);
    lift.isWait = true;
    lift.timeDeslay = 0.5f;
    lift.onTriggerEnter(shellCollider());
    rig.seconds(0.45f);
    EXPECT_FALSE(bikeUnder(lift.object()));
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
    rig.seconds(0.1f);
    EXPECT_TRUE(bikeUnder(lift.object()));
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 1.5f);
}

TEST_F(Platforms, ALiftThatMayNotCarryStillLowersGravityAndThrowsAtTheTop) {
    SolMove& lift = liftUnderBike(2, 0.5f);
    lift.ForceComplete = 100;
    // With notSetParent set the bike refuses a new parent. The lift goes on without carrying it:
    // gravity drops, and the push at the top comes at 0.5 s all the same.
    rig.bike().notSetParent = true;
    lift.onTriggerEnter(shellCollider());
    EXPECT_FALSE(bikeUnder(lift.object()));
    EXPECT_EQ(gravity(), (std::vector<float>{1.5f, 0.5f, 0.5f}));
    rig.seconds(0.55f);
    EXPECT_NEAR(upPush(), 100, 1e-3);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
    rig.seconds(0.5f);
    EXPECT_FALSE(rig.bike().notSetParent) << "cleared 1 s after the refusal";
}

TEST_F(Platforms, LeavingALiftEarlyReleasesAndPushesTheBikeAtOnce) {
    SolMove& lift = liftUnderBike(3, 1);
    lift.onTriggerEnter(shellCollider());
    rig.seconds(0.3f);
    trace.clear();
    lift.onTriggerExit(tagged("bike"));
    EXPECT_TRUE(bikeUnder(lift.object())) << "only the body's trigger counts";
    lift.onTriggerExit(shellCollider());
    EXPECT_EQ(rig.bike().object().parent(), nullptr);
    // No step has run since the exit, so the push is made inside the handler. The test sets no
    // force: 600 is the lift's own starting value.
    EXPECT_NEAR(upPush(), 600, 1e-3);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
}

TEST_F(Platforms, ALiftWithoutABikeStaysAndItsLateThrowSkipsAGoneBike) {
    SolMove& lift = liftUnderBike(3, 1);
    lift.onTriggerEnter(shellCollider());
    rig.seconds(0.3f);
    // The bike dies 0.3 s into a 1 s rise. The move no longer depends on it, but the throw at the
    // top does and is left out.
    rig.bike().playerDie();
    rig.steps(1);
    trace.clear();
    rig.seconds(1);
    EXPECT_NEAR(lift.transform().position().y, 3, 1e-4) << "the move runs on";
    EXPECT_TRUE(trace.entries.empty());

    SolMove& other = onBox<SolMove>("Other", {20, 0.25f}, {4, 0.5f});
    other.y = 3;
    other.time = 1;
    other.moveW();
    rig.seconds(1.1f);
    EXPECT_NEAR(other.transform().position().y, 0.25f, 1e-4) << "no bike: no move";
}

TEST_F(Platforms, ALiftPutBackCanBeTouchedAgain) {
    SolMove& lift = liftUnderBike(3, 0.5f);
    lift.onTriggerEnter(shellCollider());
    rig.seconds(0.6f);
    lift.setVT();
    EXPECT_FALSE(A::isTouch(lift));
    EXPECT_NEAR(lift.transform().position().y, 0.25f, 1e-4);
}

// ---- the rising plank

class Planks : public Platforms {
protected:
    WoodMove& plank(float toY = 4, float time = 1) {
        // Unlike the lift's helper this spawns no bike, so a test can set fields such as
        // bikeNotMove before the first step runs.
        WoodMove& w = onBox<WoodMove>("Plank", {40, 0.25f}, {4, 0.5f});
        w.y = toY;
        w.time = time;
        return w;
    }
};

TEST_F(Planks, APlankLeftEarlyStillTakesTheBikeAndThrowsItOnTime) {
    WoodMove& w = plank(4, 1);
    spawnBike();
    w.onTriggerEnter(shellCollider());
    w.onTriggerEnter(shellCollider());  // once only
    rig.seconds(0.2f);
    // The rise begins about 0.5 s after the touch, and leaving at 0.2 s does not cancel it: the
    // bike is made a child when the rise starts, and the throw falls at about 1.2 s, between the
    // looks at 1.16 s and 1.26 s.
    w.onTriggerExit(shellCollider());  // gone before the start
    EXPECT_FALSE(bikeUnder(w.object()));
    rig.seconds(0.32f);
    EXPECT_TRUE(bikeUnder(w.object())) << "taken again at the start, contact or not";
    trace.clear();
    rig.seconds(0.64f);  // the throw is due 0.7 s into the rise (each wait may end a frame late)
    EXPECT_TRUE(trace.forcesOn(&rig.body()).empty());
    rig.seconds(0.1f);
    auto body = trace.forcesOn(&rig.body());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_NEAR(body[0].length(), 850, 1e-2);
    EXPECT_NEAR(trace.forcesOn(&rig.front())[0].length(), 910, 1e-2);
    EXPECT_NEAR(trace.forcesOn(&rig.back())[0].length(), 820, 1e-2);
    rig.seconds(0.5f);
    EXPECT_NEAR(w.transform().position().y, 4, 1e-4) << "and stays up";
}

TEST_F(Planks, ThePlankThrowAlongItsUpComesAfterItsOwnDelay) {
    WoodMove& w = plank(4, 1);
    w.notWait = true;
    // The throw asked for here is timed by time2 and points along the plank's up, not the bike's:
    // turned by -90 degrees, the plank pushes 1500 along +x.
    w.time2 = 0.2f;
    w.transform().setRotation(-90);  // its up points to +x
    spawnBike();
    w.moveW();
    rig.seconds(0.18f);
    EXPECT_TRUE(trace.forcesOn(&rig.body()).empty());
    rig.seconds(0.04f);
    auto body = trace.forcesOn(&rig.body());
    ASSERT_EQ(body.size(), 1u);
    EXPECT_NEAR(body[0].x, 1500, 1e-2);
    EXPECT_NEAR(body[0].y, 0, 1e-2);
    rig.seconds(1);
    EXPECT_EQ(trace.forcesOn(&rig.body()).size(), 1u) << "no second throw";
}

TEST_F(Planks, TheThrowSetsTheWaterSawGoing) {
    engine::Object* sawObject = rig.box("Saw", "die", 0, {80, 0.5f}, {1, 1}, true);
    auto* sawBody = sawObject->addComponent<engine::RigidBody>();
    sawBody->setGravityScale(0);
    auto* saw = sawObject->addComponent<SawInWater>();
    saw->x = -3;
    // The test does not hand the saw to the plank, yet the throw reaches it. A 1 s rise throws at
    // 0.7 s and this 0.5 s one between 0.15 s and 0.25 s, which fits 0.3 s before the end and not
    // 70 % of the rise, 0.35 s.
    WoodMove& w = plank(4, 0.5f);
    spawnBike();
    w.moveW();
    rig.seconds(0.15f);
    EXPECT_NEAR(sawBody->velocity().x, 0, 1e-5);
    rig.seconds(0.1f);
    EXPECT_NEAR(sawBody->velocity().x, -3, 1e-4);
}

TEST_F(Planks, WithoutABikeThePlankStaysAndADueThrowIsSkipped) {
    WoodMove& w = plank(4, 1);
    w.moveW();
    rig.seconds(1.2f);
    EXPECT_NEAR(w.transform().position().y, 0.25f, 1e-5) << "no bike: no rise";

    spawnBike();
    w.moveW();
    rig.seconds(0.3f);
    // Dead at 0.3 s, before the throw due at 0.7 s; the second that is traced below spans that
    // moment.
    rig.bike().playerDie();
    rig.steps(1);
    trace.clear();
    rig.seconds(1);
    EXPECT_TRUE(trace.entries.empty());
}

TEST_F(Planks, APlankWithBikeNotMoveBlocksTheControlsUntilASecondAfterTheBikeLeaves) {
    WoodMove& w = plank(4, 1);
    // Set before the bike is spawned, because spawning runs a step and the controls are expected
    // to be blocked right after it.
    w.bikeNotMove = true;
    spawnBike();
    EXPECT_TRUE(game->bikeNotMove) << "from the level's start";
    w.onTriggerEnter(shellCollider());
    rig.seconds(2);
    EXPECT_TRUE(game->bikeNotMove);
    // The release is timed from this exit, not from the end of the rise: 2 s after the touch the
    // controls are still blocked, and they come back 1 s after the bike leaves.
    w.onTriggerExit(shellCollider());
    EXPECT_EQ(rig.bike().object().parent(), nullptr);
    rig.seconds(0.95f);
    EXPECT_TRUE(game->bikeNotMove);
    rig.seconds(0.1f);
    EXPECT_FALSE(game->bikeNotMove);
}

TEST_F(Planks, APlankPutBackCanBeTriggeredAgain) {
    WoodMove& w = plank(4, 0.5f);
    spawnBike();
    w.onTriggerEnter(shellCollider());
    rig.seconds(1.2f);
    w.setVT();
    EXPECT_FALSE(A::isTouch(w));
    EXPECT_NEAR(w.transform().position().y, 0.25f, 1e-5);
}

// ---- the sliding wall

TEST_F(Platforms, AWallSlidesFromTheStartAndCarriesTheBikeOnlyWhileTouched) {
    WallMove& wall = onBox<WallMove>("Wall", {40, 1}, {1, 2});
    // x is an offset, unlike y on the lift and the plank: 40 - 4 = 36. At 4 m in 2 s the wall
    // moves 2 m/s and is near 38 after 1 s.
    wall.x = -4;
    wall.time = 2;
    spawnBike();
    rig.seconds(1);
    EXPECT_NEAR(wall.transform().position().x, 38, 0.05f) << "linear";
    wall.onTriggerEnter(shellCollider());
    EXPECT_TRUE(bikeUnder(wall.object()));
    wall.onTriggerExit(shellCollider());
    EXPECT_EQ(rig.bike().object().parent(), nullptr);
    rig.seconds(1.1f);
    EXPECT_NEAR(wall.transform().position().x, 36, 1e-4);
    rig.seconds(1);
    EXPECT_NEAR(wall.transform().position().x, 36, 1e-4) << "once";
}

TEST_F(Platforms, AWallStartsTheClockOnlyOnTheFirstDeparture) {
    WallMove& wall = onBox<WallMove>("Wall", {40, 1}, {1, 2});
    wall.startTime = true;
    spawnBike();
    SeamlessData& seamless = rig.session.seamless();
    game->textTime = rig.world.createObject("Clock")->addComponent<engine::UiText>();
    wall.onTriggerEnter(shellCollider());
    EXPECT_FALSE(seamless.TimeRunning);
    wall.onTriggerExit(shellCollider());
    EXPECT_TRUE(seamless.TimeRunning);
    EXPECT_TRUE(A::touch(wall));
    // Stopped by hand so that a second start would show.
    seamless.StopTime();
    rig.steps(2);
    wall.onTriggerEnter(shellCollider());
    wall.onTriggerExit(shellCollider());
    rig.steps(1);
    EXPECT_FALSE(seamless.TimeRunning) << "a second departure does not start it again";

    // Without startTime a departure leaves the clock, still stopped from above, as it is.
    WallMove& plain = onBox<WallMove>("Plain", {60, 1}, {1, 2});
    rig.steps(1);
    plain.onTriggerExit(shellCollider());
    EXPECT_FALSE(seamless.TimeRunning);
}

}  // namespace
}  // namespace game::test
