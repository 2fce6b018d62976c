// Guns: the automatic shot after the level loads, the two triggered shots, and the volley of
// several barrels with its rhythm, its pause and its blasts.
#include "TrapRig.h"

#include "game/bike/Zones.h"
#include "game/levelobjects/Gun.h"
#include "game/levelobjects/GunPro.h"

namespace game::test {
namespace {

class Guns : public TrapRig {
protected:
    Gun* gun(bool isStart, int crates, const char* ball = "Test/Ball") {
        engine::Object* o = world().createObject("Gun");
        o->setActive(false);  // wired before it starts, as the loader does
        engine::Object* point = world().createObject("FirePoint", o);
        point->transform().setPosition(engine::Vec2{2, 3});
        auto* g = o->addComponent<Gun>();
        g->firePoint = point;
        g->ball = engine::PrefabRef{ball};
        g->direction = {3, 4};
        g->isStart = isStart;
        for (int i = 0; i < crates; ++i) g->TNT.push_back(crate("Muzzle", {2, 3}));
        o->setActive(true);
        return g;
    }
    GunPro* volley(int barrels) {
        engine::Object* o = world().createObject("GunPro");
        auto* g = o->addComponent<GunPro>();
        g->ball = engine::PrefabRef{"Test/Ball"};
        g->direction = {-9, 0};
        for (int i = 0; i < barrels; ++i) {
            const engine::Vec2 at{0, static_cast<float>(i)};
            g->TNT.push_back(crate("Muzzle", at));
            engine::Object* point = world().createObject("FirePoint", o);
            point->transform().setPosition(at);
            g->firePoint.push_back(point);
        }
        return g;
    }
    // Runs `seconds` frame by frame, noting the game time at which each ball first appears.
    std::vector<float> ballTimes(float seconds) {
        std::vector<float> times;
        size_t seen = roots("Ball").size();
        for (int i = 0; i < static_cast<int>(seconds / kStep + 0.5f); ++i) {
            frames(1);
            for (size_t n = roots("Ball").size(); seen < n; ++seen) times.push_back(now());
        }
        return times;
    }
    // Event i came `want[i]` after `from`, to a frame for each of the waits before it.
    static void expectTimes(const std::vector<float>& got, const std::vector<float>& want, float from,
                            const std::vector<int>& waits) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i)
            EXPECT_NEAR(got[i] - from, want[i], kStep * (static_cast<float>(waits[i]) + 0.5f)) << "event " << i;
    }
};

TEST_F(Guns, TheAutomaticShotBlastsAllCratesThenFiresOnceAndTheBallIsGoneFourSecondsLater) {
    const float loaded = now();
    Gun* g = gun(false, 2);
    const std::vector<float> balls = ballTimes(1.2f);
    const std::vector<float> blasts = blastTimes();
    ASSERT_EQ(blasts.size(), 2u);
    EXPECT_FLOAT_EQ(blasts[0], blasts[1]);  // both crates in the same frame
    // It starts in the first frame after it was made.
    expectTimes({blasts[0]}, {0.7f}, loaded, {2});
    expectTimes(balls, {0.9f}, loaded, {3});
    engine::Object* ball = roots("Ball")[0];
    EXPECT_EQ(ball->parent(), nullptr);
    EXPECT_FLOAT_EQ(ball->transform().rotation(), 0);
    const engine::Vec2 v = ball->getComponent<engine::RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 3, 1e-4f);  // the velocity as given, not normalised
    EXPECT_NEAR(v.y, 4, 1e-4f);
    EXPECT_NEAR(ball->transform().position().x, 2 + 3 * (now() - balls[0]), 0.02f);

    run(3.9f - (now() - balls[0]));
    EXPECT_EQ(roots("Ball").size(), 1u);
    run(0.2f);
    EXPECT_TRUE(roots("Ball").empty());  // 4 s of life
    run(2.0f);
    EXPECT_EQ(blastTimes().size(), 2u);  // it does not fire again by itself
    (void)g;
}

TEST_F(Guns, AGunThatWaitsForItsRelayDoesNotFireByItself) {
    gun(true, 1);
    run(2);
    EXPECT_TRUE(blastTimes().empty());
    EXPECT_TRUE(roots("Ball").empty());
}

