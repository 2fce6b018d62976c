// Pressure zones, water saws and pendulums.
#include "LevelObjectRig.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "game/bike/BikeRunStats.h"
#include "game/levelobjects/Pendulum.h"
#include "game/levelobjects/PendulumPro.h"
#include "game/levelobjects/Pressure.h"
#include "game/levelobjects/SawInWater.h"

namespace game::test {
namespace {

using A = LevelObjectTestAccess;

// Checks hazards mostly by calling their trigger and collision handlers directly with a chosen
// collider of the bike, then stepping the world and reading the result. Pressure zones are judged
// by the impulses that the trace recorder saw on the bike's body, the water saw by its velocity
// and the death statistics, and the pendulums by their rotation or spin. Many tests first send a
// collider that must be ignored, then the one that counts, then repeat it to show that the effect
// happens once.
class Hazards : public LevelObjectTest {
protected:
    Pressure& zone(float force, int direction) {
        Pressure& p = onBox<Pressure>("Pressure", {-50, 5}, {2, 2}, true, 0);
        p.force = force;
        p.direction = direction;
        return p;
    }
    // Impulses the bike gave its body since the last clear.
    std::vector<engine::Vec2> pushes() { return trace.forcesOn(&rig.body(), 'I'); }
    TraceRecorder trace;
};

TEST_F(Hazards, APressureZonePushesEveryStepTowardItsDirection) {
    struct Case { int direction; engine::Vec2 push; };
    // Directions 1 to 4 push right, left, up and down; 0 and 5 lie just outside that range and
    // must give no impulse at all.
    const Case cases[] = {{1, {3, 0}}, {2, {-3, 0}}, {3, {0, 3}}, {4, {0, -3}}, {0, {0, 0}}, {5, {0, 0}}};
    newBikeController& b = spawnBike();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Pressure& p = zone(3, c.direction);
        p.onTriggerEnter(shellCollider());
        EXPECT_TRUE(b.pressure);
        // Cleared after the entry, so that the list holds only what the next four steps add.
        trace.clear();
        rig.steps(4);
        const auto seen = pushes();
        if (c.push == engine::Vec2{}) {
            EXPECT_TRUE(seen.empty()) << "an unknown direction pushes nothing";
        } else {
            // Comparing whole lists checks the count as well as the size: four steps, four equal
            // impulses.
            EXPECT_EQ(seen, std::vector<engine::Vec2>(4, c.push));
        }
        p.onTriggerExit(shellCollider());
        EXPECT_FALSE(b.pressure);
        trace.clear();
        rig.steps(2);
        EXPECT_TRUE(pushes().empty());
    }
}

TEST_F(Hazards, TheFirstTriggerToLeaveAnyZoneStopsThePush) {
    newBikeController& b = spawnBike();
    Pressure& up = zone(2, 3);
    Pressure& right = zone(5, 1);
    up.onTriggerEnter(shellCollider());
    up.onTriggerEnter(shellTopCollider());
    up.onTriggerEnter(bikeCollider());  // not a trigger it listens to
    right.onTriggerEnter(shellTopCollider());
    // The bike holds a single direction and force, so entering the second zone replaces the 3 and
    // 2 of the first with 1 and 5.
    EXPECT_EQ(b.directionOfPressure, 1) << "the last zone entered decides";
    EXPECT_FLOAT_EQ(b.forcePressure, 5);
    up.onTriggerExit(bikeCollider());
    EXPECT_TRUE(b.pressure);
    // The pressure state is one flag and not a count of entries, so a single matching exit clears
    // it.
    up.onTriggerExit(shellTopCollider());
    EXPECT_FALSE(b.pressure) << "although the body's trigger and the other zone still hold it";
}

TEST_F(Hazards, AWaterSawRunsSidewaysKeepingItsFallAndKillsOnce) {
    engine::Object* o = rig.box("Saw", "Untagged", 0, {30, 5}, {1, 1}, true);
    auto* body = o->addComponent<engine::RigidBody>();
    auto* saw = o->addComponent<SawInWater>();
    saw->x = 4;
    EXPECT_EQ(SawInWater::instance.get(), saw);
    newBikeController& b = spawnBike();
    rig.steps(10);
    // Ten steps give the saw a clear falling speed; otherwise a startRun() that set y to zero
    // could pass unnoticed.
    const float fall = body->velocity().y;
    EXPECT_LT(fall, -1);
    saw->startRun();
    EXPECT_FLOAT_EQ(body->velocity().x, 4);
    EXPECT_FLOAT_EQ(body->velocity().y, fall);

    saw->onTriggerEnter(bikeCollider());
    EXPECT_FALSE(b.isDie) << "only the body's trigger counts";
    saw->onTriggerEnter(shellCollider());
    saw->onTriggerEnter(shellCollider());  // the same step: once
    EXPECT_TRUE(b.isDie);
    EXPECT_EQ(bikeRunStats().deaths, 1);
    EXPECT_EQ(bikeRunStats().deathCause, "saw in water: Saw");

    // Moved far off by hand, so that coming back to x 30, where the saw was made, can only be the
    // work of resetVT().
    o->transform().setPosition(engine::Vec2(60, 1));
    saw->resetVT();
    EXPECT_NEAR(o->transform().position().x, 30, 1e-5);
}

// ---- pendulums

TEST_F(Hazards, APendulumSwingsOnceAndIsReArmedByItsReset) {
    engine::Object* o = rig.world.createObject("Pendulum");
    auto* p = o->addComponent<Pendulum>();
    p->beta = 0;
    p->anpha = 80;
    p->time = 1;
    engine::Object* blade = rig.world.createObject("Blade", o);
    auto* child = blade->addComponent<ChildOfPendulum>();
    p->ChildOfPendulum = child;
    spawnBike();
    p->onTriggerEnter(bikeCollider());
    EXPECT_FALSE(A::isTouch(*p));
    p->onTriggerEnter(shellCollider());
    rig.seconds(0.5f);
    const float halfway = o->transform().rotation();
    // Halfway in time an even swing would stand at 40 of its 80 degrees; being past that shows
    // that it starts fast.
    EXPECT_GT(halfway, 40) << "the default easing starts fast";
    // A touch here must not restart the swing: a new one would still be under way 0.6 s later,
    // when the angle is expected to be 80.
    p->onTriggerEnter(shellCollider());  // during the swing
    rig.seconds(0.6f);
    EXPECT_NEAR(o->transform().rotation(), 80, 1e-3);
    p->onTriggerEnter(shellCollider());  // after it
    rig.seconds(1);
    EXPECT_NEAR(o->transform().rotation(), 80, 1e-3) << "held";

    // Set by hand, since no blade has hit anything here, to show that ResetG() clears the child's
    // flag along with its own.
    child->istouch = true;
    p->ResetG();
    EXPECT_FALSE(A::isTouch(*p));
    EXPECT_FALSE(child->istouch);
    rig.seconds(0.12f);
    EXPECT_NEAR(o->transform().rotation(), 0, 1e-3);
}

TEST_F(Hazards, APendulumBladeKnocksTheBikeOnceOnASolidHitWithTheBikesRoot) {
    newBikeController& b = spawnBike({0, 0.95f});
    engine::Object* blade = rig.world.createObject("Blade");
    // The blade stands 2 to the left at the bike's own height, so a knock away from it points
    // along x only, and the expected y is 0.
    blade->transform().setPosition(bikeAt() - engine::Vec2(2, 0));
    auto* child = blade->addComponent<ChildOfPendulum>();
    engine::Collision withShell{&shellCollider(), nullptr, {}, {}, {}};
    engine::Collision withWheel{rig.front().object().getComponent<engine::Collider>(), nullptr, {}, {}, {}};
    engine::Collision withBike{&bikeCollider(), nullptr, {}, {}, {}};
    trace.clear();
    child->onCollisionEnter(withShell);
    child->onCollisionEnter(withWheel);
    EXPECT_FALSE(child->istouch);
    child->onCollisionEnter(withBike);
    // The second hit adds no force, because istouch is already set; exactly one knock is expected
    // below.
    child->onCollisionEnter(withBike);
    EXPECT_TRUE(child->istouch);
    auto knocks = trace.forcesOn(&rig.body());
    ASSERT_EQ(knocks.size(), 1u);
    EXPECT_NEAR(knocks[0].x, 1200, 1e-2) << "away from the blade";
    EXPECT_NEAR(knocks[0].y, 0, 1e-2);
    EXPECT_FALSE(b.isDie) << "the blade itself does not kill";
}

class SwingingPendulum : public Hazards {
protected:
    // A kinematic arm with its rotation frozen until the touch, as a level leaves it.
    PendulumPro& arm(float startAngle, float left, float right, bool useClock, bool isStart = true) {
        engine::Object* o = rig.world.createObject("Arm");
        o->transform().setPosition(engine::Vec2(-40, 10));
        o->transform().setRotation(startAngle);
        auto* rb = o->addComponent<engine::RigidBody>();
        rb->setBodyType(engine::BodyType::Kinematic);
        rb->setFreezeRotation(!isStart);
        auto* p = o->addComponent<PendulumPro>();
        // Degrees per second: the tests expect a spin of 90 or -90 from it.
        p->moveSpeed = 90;
        p->leftAngle = left;
        p->rightAngle = right;
        p->useClock = useClock;
        p->isStart = isStart;
        return *p;
    }
};

TEST_F(SwingingPendulum, TheFirstStepTurnsTowardTheInsideOrTheChosenWay) {
    struct Case { const char* name; float start; bool useClock; float spin; };
    // Bounds of -0.5 and 0.5: -60 and 60 degrees.
    const Case cases[] = {
        {"inside, counter-clockwise first", 0, false, 90},
        {"inside, clockwise first", 0, true, -90},
        {"beyond the upper bound", 70, false, -90},
        {"beyond the upper bound, clockwise set", 70, true, -90},
        {"beyond the lower bound", -70, true, 90},
        {"beyond the lower bound, counter-clockwise set", -70, false, 90},
    };
    // The clockwise setting decides only from inside the bounds. From 70 or -70 degrees the arm
    // turns back toward the range whichever way the setting stands.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The bounds are not in degrees: 0.5 is the sine of 30, half of the 60 degrees at which
        // the arm turns.
        PendulumPro& p = arm(c.start, -0.5f, 0.5f, c.useClock);
        rig.steps(1);
        rig.steps(1);
        EXPECT_NEAR(p.object().getComponent<engine::RigidBody>()->angularVelocity(), c.spin, 1e-3);
        rig.world.destroy(&p.object());
        rig.steps(1);
    }
}

