/*
 * Checks skeletal animation read from JSON: parsing, the child objects built for the bones, and
 * the poses that result as time advances. The fixture gives parsed data to a SkeletonAnimation
 * with blending off; its tests start an animation on track 0, advance it by some seconds and read
 * the bones' local rotation and position. Keys are added to a bone's set-up pose, so expected
 * values are the set-up value plus the interpolated key. The last tests load data by file name and
 * cover a missing file and sharing within a world.
 */
#include <gtest/gtest.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

using nlohmann::json;

// The figures the tests below count on: torso rests at 10 degrees, and "lean" adds up to 20
// degrees and 0.2 in x over 1 s. "nod" lasts 2 s although its last key is at 1 s. Keys are written
// as [time, value].
json riderJson() {
    return json::parse(R"({
      "bones": [
        { "name": "hip", "position": [0, 0.5], "rotation": 0,
          "parts": [ { "name": "seat", "position": [0, -0.1] } ] },
        { "name": "torso", "parent": "hip", "position": [0, 0.4], "rotation": 10 },
        { "name": "head", "parent": "torso", "position": [0, 0.3] }
      ],
      "animations": {
        "lean": { "bones": { "torso": { "rotate": [[0, 0], [1, 20]], "offset": [[0, [0, 0]], [1, [0.2, 0]]] } } },
        "nod":  { "duration": 2, "bones": { "head": { "rotate": [[0, 0], [1, 30]] } } }
      }
    })");
}

TEST(SkeletonData, ParsesBonesAnimationsAndDurations) {
    SkeletonData d;
    std::string error;
    ASSERT_TRUE(SkeletonData::parse(riderJson(), d, error)) << error;
    ASSERT_EQ(d.bones.size(), 3u);
    // Parents are held as indices into bones: torso points to hip at 0, head to torso at 1.
    EXPECT_EQ(d.bones[1].parent, 0);
    EXPECT_EQ(d.bones[2].parent, 1);
    EXPECT_FLOAT_EQ(d.findAnimation("lean")->duration, 1.0f);  // from its last key
    EXPECT_FLOAT_EQ(d.findAnimation("nod")->duration, 2.0f);   // stated, longer than its keys
    EXPECT_EQ(d.findAnimation("missing"), nullptr);
}

TEST(SkeletonData, RejectsFaultyFilesNamingThePlace) {
    struct Case { const char* text; const char* place; };
    // In the second case the parent does exist but is listed after its child, which is refused: a
    // parent has to come first. The others are a missing list, a repeated name, a position with
    // one number, an unknown bone, a key without a value and a negative duration.
    const Case cases[] = {
        {R"({"animations": {}})", "bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "bones[0]"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "listed twice"},
        {R"({"bones": [{"name": "a", "position": [1]}]})", "bones[0].position"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"b": {}}}}})", "no bone named 'b'"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [[0]]}}}}})", "rotate[0]"},
        {R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": -1}}})", "duration"},
    };
    for (const Case& c : cases) {
        SkeletonData d;
        std::string error;
        EXPECT_FALSE(SkeletonData::parse(json::parse(c.text), d, error)) << c.text;
        EXPECT_NE(error.find(c.place), std::string::npos) << c.text << " -> " << error;
    }
}

struct SkeletonFixture : ::testing::Test {
    World world;
    Object* root = world.createObject("rider");
    SkeletonAnimation* skel = nullptr;
    void SetUp() override {
        skel = root->addComponent<SkeletonAnimation>();
        // Without blending a new animation shows in full on the next advance, so expected values
        // need no mix. The blending test sets its own duration.
        skel->mixDuration = 0;
        SkeletonData d;
        std::string error;
        ASSERT_TRUE(SkeletonData::parse(riderJson(), d, error)) << error;
        // Builds the bone objects straight away; they can be looked up before any advance.
        skel->setData(std::move(d));
    }
    // Local to the parent bone, so a turned torso does not show in the head's value. The bone must
    // exist, as the result of the lookup is used unchecked.
    float rot(const char* bone) { return skel->bone(bone)->transform().localRotation(); }
    Vec3 pos(const char* bone) { return skel->bone(bone)->transform().localPosition(); }
};

TEST_F(SkeletonFixture, BuildsBoneObjectsInTheSetUpPoseWithTheirParts) {
    ASSERT_NE(skel->bone("head"), nullptr);
    EXPECT_EQ(skel->bone("head")->parent(), skel->bone("torso"));
    // A bone without a parent hangs directly under the object that carries the component.
    EXPECT_EQ(skel->bone("hip")->parent(), root);
    EXPECT_FLOAT_EQ(rot("torso"), 10);
    EXPECT_FLOAT_EQ(pos("torso").y, 0.4f);
    EXPECT_NE(skel->bone("hip")->find("seat"), nullptr);
}

