// Path movers and rotators: constant speed along a path, the end of a leg stopping every tween
// on the object, the shuttles, the straight slide, the released saw; the turning rates, the
// endless spin and the swing along the shorter arc.
#include "TrapRig.h"

#include "engine/core/Tween.h"
#include "game/levelobjects/MoveDopath.h"
#include "game/levelobjects/MoveLoop.h"
#include "game/levelobjects/MoveSaw.h"
#include "game/levelobjects/Rotation.h"
#include "game/levelobjects/RotationDW.h"
#include "game/levelobjects/RotationN.h"
#include "game/levelobjects/RotationPro.h"
#include "game/levelobjects/SawMove.h"

namespace game::test {
namespace {

class Movers : public TrapRig {
protected:
    template <class T>
    T* place(const std::string& name, engine::Vec2 at = {}) {
        engine::Object* o = world().createObject(name);
        o->transform().setPosition(at);
        return o->addComponent<T>();
    }
    static engine::Vec2 at(const engine::Component& c) { return c.transform().position().xy(); }
    static void expectNear(engine::Vec2 got, engine::Vec2 want, float tolerance = 0.02f) {
        EXPECT_NEAR(got.x, want.x, tolerance);
        EXPECT_NEAR(got.y, want.y, tolerance);
    }
    // Runs frames until `done` holds (at most `limit` seconds); the game time it took.
    template <class F>
    float until(F done, float limit = 20) {
        const float from = now();
        while (!done() && now() - from < limit) frames(1);
        return now() - from;
    }
};

// Two legs of 3 m and 1 m in 4 s: 1 m/s all along, so the corner is passed at 3 s.
TEST_F(Movers, APathIsTravelledAtConstantSpeed) {
    auto* m = place<MoveDopath>("Block");
    m->listVT = {{3, 0, 0}, {3, 1, 0}};
    m->time = 4;
    m->MoveDoP();
    run(1.5f);
    expectNear(at(*m), {1.5f, 0});
    run(1.5f);
    expectNear(at(*m), {3, 0});
    run(0.5f);
    expectNear(at(*m), {3, 0.5f});
    run(1);
    expectNear(at(*m), {3, 1}, 1e-4f);
    EXPECT_FALSE(engine::tween::manager().isTweening(&m->object()));
}

TEST_F(Movers, TheEndOfALegStopsEveryTweenOnTheObject) {
    auto* m = place<MoveDopath>("Block");
    m->listVT = {{2, 0, 0}};
    m->time = 1;
    auto* spin = m->object().addComponent<RotationN>();  // another component's tween on the same object
    spin->Action();
    run(0.5f);
    const float turning = m->transform().rotation();
    EXPECT_GT(turning, 0);
    m->MoveDoP();
    run(1.1f);
    const float stopped = m->transform().rotation();
    run(0.5f);
    EXPECT_FLOAT_EQ(m->transform().rotation(), stopped);
}

TEST_F(Movers, ASecondPathFollowsAfterThePause) {
    auto* m = place<MoveDopath>("Block");
    m->listVT = {{2, 0, 0}};
    m->listVTpro = {{2, 2, 0}};
    m->time = 1;
    m->timePro = 2;
    m->timeDelay = 0.5f;
    m->movePro = true;
    m->MoveDoP();
    run(1.4f);
    expectNear(at(*m), {2, 0}, 1e-4f);  // resting through the pause
    run(1.1f);
    expectNear(at(*m), {2, 1});
    run(1.5f);
    expectNear(at(*m), {2, 2}, 1e-4f);
    run(3);
    expectNear(at(*m), {2, 2}, 1e-4f);  // nothing follows it
}

TEST_F(Movers, TheShuttleGoesBackAndForthForEver) {
    auto* m = place<MoveDopath>("Block");
    m->listVT = {{2, 0, 0}};
    m->listVTpro = {{0, 0, 0}};
    m->time = 1;
    m->timePro = 1;
    m->timeDelay = 0.25f;
    m->loopMove = true;
    m->movePro = true;  // ignored by the shuttle
    m->MoveDoP();
    for (int lap = 0; lap < 3; ++lap) {
        EXPECT_NEAR(until([&] { return at(*m).x >= 2 - 1e-4f; }), lap == 0 ? 1.0f : 1.25f, 0.05f) << lap;
        EXPECT_NEAR(until([&] { return at(*m).x <= 1e-4f; }), 1.25f, 0.05f) << lap;
    }
}

TEST_F(Movers, ASecondStartRunsASecondTweenUntilOneEnds) {
    auto* m = place<MoveDopath>("Block");
    m->listVT = {{4, 0, 0}};
    m->time = 2;
    m->MoveDoP();
    run(1);
    m->MoveDoP();  // a second tween from x 2, also to 4, over 2 s: both drive the position
    EXPECT_EQ(engine::tween::manager().count(), 2u);
    run(1.05f);   // the first ends and stops them both
    EXPECT_EQ(engine::tween::manager().count(), 0u);
    const float x = at(*m).x;
    run(1);
    EXPECT_FLOAT_EQ(at(*m).x, x);
}

TEST_F(Movers, MoveLoopShuttlesBetweenItsPointsWithAPauseAtEach) {
    auto* m = place<MoveLoop>("Saw", {0, 0});
    m->vt1 = {4, 0};
    m->vt2 = {0, 2};
    m->time1 = 2;
    m->time2 = 1;
    m->timeDelay = 0.5f;
    run(1.01f);
    expectNear(at(*m), {2, 0}, 0.05f);  // linear
    EXPECT_NEAR(until([&] { return at(*m).x >= 4 - 1e-4f; }), 1.0f, 0.03f);
    run(0.45f);
    expectNear(at(*m), {4, 0}, 1e-4f);
    EXPECT_NEAR(until([&] { return at(*m).y >= 2 - 1e-4f; }), 1.05f, 0.05f);
    EXPECT_NEAR(until([&] { return at(*m).x >= 4 - 1e-4f; }), 2.5f, 0.05f);
}

TEST_F(Movers, MoveSawSlidesOnceAndRestsAtItsTarget) {
    auto* m = place<MoveSaw>("Saw", {1, 1});
    m->vt = {5, 1};
    frames(1);
    run(1);
    expectNear(at(*m), {1, 1}, 1e-5f);  // idle until told
    m->move();
    run(2);
    expectNear(at(*m), {3, 1}, 0.05f);
    run(2.5f);
    expectNear(at(*m), {5, 1}, 1e-5f);
    EXPECT_GT(m->lerpValue, 1);
    m->move();  // told again: the fraction is already past 1
    run(0.5f);
    expectNear(at(*m), {5, 1}, 1e-5f);
    m->setVT();
    expectNear(at(*m), {1, 1}, 1e-5f);
    EXPECT_FALSE(m->action);
}

TEST_F(Movers, AReleasedSawSpinsUpRollsAndAStopperEndsTheDrive) {
    engine::RigidBody* rb = body("Saw", {0, 5}, engine::BodyType::Kinematic);
    rb->setAngularDrag(0);
    auto* saw = rb->object().addComponent<SawMove>();
    run(0.5f);
    EXPECT_EQ(rb->bodyType(), engine::BodyType::Kinematic);
    saw->isMove = true;
    run(0.025f);  // one physics step
    EXPECT_TRUE(saw->isStatic);
    EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 0.3f);
    const float spin = rb->angularVelocity();
    run(0.5f);
    EXPECT_GT(rb->angularVelocity(), spin + 10);  // counter-clockwise, growing

