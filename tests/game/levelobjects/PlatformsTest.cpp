// Moving platforms: the rising plank that throws the bike, the lift that rides it up with lowered
// gravity, and the sliding wall.
#include "LevelObjectRig.h"
#include "engine/core/World.h"
#include "game/levelobjects/SolMove.h"

namespace game::test {
namespace {

using A = LevelObjectTestAccess;

class Platforms : public LevelObjectTest {
protected:
    std::vector<float> gravity() {
        return {rig.body().gravityScale(), rig.front().gravityScale(), rig.back().gravityScale()};
    }
    // Sum of the forces on the body along y since the last clear.
    float upPush() {
        float y = 0;
        for (engine::Vec2 f : trace.forcesOn(&rig.body())) y += f.y;
        return y;
    }
    // A lift 4 m wide, top at y 0.5, away from the bike: its handlers are called directly.
    SolMove& liftUnderBike(float toY = 3, float time = 1) {
        SolMove& lift = onBox<SolMove>("Lift", {40, 0.25f}, {4, 0.5f});
        lift.y = toY;
        lift.time = time;
        spawnBike({0, 0.95f});
        rig.steps(1);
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
        shell.transform().setPosition(engine::Vec2(40, 0.25f + c.shellY));
        spawnBike({0, 0.95f});
        lift.onTriggerEnter(shell);
        EXPECT_EQ(A::isTouch(lift), c.starts);
        rig.seconds(1.1f);
        EXPECT_NEAR(lift.transform().position().y, c.starts ? 2 : 0.25f, 1e-4);
        if (c.notTouch) {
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
    EXPECT_NEAR(upPush(), 600, 1e-3);
    EXPECT_FLOAT_EQ(rig.body().gravityScale(), 2);
}

TEST_F(Platforms, ALiftWithoutABikeStaysAndItsLateThrowSkipsAGoneBike) {
    SolMove& lift = liftUnderBike(3, 1);
    lift.onTriggerEnter(shellCollider());
    rig.seconds(0.3f);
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

}  // namespace
}  // namespace game::test