TEST_F(SwingingPendulum, ItSwingsBetweenItsBoundsForEver) {
    PendulumPro& p = arm(0, -0.5f, 0.5f, false);
    float lo = 0, hi = 0;
    // 600 steps are 12 s at 50 steps a second. A full swing there and back is 240 degrees, about
    // 2.7 s at 90 degrees a second, so each bound is reached several times.
    for (int i = 0; i < 50 * 12; ++i) {
        rig.steps(1);
        lo = std::min(lo, p.transform().rotation());
        hi = std::max(hi, p.transform().rotation());
    }
    // One step turns the arm by 1.8 degrees, so a tolerance of 2 allows it to pass the bound by a
    // step before it turns.
    EXPECT_NEAR(hi, 60, 2);
    EXPECT_NEAR(lo, -60, 2);
    EXPECT_TRUE(p.action);
}

TEST_F(SwingingPendulum, OnlyTheBodysTriggerStartsAStillPendulumAndFreesItsRotation) {
    PendulumPro& p = arm(0, -0.5f, 0.5f, true, false);
    auto* rb = p.object().getComponent<engine::RigidBody>();
    spawnBike();
    rig.steps(3);
    EXPECT_FALSE(p.action);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-5);
    p.onTriggerEnter(bikeCollider());
    EXPECT_FALSE(p.action);
    p.onTriggerEnter(shellCollider());
    EXPECT_TRUE(p.action);
    // The arm was made with its rotation frozen; the touch has to lift that as well as set action,
    // or the arm could not turn.
    EXPECT_FALSE(rb->freezeRotation());
    rig.steps(2);
    EXPECT_NEAR(rb->angularVelocity(), -90, 1e-3);
}

}  // namespace
}  // namespace game::test