    saw->onTriggerEnter(tagged("sawC"));
    EXPECT_FALSE(saw->isMove);
    EXPECT_FLOAT_EQ(rb->gravityScale(), 3);
    const float kept = rb->angularVelocity();
    run(0.5f);
    EXPECT_NEAR(rb->angularVelocity(), kept, 1);  // no more torque, momentum kept
    EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic);
}

TEST_F(Movers, RotatorsTurnAtTheirRates) {
    struct Case { float anpha; int n; float perSecond; };
    const Case cases[] = {{30, 1, 30}, {30, -1, -30}, {30, 0, 0}, {45, 2, 90}};
    std::vector<Rotation*> rotators;
    for (const Case& c : cases) {
        auto* r = place<Rotation>("Gear");
        r->anpha = c.anpha;
        r->n = c.n;
        rotators.push_back(r);
    }
    auto* pro = place<RotationPro>("Bar");
    run(1);
    for (size_t i = 0; i < rotators.size(); ++i)
        EXPECT_NEAR(rotators[i]->transform().rotation(), cases[i].perSecond, 0.5f) << i;
    EXPECT_FLOAT_EQ(pro->transform().rotation(), 0);  // waits for its relay
    pro->ActionC();
    run(2);
    EXPECT_NEAR(pro->transform().rotation(), 120, 1);  // 30 × 2 degrees a second
    run(10);
    EXPECT_NEAR(pro->transform().rotation(), 720, 2);  // and never stops
}

