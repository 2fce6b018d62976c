// Breakable ladders and rows of presses.
#include "LevelObjectRig.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "game/levelobjects/ChildLadder.h"
#include "game/levelobjects/ChildOfCompression.h"
#include "game/levelobjects/Compression.h"
#include "game/levelobjects/Ladder.h"
#include "game/session/MusicBackground.h"

namespace game::test {
namespace {

using A = LevelObjectTestAccess;

// Builds breakable ladders and rows of presses in code, calls their trigger handlers directly with
// tagged colliders, and checks the result as the rig's clock advances. The ladder tests share one
// music object, whose finish sound tells whether the wood cracked, so it is added before the bike
// is spawned. A ladder reaches its planks through listL, and a row its presses through listChild.
// Waits mostly end just before or just after a due time, with a little to spare for a late frame.
class Ladders : public LevelObjectTest {
protected:
    void SetUp() override {
        LevelObjectTest::SetUp();
        music = &rig.session.addMusic();
        spawnBike();
    }
    // A ladder of `count` kinematic planks on layer 8 under one trigger.
    Ladder& ladder(int count) {
        engine::Object* o = rig.box("Ladder", "Untagged", 0, {60, 2}, {6, 4}, true);
        auto* l = o->addComponent<Ladder>();
        for (int i = 0; i < count; ++i) {
            // For three planks the centres are 58, 60 and 62, so the row spans 57.1 to 62.9,
            // inside the parent trigger's 57 to 63.
            engine::Object* p = rig.box("Plank", "Untagged", 8, {58.0f + 2 * i, 2}, {1.8f, 0.3f});
            p->setParent(o);
            p->addComponent<engine::RigidBody>()->setBodyType(engine::BodyType::Kinematic);
            l->listL.push_back(p->addComponent<ChildLadder>());
        }
        return *l;
    }
    // How many times the wood cracked since the last look.
    int cracks() {
        engine::AudioSource* player = music->finishSound.get();
        // The clip name stands for the crack, so the result is 0 or 1: two breaks between looks
        // still read as 1. A null player counts as no crack.
        const int n = player && player->clip() == "Sounds/woods" ? 1 : 0;
        // Clearing the clip lets the next look see only a new crack.
        if (player) player->setClip("");
        return n;
    }
    MusicBackground* music = nullptr;
};

TEST_F(Ladders, ABrokenLadderDropsEveryPlankLightThenMakesThemNonSolidAndRemovesThem) {
    Ladder& l = ladder(3);
    engine::Object* crate = rig.box("Crate", "Untagged", 0, {60, 5}, {1, 1});
    crate->addComponent<engine::RigidBody>()->setBodyType(engine::BodyType::Static);
    l.ListOtherChild.push_back(crate);
    rig.steps(1);
    l.onTriggerEnter(tagged("destroy_wood"));
    EXPECT_EQ(cracks(), 1);
    for (auto& ref : l.listL) {
        ChildLadder& p = *ref;
        EXPECT_EQ(p.rb->bodyType(), engine::BodyType::Dynamic);
        EXPECT_FLOAT_EQ(p.rb->gravityScale(), 0.4f);
        EXPECT_FLOAT_EQ(p.rb->mass(), 0.1f);
        EXPECT_EQ(p.object().parent(), nullptr) << "a root of the scene";
        EXPECT_EQ(p.object().layer(), 0);
        EXPECT_FALSE(p.box->isTrigger());
    }
    EXPECT_EQ(crate->getComponent<engine::RigidBody>()->bodyType(), engine::BodyType::Dynamic);
    rig.seconds(1.05f);
    for (auto& ref : l.listL) EXPECT_TRUE(ref->box->isTrigger()) << "non-solid after timeDestroy";
    rig.seconds(1);
    for (auto& ref : l.listL) EXPECT_FALSE(ref) << "gone 2 s after the break";
}

TEST_F(Ladders, WhichTriggersBreakTheLadder) {
    struct Case { std::vector<const char*> entries; std::vector<int> cracks; };
    // Entries and cracks are paired by index. shell and destroy_wood crack the wood on each entry,
    // while shellTop does so only if nothing has broken the ladder yet. In the last row bike and
    // Untagged leave it whole, so the shellTop after them still cracks it.
    const Case cases[] = {
        {{"shell", "shell"}, {1, 1}},
        {{"destroy_wood", "shellTop"}, {1, 0}},
        {{"shellTop", "shellTop", "shell", "destroy_wood"}, {1, 0, 1, 1}},
        {{"bike", "Untagged", "shellTop"}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        Ladder& l = ladder(1);
        rig.steps(1);
        for (size_t i = 0; i < c.entries.size(); ++i) {
            l.onTriggerEnter(tagged(c.entries[i]));
            EXPECT_EQ(cracks(), c.cracks[i]) << c.entries[i] << " entry " << i;
        }
        rig.world.destroy(&l.object());
        rig.steps(1);
    }
}

TEST_F(Ladders, ABreakTwiceRestartsTheRemovalOfThePlanksLeftAndSkipsTheGoneOnes) {
    Ladder& l = ladder(3);
    rig.steps(1);
    // Leaves a dead reference in the middle of listL, which both breaks have to step over.
    rig.world.destroy(&l.listL[1]->object());  // gone before the break
    rig.steps(1);
    l.onTriggerEnter(shellCollider());
    rig.seconds(1.5f);
    // At 1.5 s the removal is set anew to 2 s from here: the planks outlive the first due time of
    // 2 s, are still there at 2.5 s, and are gone by 3.6 s, past the new due time of 3.5 s.
    l.onTriggerEnter(shellCollider());
    EXPECT_EQ(cracks(), 1);
    rig.seconds(1);
    EXPECT_TRUE(l.listL[0]) << "2.5 s after the first break, 1 s after the second";
    rig.seconds(1.1f);
    EXPECT_FALSE(l.listL[0]);
    EXPECT_FALSE(l.listL[2]);
}

TEST_F(Ladders, ADelayedLadderBreaksLater) {
    Ladder& l = ladder(1);
    l.delay = true;
    l.timeDelay = 0.3f;
    rig.steps(1);
    l.onTriggerEnter(shellCollider());
    // The touch is noted at once; only the break itself waits for timeDelay.
    EXPECT_TRUE(A::isTouch(l));
    rig.seconds(0.25f);
    EXPECT_EQ(cracks(), 0);
    EXPECT_EQ(l.listL[0]->rb->bodyType(), engine::BodyType::Kinematic);
    rig.seconds(0.1f);
    EXPECT_EQ(cracks(), 1);
    EXPECT_EQ(l.listL[0]->rb->bodyType(), engine::BodyType::Dynamic);
}

TEST_F(Ladders, APlankTouchedDirectlyStaysButStopsHoldingTheBike) {
    Ladder& l = ladder(1);
    rig.steps(1);
    ChildLadder& p = *l.listL[0];
    p.onTriggerEnter(tagged("bike"));
    rig.seconds(0.1f);
    EXPECT_FALSE(p.box->isTrigger());
    p.onTriggerEnter(shellCollider());
    EXPECT_FALSE(p.box->isTrigger());
    rig.steps(2);
    EXPECT_TRUE(p.box->isTrigger()) << "0.02 s later";
    EXPECT_EQ(p.rb->bodyType(), engine::BodyType::Kinematic) << "in place";
    rig.seconds(3);
    EXPECT_TRUE(l.listL[0]);
}

// ---- presses

class Presses : public LevelObjectTest {
protected:
    ChildOfCompression& press(float x) {
        engine::Object* o = rig.box("Press", "die", 0, {x, 6}, {1.5f, 1});
        auto* p = o->addComponent<ChildOfCompression>();
        // The low end as a height, not a distance: the press goes from 6 down to 2.
        p->y = 2;
        return *p;
    }
    static float heightOf(const ChildOfCompression& p) { return p.transform().position().y; }
};

TEST_F(Presses, APressCyclesDownPauseUpPauseInFourPointSixSeconds) {
    ChildOfCompression& p = press(80);
    rig.steps(1);
    EXPECT_FLOAT_EQ(p.yStart, 6);
    p.ActionN();
    // Looked at in the middle of each part of two cycles (each part may end a frame late).
    struct Look { float at, height; };
    // Looks 4.6 s apart pair up: 0.5 with 5.1, 1.6 with 6.2, 2.8 with 7.4, 3.9 with 8.5. The last,
    // 9.7, is 2 × 4.6 + 0.5, halfway down for the third time.
    const Look looks[] = {{0.5f, 4},  {1.6f, 2}, {2.8f, 4}, {3.9f, 6}, {5.1f, 4},
                          {6.2f, 2},  {7.4f, 4}, {8.5f, 6}, {9.7f, 4}};
    float now = 0;
    for (const Look& l : looks) {
        rig.seconds(l.at - now);
        now = l.at;
        EXPECT_NEAR(heightOf(p), l.height, 0.15f) << "at " << l.at << " s";
    }
}

TEST_F(Presses, ARowStartsOnceOneAfterAnotherAndKeepsCycling) {
    engine::Object* o = rig.box("Row", "Untagged", 0, {90, 3}, {10, 6}, true);
    auto* row = o->addComponent<Compression>();
    ChildOfCompression& first = press(86);
    ChildOfCompression& second = press(88);
    // The order here is the start order; the second press follows timeDeslay after the first.
    row->listChild = {&first, &second};
    row->timeDeslay = 0.5f;
    spawnBike();
    row->onTriggerEnter(tagged("bike"));
    EXPECT_FALSE(A::isTouched(*row));
    row->onTriggerEnter(shellCollider());
    EXPECT_TRUE(A::isTouched(*row));
    rig.seconds(0.25f);
    EXPECT_LT(heightOf(first), 5.6f);
    EXPECT_NEAR(heightOf(second), 6, 1e-4) << "half a second behind";
    rig.seconds(0.5f);
    EXPECT_LT(heightOf(second), 5.6f);
    const float firstThen = heightOf(first);
    row->onTriggerEnter(shellCollider());  // nothing more
    rig.steps(1);
    EXPECT_LT(heightOf(first), firstThen) << "still on its own way down";

    row->ResetStatus();
    EXPECT_NEAR(heightOf(first), 6, 1e-4);
    EXPECT_NEAR(heightOf(second), 6, 1e-4);
    // Longer than one 4.6 s cycle: a first press that had kept going would be in its lower pause
    // by now, not at 6.
    rig.seconds(6);
    EXPECT_NEAR(heightOf(first), 6, 1e-4) << "at rest after the reset";
    row->Action();  // the level may start the row again
    rig.seconds(0.5f);
    EXPECT_LT(heightOf(first), 5);
}

}  // namespace
}  // namespace game::test
