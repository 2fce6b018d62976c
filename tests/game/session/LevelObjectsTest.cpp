// The session's level objects: checkpoints and the two finish-line triggers; and the hooks
// through which the bike reaches the session.
#include "SessionFixture.h"

#include "engine/render/SpriteRenderer.h"
#include "game/bike/newBikeController.h"
#include "game/session/CheckPoint.h"
#include "game/session/FinishTriggers.h"
#include "game/session/LevelController.h"

namespace game::test {
namespace {

// Calls touchedBy() on the level objects directly, without physics, and checks which tags count
// and what reaches the session. `shell` carries the tag that checkpoints and the delayed finish
// accept, while `other` has the tag "bike", which all three objects ignore. The lamp chase and
// both finish triggers depend on time, so their state is checked before and after a run. The last
// test covers the session record that outlives scenes.
class LevelObjectsTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        buildScene();
        frames(1);
        shell = world().createObject("BikeBody");
        shell->tag = "shell";
        other = world().createObject("Wheel");
        other->tag = "bike";
    }
    CheckPoint* checkpoint(int lamps) {
        engine::Object* o = world().createObject("CheckPoint");
        // Kept inactive while the images and lamps are filled in, so that the checkpoint becomes
        // active with its list complete.
        o->setActive(false);
        auto* c = o->addComponent<CheckPoint>();
        c->AF = "on";
        c->DF = "off";
        for (int i = 0; i < lamps; ++i)
            c->listI.push_back(world().createObject("lamp", o)->addComponent<engine::SpriteRenderer>());
        o->setActive(true);
        return c;
    }
    static std::string lamps(const CheckPoint& c) {
        std::string out;
        // X is a lit lamp, a dot a dark one, ? a lamp with neither image and - a missing lamp.
        for (auto& l : c.listI) out += l ? (l->image == "on" ? 'X' : l->image == "off" ? '.' : '?') : '-';
        return out;
    }
    engine::Object* shell = nullptr;
    engine::Object* other = nullptr;
};

TEST_F(LevelObjectsTest, CheckpointLampsChaseInOrder) {
    CheckPoint* c = checkpoint(3);
    run(0.1f);  // looked at halfway through each 0.2 s step
    std::vector<std::string> seen{lamps(*c)};
    for (int step = 0; step < 4; ++step) {
        run(0.2f);
        seen.push_back(lamps(*c));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"X..", ".X.", "..X", "X..", ".X."}));
}

TEST_F(LevelObjectsTest, CheckpointChaseStopsAtTheFirstMissingLamp) {
    CheckPoint* two = checkpoint(2);
    CheckPoint* gap = checkpoint(3);
    gap->listI[1].reset();
    frames(1);
    run(1.0f);
    // A list of two counts as having a missing lamp too, so its chase also halts. In the other
    // list the lamp behind the gap never gets an image, hence the ?.
    EXPECT_EQ(lamps(*two), "X.");
    EXPECT_EQ(lamps(*gap), "X-?");
    two->touchedBy(*shell);  // still a working checkpoint
    EXPECT_TRUE(two->isTouch);
}

TEST_F(LevelObjectsTest, CheckpointSoundOnlyOnTheBodysFirstEntry) {
    CheckPoint* c = checkpoint(3);
    c->touchedBy(*other);
    EXPECT_EQ(played("Sounds/checkPoint"), 0);
    c->touchedBy(*shell);
    c->touchedBy(*shell);
    EXPECT_EQ(played("Sounds/checkPoint"), 1);
    EXPECT_TRUE(c->isTouch);
}

TEST_F(LevelObjectsTest, DelayedFinishCountsAsFinishedAtOnce) {
    engine::Object* car = world().createObject("Car");
    car->setLayer(11);
    auto* fake = world().createObject("FinishFake")->addComponent<FinishFake>();
    fake->car = car;
    fake->touchedBy(*shell);  // no bike: nothing
    // A refused touch must leave this flag unset, or the real finish later on would be ignored.
    EXPECT_FALSE(fake->notCollision);

    world().createObject("bike")->addComponent<newBikeController>();
    fake->touchedBy(*other);
    EXPECT_FALSE(fake->notCollision);
    fake->touchedBy(*shell);
    fake->touchedBy(*shell);
    EXPECT_TRUE(game->isFinished);
    EXPECT_EQ(car->layer(), 0);
    // The level already counts as finished, but the win is recorded only after the delay; the two
    // touches must still add up to one win.
    EXPECT_EQ(Data::countCompleteLevel(), 0);
    run(2.1f);
    EXPECT_EQ(Data::countCompleteLevel(), 1);
    EXPECT_EQ(services.eventCount("level_win"), 1);
}

TEST_F(LevelObjectsTest, FinishTrapFiresOnceAfterItsDelay) {
    auto* trap = world().createObject("FinishTrap")->addComponent<FinishTrap>();
    trap->touchedBy(*other);
    EXPECT_FALSE(trap->notTouch);
    engine::Object* top = world().createObject("Top");
    top->tag = "shellTop";
    trap->touchedBy(*top);
    EXPECT_TRUE(trap->notTouch);
    EXPECT_TRUE(trap->isInvoking("ActionFinish"));
    // Touched again while the first call is still waiting; the trap stays spent, and nothing may
    // be pending once the delay is over.
    trap->touchedBy(*shell);
    run(0.4f);
    EXPECT_FALSE(trap->isInvoking("ActionFinish"));
    EXPECT_FALSE(game->isFinished);  // it flings the bike; it does not finish the level
}

TEST_F(LevelObjectsTest, SecondSessionRecordRemovesItself) {
    engine::Object* copy = world().createObject("SeamlessData copy");
    copy->addComponent<SeamlessData>();
    // The copy is destroyed within the next frame, so its raw pointer must not be used to check
    // that.
    const engine::Ref<engine::Object> copyRef(copy);
    frames(1);
    EXPECT_FALSE(copyRef);
    EXPECT_EQ(SeamlessData::instance.get(), seamless);
    EXPECT_TRUE(seamless->object().isPersistent());
}

}  // namespace
}  // namespace game::test
