// Rigid bodies: gravity scale, body types switched at run time, drag, mass and inertia, forces
// against impulses, the rotation lock.
#include <cmath>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using Bodies = PhysicsTest;

// Box2D integrates velocity then position: after n steps y = -g * s * dt^2 * n(n+1)/2.
TEST_F(Bodies, FallsByItsGravityScale) {
    struct Case { float scale; };
    // Zero must hang still and a negative scale must rise, by the same formula as the others.
    const Case cases[] = {{0}, {0.9f}, {1}, {2}, {-1}};
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) {
        RigidBody* rb = body(make("b", {0, 100}));
        rb->setGravityScale(c.scale);
        bodies.push_back(rb);
    }
    step(50);
    for (size_t i = 0; i < bodies.size(); ++i) {
        const float s = cases[i].scale;
        // At scale 1 the drop is 9.81 * 0.0004 * 1275, about 5.003, which is more than the 4.905
        // of the exact curve because the velocity is updated first.
        const float expected = 100 - 9.81f * s * kStep * kStep * 50 * 51 / 2;
        EXPECT_NEAR(bodies[i]->transform().position().y, expected, 1e-3f) << "scale " << s;
        // Fifty steps are one second, so the speed is the acceleration itself.
        EXPECT_NEAR(bodies[i]->velocity().y, -9.81f * s * 1.0f, 1e-3f) << "scale " << s;
    }
}

TEST_F(Bodies, StaticOrKinematicTurnedDynamicStartsFalling) {
    for (BodyType from : {BodyType::Static, BodyType::Kinematic}) {
        Object* plank = make("plank", {0, 10});
        box(plank, {2, 0.2f});
        RigidBody* rb = body(plank, from);
        step(20);
        EXPECT_FLOAT_EQ(plank->transform().position().y, 10) << "rests while not dynamic";
        rb->setBodyType(BodyType::Dynamic);
        EXPECT_EQ(rb->bodyType(), BodyType::Dynamic);
        // Ten steps are 0.2 s: the plank should have dropped about 0.216 and reached a speed of
        // about 1.96, so the limits below leave room on both.
        step(10);
        EXPECT_LT(plank->transform().position().y, 9.9f) << rb->bodyTypeName() << " from " << static_cast<int>(from);
        EXPECT_LT(rb->velocity().y, -1.5f);
        // Back to static: it stops where it is.
        rb->setBodyType(BodyType::Static);
        float y = plank->transform().position().y;
        step(5);
        EXPECT_FLOAT_EQ(plank->transform().position().y, y);
        world.destroy(plank);
        step();
    }
}

// A negative drag is kept as written but acts as none: it would otherwise speed the body up.
TEST_F(Bodies, NegativeDragActsAsNoDrag) {
    struct Case { float drag; float expectedSpeed; };
    // Each step divides the speed by 1 + drag * step. With a drag of 1 that is 1.02 fifty times
    // over, which leaves about 3.7 of the 10.
    const Case cases[] = {{-0.5f, 10}, {0, 10}, {1, 10 / std::pow(1 + kStep, 50.0f)}};
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) {
        RigidBody* rb = body(make("b", {0, 0}));
        rb->setGravityScale(0);
        rb->setLinearDrag(c.drag);
        rb->setVelocity({10, 0});
        bodies.push_back(rb);
    }
    step(50);
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_FLOAT_EQ(bodies[i]->linearDrag(), cases[i].drag) << "reads back what was set";
        EXPECT_NEAR(bodies[i]->velocity().x, cases[i].expectedSpeed, 1e-3f) << "drag " << cases[i].drag;
    }
}

TEST_F(Bodies, MassIsSetWhateverTheAreaAndInertiaFollowsTheShapes) {
    struct Case { Vec2 size; float mass; float inertiaOverride; float expectedInertia; };
    // A box's inertia is mass * (w * w + h * h) / 12, so 1.6 by 0.6 at mass 1 gives about 0.243.
    // An override of 0 leaves that in force; 80 replaces it.
    const Case cases[] = {
        {{1.6f, 0.6f}, 1, 0, 1 * (1.6f * 1.6f + 0.6f * 0.6f) / 12},
        {{4, 4}, 1, 0, 1 * 32.0f / 12},
        {{1.6f, 0.6f}, 3, 0, 3 * (1.6f * 1.6f + 0.6f * 0.6f) / 12},
        {{1.6f, 0.6f}, 1, 80, 80},
    };
    for (const Case& c : cases) {
        Object* o = make("b", {0, 0});
        box(o, c.size);
        box(o, {5, 5}, true)->setOffset({3, 0});  // a trigger adds no mass and moves no centre
        RigidBody* rb = body(o);
        rb->setGravityScale(0);
        rb->setMass(c.mass);
        rb->setInertia(c.inertiaOverride);
        EXPECT_NEAR(rb->rotationalInertia(), c.expectedInertia, 1e-4f);
        EXPECT_NEAR(rb->centerOfMass().x, 0, 1e-5f);
        rb->addForceImpulse({6, 0});
        rb->addTorqueImpulse(2);
        // Only the mass counts here: both box sizes at mass 1 reach 6, and mass 3 reaches 2.
        EXPECT_NEAR(rb->velocity().x, 6 / c.mass, 1e-4f) << "size " << c.size.x << "x" << c.size.y;
        // The engine works in degrees and the division gives radians: 2 / 0.243 is about 8.22
        // radians, or 471 degrees, per second.
        EXPECT_NEAR(rb->angularVelocity(), 2 / c.expectedInertia * kRad2Deg, 1e-2f);
        world.destroy(o);
        step();
    }
    // Refused values keep the mass.
    RigidBody* rb = body(make("b", {0, 0}));
    rb->setMass(2);
    rb->setMass(0);
    rb->setMass(-1);
    rb->setMass(std::nanf(""));
    EXPECT_FLOAT_EQ(rb->mass(), 2);
}