TEST_F(Movers, TheEndlessSpinTurnsTwoTimesTheAngleEachLoop) {
    engine::Object* o = world().createObject("Saw");
    o->setActive(false);
    auto* spin = o->addComponent<RotationN>();
    spin->n = 2;
    spin->time = 2;
    o->setActive(true);
    run(1);
    EXPECT_NEAR(o->transform().rotation(), 359, 2);
    // The loop's furthest angle is 2 × 359, not 720; then it starts again from the start angle.
    float furthest = 0;
    for (int i = 0; i < 210; ++i) {
        frames(1);
        furthest = std::max(furthest, o->transform().rotation());
    }
    EXPECT_LE(furthest, 718.01f);
    EXPECT_GT(furthest, 715);
    EXPECT_LT(o->transform().rotation(), 20);
}

TEST_F(Movers, EachActivationOrActionAddsAnotherSpin) {
    engine::Object* o = world().createObject("Saw");
    o->setActive(false);
    o->addComponent<RotationN>()->runStart = false;
    o->setActive(true);
    frames(1);
    EXPECT_EQ(engine::tween::manager().count(), 0u);  // runStart off: waits for Action
    o->getComponent<RotationN>()->Action();
    o->getComponent<RotationN>()->runStart = true;
    o->setActive(false);
    o->setActive(true);
    o->getComponent<RotationN>()->Action();
    EXPECT_EQ(engine::tween::manager().count(), 3u);
}

TEST_F(Movers, TheSwingTakesTheShorterArcAndGoesOnForEver) {
    engine::RigidBody* rb = body("Flap", {0, 0}, engine::BodyType::Kinematic);
    rb->setGravityScale(0);
    rb->object().transform().setRotation(0);
    auto* dw = rb->object().addComponent<RotationDW>();
    dw->anphal1 = 170;
    dw->anphal2 = -170;  // 20 degrees apart across 180, 340 the long way
    dw->time = 1;
    frames(1);
    EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic);
    run(1.05f);
    auto facing = [&] { return std::remainder(rb->object().transform().rotation(), 360.0f); };
    EXPECT_NEAR(facing(), 170, 1);
    run(0.5f);
    EXPECT_NEAR(std::fabs(facing()), 180, 1.5f);  // through 180, not back through 0
    run(0.5f);
    EXPECT_NEAR(facing(), -170, 1);
    run(0.5f);
    EXPECT_NEAR(std::fabs(facing()), 180, 1.5f);
    run(0.5f);
    EXPECT_NEAR(facing(), 170, 1);
}

TEST_F(Movers, ASwingThatWaitsStartsAtTheBodysFirstTouch) {
    engine::RigidBody* rb = body("Flap", {0, 0}, engine::BodyType::Kinematic);
    auto* dw = rb->object().addComponent<RotationDW>();
    dw->runStart = false;
    dw->anphal1 = 40;
    dw->anphal2 = -40;
    dw->time = 1;
    run(0.5f);
    EXPECT_EQ(rb->bodyType(), engine::BodyType::Kinematic);
    dw->onTriggerEnter(tagged("bike"));
    EXPECT_FALSE(dw->isTouch);
    dw->onTriggerEnter(tagged("shell"));
    dw->onTriggerEnter(tagged("shell"));
    EXPECT_TRUE(dw->isTouch);
    EXPECT_EQ(rb->bodyType(), engine::BodyType::Dynamic);
    EXPECT_EQ(engine::tween::manager().count(), 1u);  // one chain
}

}  // namespace
}  // namespace game::test
