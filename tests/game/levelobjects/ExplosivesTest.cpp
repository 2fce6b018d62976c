// Crates and what is built around them: the explosion step, chains that skip spent crates, the
// touch crate's projectile, the crate with a saw, and the zone that sets off a list of crates.
#include "TrapRig.h"

#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/TNTsGun.h"
#include "game/levelobjects/TNTwithSaw.h"
#include "game/levelobjects/listNTNT.h"

namespace game::test {
namespace {

using explosion::kArmedLayer;
using explosion::kSpentLayer;

class Explosives : public TrapRig {
protected:
    TNTsGun* touchCrate(engine::Vec2 at) {
        engine::Object* o = world().createObject("TouchCrate");
        o->transform().setPosition(at);
        o->addComponent<engine::ShapeRenderer>();
        auto* g = o->addComponent<TNTsGun>();
        g->boom = engine::PrefabRef{"Test/Boom"};
        g->bullect = engine::PrefabRef{"Test/Ball"};
        g->direction = {3, 4};
        g->Force = 10;
        return g;
    }
};

TEST_F(Explosives, ACrateGoesOffWithSoundShakeAndEffectAndIsSpent) {
    TNT* c = crate("Crate", {4, 1});
    c->transform().setRotation(30);
    c->explode();
    EXPECT_EQ(blastTimes().size(), 1u);
    EXPECT_FLOAT_EQ(shakeAmplitude(), 2);
    EXPECT_FLOAT_EQ(shakeFrequency(), 2);
    auto booms = roots("Boom");
    ASSERT_EQ(booms.size(), 1u);
    EXPECT_EQ(booms[0]->transform().position().xy(), (engine::Vec2{4, 1}));
    EXPECT_FLOAT_EQ(booms[0]->transform().rotation(), 0);
    EXPECT_EQ(c->object().layer(), kSpentLayer);
    EXPECT_TRUE(hidden(c->object()));

    run(0.38f);
    EXPECT_FLOAT_EQ(shakeAmplitude(), 2);
    run(0.04f);
    EXPECT_FLOAT_EQ(shakeAmplitude(), 0);  // 0.4 s of shake
    EXPECT_FLOAT_EQ(shakeFrequency(), 2);

    c->notHide();
    EXPECT_EQ(c->object().layer(), kArmedLayer);
    EXPECT_FALSE(hidden(c->object()));
}

TEST_F(Explosives, WithoutALevelControllerOrMusicACrateStillGoesOff) {
    world().destroy(&level_->object());
    world().destroy(&MusicBackground::instance->object());
    frames(1);
    TNT* c = crate("Crate", {0, 0});
    c->explode();
    EXPECT_EQ(roots("Boom").size(), 1u);
    EXPECT_EQ(c->object().layer(), kSpentLayer);
}

TEST_F(Explosives, TheTouchCrateSetsOffOnlyArmedNeighboursInTheSameFrame) {
    TNTsGun* g = touchCrate({10, 2});
    TNT* spent = crate("Spent", {12, 2});
    TNT* armed = crate("Armed", {14, 2});
    spent->explode();  // a gun set it off before
    audio().clearHistory();
    g->listTNT = {spent, armed};
    engine::RigidBody* loose = body("Loose", {10, 6}, engine::BodyType::Static);
    g->listObjectFall = {&loose->object()};

    g->onTriggerEnter(tagged("bike"));  // only the body's trigger counts
    EXPECT_FALSE(g->isTouch);
    g->onTriggerEnter(tagged("shell"));
    EXPECT_TRUE(g->isTouch);
    EXPECT_EQ(blastTimes().size(), 2u);        // the touch crate and the armed one, not the spent one
    EXPECT_EQ(roots("Boom").size(), 1u + 2u);  // the gun's earlier one, then these two
    EXPECT_EQ(armed->object().layer(), kSpentLayer);
    EXPECT_EQ(g->object().layer(), kSpentLayer);
    EXPECT_TRUE(hidden(g->object()));
    EXPECT_EQ(loose->bodyType(), engine::BodyType::Dynamic);

    g->onTriggerEnter(tagged("shell"));
    EXPECT_EQ(blastTimes().size(), 2u);  // once
}

TEST_F(Explosives, TheTouchCrateThrowsItsProjectileFromAFixedPointAfterTheBlast) {
    TNTsGun* g = touchCrate({10, 2});
    g->x = 1;
    g->y = 0;
    g->awake();  // the point is fixed when the crate is made: made again with the offsets
    g->transform().setPosition(engine::Vec2{50, 50});  // moving the crate later does not move the point
    EXPECT_FLOAT_EQ(g->xP, 11);
    EXPECT_FLOAT_EQ(g->YP, 2.5f);

    g->onTriggerEnter(tagged("shell"));
    const float blast = now();
    while (roots("Ball").empty() && now() - blast < 1) frames(1);
    EXPECT_NEAR(now() - blast, 0.2f, kStep * 1.5f);
    auto balls = roots("Ball");
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_NEAR(balls[0]->transform().position().x, 11, 0.05f);
    EXPECT_NEAR(balls[0]->transform().position().y, 2.5f, 0.05f);
    // An impulse of Force along the normalised direction on a body of mass 2: (6, 8) / 2.
    const engine::Vec2 v = balls[0]->getComponent<engine::RigidBody>()->velocity();
    EXPECT_NEAR(v.x, 3, 1e-3);
    EXPECT_NEAR(v.y, 4, 1e-3);
    run(0.47f);
    EXPECT_EQ(roots("Ball").size(), 1u);
    run(0.05f);
    EXPECT_TRUE(roots("Ball").empty());  // 0.5 s of life
}

TEST_F(Explosives, TheTouchCrateCanWaitGiveItsProjectileAMassAndSwitchSomethingOn) {
    TNTsGun* g = touchCrate({0, 0});
    g->delay = true;
    g->timeDelay = 0.3f;
    g->changeRB = true;
    g->massNew = 5;
    engine::Object* later = world().createObject("Later");
    later->setActive(false);
    g->gameObjectOn = later;
    g->timeDelayOn = 0.1f;

    g->onTriggerEnter(tagged("shell"));
    const float touch = now();
    run(0.1f);
    g->onTriggerEnter(tagged("shell"));  // a second touch within the wait
    run(0.15f);
    EXPECT_TRUE(blastTimes().empty());
    run(0.1f);
    ASSERT_EQ(blastTimes().size(), 1u);
    EXPECT_NEAR(blastTimes()[0] - touch, 0.3f, kStep * 1.5f);  // timed from the first touch
    run(0.21f);
    auto balls = roots("Ball");
    ASSERT_EQ(balls.size(), 1u);
    auto* rb = balls[0]->getComponent<engine::RigidBody>();
    EXPECT_FLOAT_EQ(rb->mass(), 5);
    EXPECT_NEAR(rb->velocity().length(), 10.0f / 5.0f, 1e-3);
    EXPECT_FALSE(later->activeSelf());
    run(0.11f);
    EXPECT_TRUE(later->activeSelf());
}

TEST_F(Explosives, TheSawCrateThrowsTheSawAndResetPutsEverythingBack) {
    struct Case { bool addForce; engine::Vec2 expected; };
    // Velocity F as given; or an impulse of `force` (20) along F on a body of mass 2.
    for (const Case& c : {Case{false, {-4, 6}}, Case{true, engine::Vec2{-0.6f, 0.8f} * 10.0f}}) {
        SCOPED_TRACE(c.addForce);
        engine::RigidBody* saw = body("Saw", {5, 3}, engine::BodyType::Static);
        saw->setMass(2);
        TNT* t = crate("SawCrate", {4, 3});
        engine::Object* o = world().createObject("TNTwithSaw");
        auto* s = o->addComponent<TNTwithSaw>();
        s->Saw = &saw->object();
        s->TNT = t;
        s->F = c.addForce ? engine::Vec2{-3, 4} : engine::Vec2{-4, 6};
        s->addForce = c.addForce;
        frames(1);
        EXPECT_EQ(s->vtStart, (engine::Vec2{5, 3}));
        audio().clearHistory();

        s->fire();
        EXPECT_EQ(saw->bodyType(), engine::BodyType::Dynamic);
        EXPECT_NEAR(saw->velocity().x, c.expected.x, 1e-3);
        EXPECT_NEAR(saw->velocity().y, c.expected.y, 1e-3);
        EXPECT_EQ(t->object().layer(), kSpentLayer);
        run(0.3f);
        EXPECT_NE(saw->object().transform().position().xy(), (engine::Vec2{5, 3}));

        s->reset();
        EXPECT_EQ(saw->bodyType(), engine::BodyType::Static);
        EXPECT_EQ(saw->object().transform().position().xy(), (engine::Vec2{5, 3}));
        EXPECT_EQ(t->object().layer(), kArmedLayer);
        run(0.3f);
        EXPECT_EQ(saw->object().transform().position().xy(), (engine::Vec2{5, 3}));

        s->fire();  // the whole blast again
        EXPECT_EQ(blastTimes().size(), 2u);
        world().destroy(o);
        world().destroy(&saw->object());
        world().destroy(&t->object());
        frames(1);
    }
}

TEST_F(Explosives, TheZoneRestartsItsWaitAtEveryEntryAndSkipsSpentCrates) {
    engine::Object* o = world().createObject("Zone");
    auto* zone = o->addComponent<listNTNT>();
    zone->time = 0.2f;
    TNT* a = crate("A", {0, 0});
    TNT* b = crate("B", {1, 0});
    zone->listTNT = {a, b};
    engine::Object* wall = world().createObject("Wall");
    zone->ex = wall;
    b->explode();
    audio().clearHistory();

    zone->onTriggerEnter(tagged("shell"));
    run(0.15f);
    zone->onTriggerEnter(tagged("jump"));  // not this zone's tag: the wait runs on
    zone->onTriggerEnter(tagged("shell"));  // the wait starts again
    const float lastEntry = now();
    run(0.15f);
    EXPECT_TRUE(blastTimes().empty());
    run(0.06f);
    ASSERT_EQ(blastTimes().size(), 1u);  // A only: B was spent
    EXPECT_NEAR(blastTimes()[0] - lastEntry, 0.2f, kStep * 1.5f);
    EXPECT_TRUE(wall->activeSelf());
    run(0.03f);
    EXPECT_FALSE(wall->activeSelf());  // 0.02 s after the blast

    wall->setActive(true);
    zone->onTriggerEnter(tagged("shell"));  // fires again, but every crate is spent now
    run(0.3f);
    EXPECT_EQ(blastTimes().size(), 1u);
    EXPECT_FALSE(wall->activeSelf());
}

TEST_F(Explosives, AZoneForJumpersIgnoresTheBike) {
    engine::Object* o = world().createObject("Zone");
    auto* zone = o->addComponent<listNTNT>();
    zone->isNotBike = true;
    zone->listTNT = {crate("A", {0, 0})};
    zone->onTriggerEnter(tagged("shell"));
    zone->onTriggerEnter(tagged("bike"));
    run(0.1f);
    EXPECT_TRUE(blastTimes().empty());
    zone->onTriggerEnter(tagged("jump"));
    run(0.1f);
    EXPECT_EQ(blastTimes().size(), 1u);
}

TEST_F(Explosives, FiftyCratesInAChainAllGoOffInOneFrame) {
    TNTsGun* g = touchCrate({0, 0});
    for (int i = 0; i < 50; ++i) g->listTNT.push_back(crate("C", {static_cast<float>(i), 1}));
    const uint64_t frame = world().frameCount();
    g->onTriggerEnter(tagged("shell"));
    EXPECT_EQ(world().frameCount(), frame);
    EXPECT_EQ(blastTimes().size(), 51u);
    EXPECT_EQ(roots("Boom").size(), 51u);
    for (auto& c : g->listTNT) EXPECT_EQ(c->object().layer(), kSpentLayer);
}

}  // namespace
}  // namespace game::test