TEST_F(SkeletonFixture, KeysAddToTheSetUpPoseLoopOrHold) {
    struct Case { bool loop; float timeScale; float seconds; float torso; float x; };
    // With t as seconds times timeScale, wrapped when looping and otherwise held at 1, torso is 10
    // + 20t and x is 0.2t. In the last case t = 0.25 * 3 = 0.75, giving 25 and 0.15.
    const Case cases[] = {
        {false, 1, 0.5f, 20, 0.1f},   // halfway: 10 + 10
        {false, 1, 3.0f, 30, 0.2f},   // held at the last key
        {true, 1, 1.25f, 15, 0.05f},  // wrapped to 0.25
        {false, 0.5f, 1.0f, 20, 0.1f},  // half speed: halfway after 1 s
        {false, 3, 0.25f, 25, 0.15f},   // three times speed
    };
    for (const Case& c : cases) {
        // Starting the same animation again puts it back to time zero; otherwise the seconds of
        // earlier cases would add up. The speed is set on the new entry, before the advance.
        TrackEntry* e = skel->setAnimation(0, "lean", c.loop);
        ASSERT_NE(e, nullptr);
        e->timeScale = c.timeScale;
        skel->advance(c.seconds);
        EXPECT_NEAR(rot("torso"), c.torso, 1e-4) << c.seconds;
        EXPECT_NEAR(pos("torso").x, c.x, 1e-5) << c.seconds;
        EXPECT_FLOAT_EQ(rot("head"), 0);  // not keyed: set-up pose
    }
}

TEST_F(SkeletonFixture, ANewAnimationReplacesTrackZeroAndUnkeyedBonesReturnToSetUp) {
    skel->setAnimation(0, "lean", false);
    skel->advance(1);
    EXPECT_FLOAT_EQ(rot("torso"), 30);
    skel->setAnimation(0, "nod", true);
    skel->advance(0.5f);
    EXPECT_EQ(skel->currentName(0), "nod");
    // "nod" has no keys for torso, so it drops from 30 to its set-up 10 at once. The head is
    // halfway to its key: 30 * 0.5 = 15.
    EXPECT_FLOAT_EQ(rot("torso"), 10);
    EXPECT_NEAR(rot("head"), 15, 1e-4);
}

TEST_F(SkeletonFixture, BlendsFromThePreviousAnimationOverTheMixDuration) {
    skel->setAnimation(0, "lean", false);
    skel->advance(1);  // torso at +20
    // Set only now, ahead of the change to "nod", which is the change to be blended.
    skel->mixDuration = 0.2f;
    skel->setAnimation(0, "nod", false);
    skel->advance(0.1f);  // halfway through the mix: torso halfway back
    // Half of the 20 degrees that "lean" held is left: 10 + 20 * 0.5 = 20.
    EXPECT_NEAR(rot("torso"), 20, 1e-3);
    // 0.3 s since the change, past the 0.2 s mix, so nothing of "lean" remains.
    skel->advance(0.2f);
    EXPECT_NEAR(rot("torso"), 10, 1e-4);
}

TEST_F(SkeletonFixture, AnUnknownNameKeepsWhatPlaysAndLogs) {
    skel->setAnimation(0, "lean", true);
    log::Capture capture;
    // An unknown name returns null, so a caller that wants to set the speed has to check the entry
    // first.
    EXPECT_EQ(skel->setAnimation(0, "cartwheel", false), nullptr);
    EXPECT_EQ(skel->currentName(0), "lean");
    EXPECT_TRUE(capture.contains("cartwheel"));
}

TEST(SkeletonAnimation, AMissingDataFileLeavesTheObjectAloneWithAnError) {
    World world;
    log::Capture capture;
    Object* o = world.createObject("rider");
    auto* s = o->addComponent<SkeletonAnimation>();
    s->skeletonData = "Anim/DoesNotExist";
    s->awake();
    // A frame must also run without trouble on a skeleton that has no data.
    world.frame(1.0f / 60);
    EXPECT_FALSE(s->hasData());
    EXPECT_TRUE(capture.contains("Anim/DoesNotExist"));
}

// A file is read once per world: skeletons woken from it later (a restart) share what was read,
// each with its own bones and pose; another world reads it again.
TEST(SkeletonAnimation, SkeletonsOfOneFileShareItsDataButNotTheirPose) {
    World world;
    // Takes the world as an argument so the same steps can be run in the second world at the end.
    auto wake = [&](World& w) {
        Object* o = w.createObject("rider");
        auto* s = o->addComponent<SkeletonAnimation>();
        s->skeletonData = "Anim/Rider";
        s->awake();
        return s;
    };
    SkeletonAnimation* first = wake(world);
    ASSERT_TRUE(first->hasData());
    SkeletonAnimation* second = wake(world);
    // Compares addresses, not contents: both skeletons must point to the one parsed copy.
    EXPECT_EQ(second->data(), first->data());
    ASSERT_FALSE(first->data()->bones.empty());
    // Refers into the data of first, so it is used only before first is destroyed. The assert
    // above ensures there is a front element.
    const std::string& name = first->data()->bones.front().name;
    ASSERT_NE(first->bone(name), nullptr);
    EXPECT_NE(first->bone(name), second->bone(name));
    world.destroy(&first->object());
    world.frame(1.0f / 60);
    SkeletonAnimation* third = wake(world);
    EXPECT_EQ(third->data(), second->data()) << "kept after the skeleton that read it is gone";
    World other;
    // The data of second is still held at this point, so a different address really means a
    // separate read.
    EXPECT_NE(wake(other)->data(), second->data());
}

}  // namespace
}  // namespace engine
