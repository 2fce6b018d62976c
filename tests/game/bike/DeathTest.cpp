// What kills, the death sequence, checkpoints and the finish line.
#include <gtest/gtest.h>

#include "BikeRig.h"
#include "game/bike/BikeRunStats.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/bike/HeadOfBike.h"
#include "game/bike/Shell.h"
#include "game/save/Data.h"

namespace game::test {
namespace {

TEST(BikeDeath, TheSessionHearsOfItAndDebrisFliesWithFixedVelocities) {
    BikeRig rig;
    rig.session.useStore();
    MusicBackground& music = rig.session.addMusic();
    newBikeController& b = rig.spawn({0, 3});
    rig.steps(1);
    rig.body().setVelocity({15, 0});  // the debris ignores the bike's own speed
    engine::Vec3 at = b.object().transform().position();
    engine::Ref<newBikeController> ref(&b);
    LevelController& level = rig.session.level();
    b.playerDie();

    EXPECT_FLOAT_EQ(level.ShakeElapsedTime, level.ShakeDuration);  // the camera shakes
    EXPECT_FALSE(music.dieSound.empty());                         // a death cry
    EXPECT_TRUE(rig.session.seamless().stopRunTime);              // the clock stops
    EXPECT_TRUE(b.isDie);
    auto boom = rig.rootsNamed("Boom");
    ASSERT_EQ(boom.size(), 1u);
    EXPECT_EQ(boom[0]->transform().position(), at);
    auto debris = rig.rootsNamed("Debris");
    const engine::Vec2 velocities[] = {{0, 3}, {2, 6}, {2, 4}, {-1, 8}, {-2, 5}, {-4, 9}};
    ASSERT_EQ(debris.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(debris[i]->transform().position(), at);
        EXPECT_FLOAT_EQ(debris[i]->transform().rotation(), 0);
        EXPECT_EQ(debris[i]->getComponent<engine::RigidBody>()->velocity(), velocities[i]) << i;
    }
    EXPECT_TRUE(ref);  // gone only at the end of the frame
    EXPECT_EQ(bikeRunStats().deaths, 1);
    rig.steps(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(newBikeController::instance);
    EXPECT_EQ(rig.countRoots("Debris"), 6);  // debris and explosion stay in the level
    rig.seconds(2.1f);
    EXPECT_EQ(Data::countRevive(), 1);  // the revive panel's count: it was offered
}

TEST(BikeDeath, AfterTheFinishTheBikeStillBreaksButNoReviveIsOffered) {
    BikeRig rig;
    rig.session.useStore();
    newBikeController& b = rig.spawn();
    rig.steps(1);
    rig.session.game().isFinished = true;
    b.playerDie();
    EXPECT_TRUE(rig.session.seamless().stopRunTime);
    EXPECT_EQ(rig.countRoots("Debris"), 6);
    rig.seconds(2.1f);
    EXPECT_EQ(Data::countRevive(), 0);  // no revive panel
}

// Each killer in a real world, and one where several killing contacts come in the same step.
TEST(BikeDeath, EachKillerKillsOnceAndNamesItself) {
    struct Case { const char* name; const char* cause; };
    const Case cases[] = {{"die in shell", "die in shell"},
                          {"head on die", "head on die"}, {"head on ground", "head on ground"},
                          {"all at once", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BikeRig rig;
        newBikeController& b = rig.spawn();
        rig.settle();
        ASSERT_FALSE(b.isDie);
        std::string name = c.name;
        engine::Vec2 body = b.object().transform().position().xy();
        engine::Vec2 head = body + engine::Vec2(0.05f, 1.05f);
        if (name == "all at once") rig.box("corner", "die", 0, body + engine::Vec2(0.72f, 0.22f), {0.1f, 0.1f});
        if (name == "die in shell" || name == "all at once") rig.box("spike", "die", 0, body + engine::Vec2(0, 0.3f), {0.3f, 0.3f}, true);
        if (name == "head on die" || name == "all at once") rig.box("laser", "die", 0, head, {0.1f, 0.1f}, true);
        if (name == "head on ground") rig.box("beam", "Untagged", 8, head, {0.1f, 0.1f});
        // The bike is destroyed at the end of the frame of its death: watch it through a Ref.
        engine::Ref<newBikeController> bike(&b);
        for (int i = 0; i < 100 && bikeRunStats().deaths == 0; ++i) rig.steps(1);
        EXPECT_TRUE(!bike || bike->isDie);
        EXPECT_EQ(bikeRunStats().deaths, 1);
        EXPECT_EQ(rig.countRoots("Boom"), 1);
        EXPECT_EQ(rig.countRoots("Debris"), 6);
        EXPECT_EQ(bikeRunStats().deathCause.rfind(c.cause, 0), 0u) << bikeRunStats().deathCause;
        rig.steps(3);
        EXPECT_EQ(bikeRunStats().deaths, 1);
    }
}

// The shell trigger covers the body's box, so a real solid contact always comes with a shell
// entry; the solid path is handed its contact directly.
TEST(BikeDeath, ASolidContactWithADieObjectKillsButOtherSolidsDoNot) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.settle();
    engine::Collider* own = b.object().getComponent<engine::BoxCollider>();
    engine::Collision wall{&rig.farZone("Untagged"), own, {}, {}, {}};
    b.onCollisionEnter(wall);
    EXPECT_FALSE(b.isDie);
    engine::Collision spikes{&rig.farZone("die"), own, {}, {}, {}};
    b.onCollisionEnter(spikes);
    b.onCollisionEnter(spikes);
    EXPECT_TRUE(b.isDie);
    EXPECT_EQ(bikeRunStats().deaths, 1);
    EXPECT_EQ(bikeRunStats().deathCause.rfind("die contact", 0), 0u);
}

TEST(BikeDeath, AGroundObjectKillsThroughTheHeadButNotThroughTheBody) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.settle();
    engine::Collider& ground = rig.farZone("Untagged", 8);
    rig.shell().onTriggerEnter(ground);
    b.onTriggerEnter(ground);
    EXPECT_FALSE(b.isDie);
    b.object().findDeep("Head")->getComponent<HeadOfBike>()->onTriggerEnter(ground);
    EXPECT_TRUE(b.isDie);
    EXPECT_EQ(bikeRunStats().deathCause.rfind("head on ground", 0), 0u);
}

TEST(BikeTriggers, CheckpointsStoreTheirPositionEveryTimeTheLastOneWins) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    engine::Collider& first = rig.farZone("checkPoint");
    engine::Collider& second = rig.farZone("checkPoint");
    b.onTriggerEnter(first);
    b.onTriggerEnter(second);
    b.onTriggerEnter(first);
    EXPECT_TRUE(rig.session.seamless().touchCheckPoint);
    EXPECT_EQ(rig.session.seamless().vtCreatePlayer, first.object().transform().position().xy());
}

TEST(BikeTriggers, TheFinishLineFinishesOnce) {
    BikeRig rig;
    newBikeController& b = rig.spawn();
    rig.steps(1);
    b.soundBG->play();
    engine::Collider& line = rig.farZone("finished");
    GameController& game = rig.session.game();
    b.onTriggerEnter(line);
    EXPECT_TRUE(game.isFinished);
    EXPECT_TRUE(rig.session.seamless().stopRunTime);  // the session's finish ran: its clock stopped
    EXPECT_TRUE(b.soundBG->isPaused());
    rig.session.seamless().stopRunTime = false;
    b.onTriggerEnter(rig.farZone("finished"));
    EXPECT_FALSE(rig.session.seamless().stopRunTime);  // finished once
    // Held controls still drive: the bike's copy of the finished flag was taken at creation.
    EXPECT_FALSE(b.isFinished);
}

}  // namespace
}  // namespace game::test