TEST_F(Guns, TheScaledShotGetsAnImpulseOfForceAlongTheDirection) {
    Gun* g = gun(true, 1);
    g->useScale = true;
    g->Force = 10;
    g->ScaleX = 1.5f;
    g->ScaleY = 0.5f;
    const float fired = now();
    g->fire();
    EXPECT_EQ(blastTimes().size(), 1u);  // the blast at once
    const std::vector<float> balls = ballTimes(0.3f);
    expectTimes(balls, {0.2f}, fired, {1});
    engine::Object* ball = roots("Ball")[0];
    EXPECT_EQ(ball->transform().localScale(), (engine::Vec2{1.5f, 0.5f}));
    // (3, 4) normalised times 10 is (6, 8); the ball weighs 2.
    const engine::Vec2 v = ball->getComponent<engine::RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 3, 1e-3f);
    EXPECT_NEAR(v.y, 4, 1e-3f);
    run(6.9f - (now() - balls[0]));
    EXPECT_EQ(roots("Ball").size(), 1u);
    run(0.2f);
    EXPECT_TRUE(roots("Ball").empty());  // 7 s of life
}

TEST_F(Guns, ThePlainShotFliesAtTheDirectionAndKnocksBackWithTheGunsForce) {
    Gun* g = gun(true, 1, "Test/KnockBall");
    g->direction = {3, 4};
    g->Force = 750;
    g->fire();
    run(0.25f);
    auto balls = roots("KnockBall");
    ASSERT_EQ(balls.size(), 1u);
    const engine::Vec2 v = balls[0]->getComponent<engine::RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 3, 1e-3f);
    EXPECT_NEAR(v.y, 4, 1e-3f);
    EXPECT_FLOAT_EQ(balls[0]->getComponent<Bounce>()->Force, 750);
}

TEST_F(Guns, EveryShotSetsOffEveryCrateAgain) {
    Gun* g = gun(true, 2);
    g->fire();
    g->fire();
    EXPECT_EQ(blastTimes().size(), 4u);
    EXPECT_EQ(roots("Boom").size(), 4u);
    run(0.3f);
    EXPECT_EQ(roots("Ball").size(), 2u);  // two independent shots
}

TEST_F(Guns, AVolleyBlastsAndFiresEachBarrelInRhythm) {
    GunPro* g = volley(3);
    const float fired = now();
    g->fire();
    const std::vector<float> balls = ballTimes(1.0f);
    expectTimes(blastTimes(), {0, 0.25f, 0.5f}, fired, {0, 2, 4});
    expectTimes(balls, {0.1f, 0.35f, 0.6f}, fired, {1, 3, 5});
    // Each from its own barrel, at the volley's velocity.
    auto shots = roots("Ball");
    ASSERT_EQ(shots.size(), 3u);
    for (size_t i = 0; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i]->transform().position().y, static_cast<float>(i), 1e-3f);
        EXPECT_NEAR(shots[i]->getComponent<engine::RigidBody>()->velocity().x, -9, 1e-3f);
    }
    run(10);
    EXPECT_EQ(roots("Ball").size(), 3u);  // they stay
}

TEST_F(Guns, APauseHoldsTheVolleyWhereItIs) {
    GunPro* g = volley(3);
    g->fire();
    run(0.3f);  // second blast done, its ball not yet
    EXPECT_EQ(blastTimes().size(), 2u);
    EXPECT_EQ(roots("Ball").size(), 1u);
    world().setTimeScale(0);
    run(2);
    EXPECT_EQ(blastTimes().size(), 2u);
    EXPECT_EQ(roots("Ball").size(), 1u);
    world().setTimeScale(1);
    run(0.04f);
    EXPECT_EQ(roots("Ball").size(), 1u);
    run(0.04f);
    EXPECT_EQ(roots("Ball").size(), 2u);  // about 0.35 s of game time after the fire
    run(0.3f);
    EXPECT_EQ(blastTimes().size(), 3u);
    EXPECT_EQ(roots("Ball").size(), 3u);
}

TEST_F(Guns, AVolleyWithoutCratesFiresNothing) {
    GunPro* g = volley(0);
    engine::Object* point = world().createObject("FirePoint");
    g->firePoint.push_back(point);
    g->fire();
    run(1);
    EXPECT_TRUE(roots("Ball").empty());
}

}  // namespace
}  // namespace game::test