TEST_F(Bodies, CentreOfMassOverrideMovesTheWorldCentre) {
    Object* o = make("b", {10, 5});
    box(o, {2, 1});
    RigidBody* rb = body(o);
    EXPECT_NEAR(rb->worldCenter().x, 10, 1e-5f);
    // The override is given in the body's own frame, so it is added to the position: 10 + 0.5 and
    // 5 - 0.25.
    rb->setCenterOfMass({0.5f, -0.25f});
    EXPECT_NEAR(rb->worldCenter().x, 10.5f, 1e-5f);
    EXPECT_NEAR(rb->worldCenter().y, 4.75f, 1e-5f);
    rb->resetCenterOfMass();
    EXPECT_NEAR(rb->worldCenter().x, 10, 1e-5f);
}

// A force acts for one step only; an impulse changes the velocity at once.
TEST_F(Bodies, ForceActsForOneStepImpulseAtOnce) {
    RigidBody* rb = body(make("b", {0, 0}));
    rb->setGravityScale(0);
    rb->setMass(2);
    // A force of 100 on a mass of 2 for one step of 0.02 s adds a speed of 1. The second step must
    // leave it at 1, and the impulse then adds 4 / 2 = 2 to make 3.
    rb->addForce({100, 0});
    EXPECT_FLOAT_EQ(rb->velocity().x, 0) << "not before the step";
    step();
    EXPECT_NEAR(rb->velocity().x, 100 / 2.0f * kStep, 1e-5f);
    step();
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5f) << "the force is gone after its step";
    rb->addForceImpulse({4, 0});
    EXPECT_NEAR(rb->velocity().x, 3, 1e-5f);
    rb->addTorque(50);
    step();
    EXPECT_GT(rb->angularVelocity(), 0) << "a positive torque turns counter-clockwise";
}

// An impulse in the frame a body is made, or turned dynamic, moves it by its own mass.
TEST_F(Bodies, AnImpulseRightAfterTheBodyIsMadeOrReleasedUsesItsMass) {
    Object* fresh = make("fresh", {0, 0});
    box(fresh, {1, 1});
    RigidBody* made = body(fresh);
    made->setGravityScale(0);
    made->setMass(2);
    // No step has run since the mass was set, so the new mass must already count: 6 / 2 = 3 and 8
    // / 2 = 4.
    made->addForceImpulse({6, 8});
    EXPECT_NEAR(made->velocity().x, 3, 1e-5f);
    EXPECT_NEAR(made->velocity().y, 4, 1e-5f);

    Object* resting = make("resting", {5, 0});
    box(resting, {1, 1});
    RigidBody* held = body(resting, BodyType::Static);
    held->setGravityScale(0);
    // Set while the body is static, where mass has no effect on motion; it must be remembered for
    // the release, where 8 / 4 gives 2.
    held->setMass(4);
    step();
    held->setBodyType(BodyType::Dynamic);
    held->addForceImpulse({8, 0});
    EXPECT_NEAR(held->velocity().x, 2, 1e-5f);
    // The step must neither apply the impulse a second time nor change the speed by working the
    // mass out late.
    step();
    EXPECT_NEAR(held->velocity().x, 2, 1e-5f);
}

TEST_F(Bodies, AngularVelocityIsInDegreesPerSecond) {
    RigidBody* rb = body(make("b", {0, 0}));
    rb->setGravityScale(0);
    // Without drag the turn is exact: 90 degrees per second for fifty steps is a quarter turn.
    rb->setAngularDrag(0);
    rb->setAngularVelocity(90);
    EXPECT_NEAR(rb->angularVelocity(), 90, 1e-3f);
    step(50);
    EXPECT_NEAR(rb->transform().rotation(), 90, 1e-2f);
    EXPECT_NEAR(rb->rotation(), 90, 1e-2f);
}

TEST_F(Bodies, FrozenRotationHoldsUntilLifted) {
    Object* o = make("b", {0, 0});
    box(o, {1, 1});
    RigidBody* rb = body(o);
    rb->setGravityScale(0);
    rb->setFreezeRotation(true);
    // Under the lock neither a velocity set directly nor an impulse may turn the body.
    rb->setAngularVelocity(200);
    rb->addTorqueImpulse(5);
    step(10);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), 0);
    EXPECT_FLOAT_EQ(o->transform().rotation(), 0);
    rb->setFreezeRotation(false);
    // The same impulse as before the lifting now takes effect, so it was the lock that stopped it.
    rb->addTorqueImpulse(5);
    step(10);
    EXPECT_GT(rb->angularVelocity(), 0);
    EXPECT_GT(o->transform().rotation(), 1);
    // A 1 by 1 box of mass 1 has (1 + 1) / 12 = 1/6.
    EXPECT_NEAR(rb->rotationalInertia(), 1.0f / 6, 1e-4f) << "the lock's lifting restores the inertia";
}

TEST_F(Bodies, RestingBodiesFallAsleepAndWakeOnAForce) {
    floor();
    // Half the crate's height is 0.5, so its lower side starts at y = 0.
    Object* o = make("crate", {0, 0.5f});
    box(o, {1, 1});
    RigidBody* rb = body(o);
    // Box2D lets a body sleep once it has been still for a while; three seconds leave time for
    // that.
    step(150);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForceImpulse({0, 3});
    EXPECT_FALSE(rb->isSleeping());
    // Two steps at a little under 3 lift the crate by roughly 0.1, well past the limit.
    step(2);
    EXPECT_GT(o->transform().position().y, 0.51f);
}

}  // namespace
}  // namespace engine::test
