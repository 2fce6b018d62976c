// The rider's poses and the trick sequence.
#include <gtest/gtest.h>

#include <set>

#include "BikeRig.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Content.h"
#include "game/bike/Shell.h"

namespace game::test {
namespace {

using A = BikeTestAccess;

// The poses below map onto these ten names. The fixture builds a one-second animation for each,
// and the content test at the end looks the same names up in the shipped rider file.
const char* const kAnimations[] = {"bases", "down", "up", "up1Start", "up1Loop", "up1End",
                                   "up2Start", "up2Loop", "up2End", "die"};

// Gives the spawned bike a rider built in code: one bone and empty one-second animations, so that
// poses can be played and read back without asset files. The skeleton gets its data before the
// bike is pointed at it.
struct PoseFixture : ::testing::Test {
    BikeRig rig{false};
    newBikeController* b = nullptr;
    engine::SkeletonAnimation* skel = nullptr;
    void SetUp() override {
        b = &rig.spawn({0, 5});
        engine::Object* rider = rig.world.createObject("Rider", &b->object());
        skel = rider->addComponent<engine::SkeletonAnimation>();
        // No cross-fade, so a pose change takes the track without blending from the one before.
        skel->mixDuration = 0;
        engine::SkeletonData data;
        data.bones.push_back({"hip", -1, {}, 0, nlohmann::json::array()});
        for (const char* name : kAnimations) {
            engine::Animation a;
            a.name = name;
            a.duration = 1;
            data.animations.emplace(name, a);
        }
        skel->setData(std::move(data));
        b->riderSkeleton = skel;
        // The bike gets one step while enabled and is then switched off, so that its own updates
        // do not change the pose a test has set. Delayed calls still fire on the disabled
        // component; the trick tests rely on that.
        rig.steps(1);
        b->setEnabled(false);
    }
    // Dereferences the entry on track 0 without a check, so a pose must already be playing there.
    const engine::TrackEntry& track() const { return *skel->state().current(0); }
    std::string playing() const { return std::string(skel->currentName(0)); }
};

TEST_F(PoseFixture, EachPoseNamePlaysItsAnimationWithItsLoopAndSpeed) {
    struct Case { const char* pose; const char* animation; bool loop; float timeScale; };
    const Case cases[] = {
        {"bases", "bases", true, 1},      {"down", "down", false, 1},       {"up", "up", false, 0.5f},
        {"up1S", "up1Start", false, 3},   {"up1L", "up1Loop", true, 1},     {"up1E", "up1End", false, 0.8f},
        {"up2S", "up2Start", false, 3},   {"up2L", "up2Loop", true, 1},     {"up2E", "up2End", false, 0.8f},
        {"die", "die", false, 1},
    };
    for (const Case& c : cases) {
        b->setAnimetionState(c.pose);
        EXPECT_EQ(playing(), c.animation) << c.pose;
        EXPECT_EQ(track().loop, c.loop) << c.pose;
        EXPECT_FLOAT_EQ(track().timeScale, c.timeScale) << c.pose;
    }
    // A name the bike does not know leaves the current animation alone. The expected "die" is the
    // last row of the table, so a row added after it changes this expectation.
    b->setAnimetionState("cartwheel");
    EXPECT_EQ(playing(), "die");
}

TEST_F(PoseFixture, PlainPosesWithoutTrickMode) {
    b->ttBase();
    EXPECT_EQ(b->state, "bases");
    b->ttUp();
    EXPECT_EQ(b->state, "up");
    EXPECT_EQ(playing(), "up");
    b->ttDown();
    EXPECT_EQ(b->state, "down");
    b->ttDie();
    EXPECT_EQ(b->state, "die");
    EXPECT_EQ(playing(), "die");
}

TEST_F(PoseFixture, ATrickRunsStartLoopEndThenTrickModeEnds) {
    b->upPro = true;
    b->ttUp();
    // The variant is chosen inside ttUp, so it can be read only after that call. Names are built
    // from it: variant 2 gives the state "up2S" and the animation "up2Start".
    int variant = A::indexAnimUp(*b);
    ASSERT_TRUE(variant == 1 || variant == 2);
    std::string v = std::to_string(variant);
    EXPECT_EQ(b->state, "up" + v + "S");
    EXPECT_EQ(playing(), "up" + v + "Start");
    // The change to the loop is due 0.35 s after ttUp, so 0.3 s is still the start pose and 0.4 s
    // is past it. At speed 3 the one-second start animation lasts about 0.33 s and has just run
    // out by then.
    rig.seconds(0.3f);
    EXPECT_EQ(b->state, "up" + v + "S");
    rig.seconds(0.1f);
    EXPECT_EQ(b->state, "up" + v + "L");
    EXPECT_TRUE(track().loop);
    b->ttDown();
    EXPECT_EQ(b->state, "up" + v + "E");
    // The end pose does not close trick mode at once; the flag falls 0.5 s after ttDown, and 0.52
    // s is one step beyond that.
    EXPECT_TRUE(b->upPro);
    rig.seconds(0.52f);
    EXPECT_FALSE(b->upPro);
    b->ttUp();
    EXPECT_EQ(b->state, "up");
}

// Timeline from ttUp: ttDown at 0.1 s, the loop due at 0.35 s, checked at 0.4 s; trick mode ends
// at 0.6 s, checked at 0.65 s. ttDown does not cancel the pending loop.
TEST_F(PoseFixture, AnEarlyEndIsOverriddenByThePendingLoop) {
    b->upPro = true;
    b->ttUp();
    std::string v = std::to_string(A::indexAnimUp(*b));
    rig.seconds(0.1f);
    b->ttDown();
    EXPECT_EQ(b->state, "up" + v + "E");
    rig.seconds(0.3f);  // SetAnim, due 0.35 s after the start, comes after the end pose
    EXPECT_EQ(b->state, "up" + v + "L");
    EXPECT_EQ(playing(), "up" + v + "Loop");
    EXPECT_TRUE(b->upPro);  // setUpPro is due 0.5 s after ttDown
    rig.seconds(0.25f);
    EXPECT_FALSE(b->upPro);
    EXPECT_EQ(playing(), "up" + v + "Loop");  // the loop plays on until the next pose
}

TEST_F(PoseFixture, TwoUpAnimZonesLeaveTrickModeOnAndBothVariantsOccur) {
    Shell& shell = rig.shell();
    shell.onTriggerEnter(rig.farZone("upAnim"));
    // The second entry would switch trick mode off again if the zone toggled it.
    shell.onTriggerEnter(rig.farZone("upAnim"));
    EXPECT_TRUE(b->upPro);
    std::set<int> seen;
    // No time passes in this loop and ttDown is not called, so trick mode stays on for each draw.
    // If the variants are equally likely, forty draws practically never miss one.
    for (int i = 0; i < 40; ++i) {
        b->ttUp();
        seen.insert(A::indexAnimUp(*b));
    }
    EXPECT_EQ(seen, (std::set<int>{1, 2}));
}

// The shipped rider files: they load, name every pose the bike asks for, and the states call
// the bike's operations as "State" changes.
TEST(RiderContent, TheShippedRiderAndStatesDriveThePoses) {
    BikeRig rig(false);
    // Has to come before the spawn: the skeleton's data is asserted before the first step, so it
    // is loaded during the spawn.
    engine::Content::setAssetRoot(MOTOFLIP_SOURCE_ASSETS);
    BikeSetup s = BikeRig::testSetup();
    s.seed = s.boom = s.debris = "";
    s.skeleton = "Anim/Rider";
    s.animator = "Anim/RiderStates";
    newBikeController& b = rig.spawn({0, 5}, s);
    ASSERT_TRUE(b.riderSkeleton);
    ASSERT_TRUE(b.riderSkeleton->hasData());
    for (const char* name : kAnimations) EXPECT_NE(b.riderSkeleton->findAnimation(name), nullptr) << name;
    engine::Animator* anim = A::anim(b);
    ASSERT_TRUE(anim && anim->hasController());
    b.setEnabled(false);  // the test writes "State" itself
    rig.steps(1);
    EXPECT_EQ(b.state, "bases");
    struct Case { int state; const char* pose; };
    // The sequence goes back through 0 between poses, so "up" and "down" are both entered from
    // "bases". Death comes last and is not left again.
    const Case cases[] = {{1, "up"}, {0, "bases"}, {2, "down"}, {0, "bases"}, {3, "die"}};
    for (const Case& c : cases) {
        anim->setInteger("State", c.state);
        rig.seconds(0.3f);
        EXPECT_EQ(b.state, c.pose) << c.state;
    }
}

}  // namespace
}  // namespace game::test
