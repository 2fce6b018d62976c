// Carrying: a jointed rig (a body on two hinged wheels, as a bike is built) parented to a platform
// rides it exactly however the platform moves, keeps its own drive on top, and keeps its velocity
// in the world when it is put on or taken off.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Tween.h"

namespace engine::test {
namespace {

// Builds a two-wheeled rig on a wide platform, parents one to the other, and checks the rig while
// the platform is driven by a tween, by writes to its transform or by a kinematic body's velocity.
// Each test settles or places the rig first, then calls setParent, then compares positions
// relative to the platform or the bodies' velocities. The passes of a test share one world, so
// each ends by destroying its objects and stepping once before the next platform is made in the
// same place.
enum class Mover { Tween, Transform, Velocity };

const char* nameOf(Mover m) {
    switch (m) {
        case Mover::Tween: return "tween";
        case Mover::Transform: return "transform";
        case Mover::Velocity: return "kinematic velocity";
    }
    return "?";
}

class Carry : public PhysicsTest {
protected:
    // Plain pointers into the world: they are dead once the rig, or a platform it is parented to,
    // is destroyed. `drive` is the back wheel's hinge.
    struct Rig {
        Object* root;
        RigidBody* body;
        RigidBody* front;
        RigidBody* back;
        HingeJoint* drive;
    };
    // A platform 40 m wide whose top is at y 0.5; with `kinematic` it has a body of its own.
    Object* platform(bool kinematic) {
        Object* p = make("platform", {0, 0});
        box(p, {40, 1})->setFriction(1);
        if (kinematic) body(p, BodyType::Kinematic);
        return p;
    }
    // The wheels hang 0.35 below the root and have radius 0.45, so their lowest point is 0.8 under
    // it. A rig made at y 1.3 therefore starts just touching the platform top at 0.5.
    Rig rig(Vec2 at) {
        Object* root = make("rig", at);
        box(root, {1.6f, 0.6f});
        RigidBody* rb = body(root);
        rb->setLinearDrag(1);
        Rig r{root, rb, nullptr, nullptr, nullptr};
        for (float side : {0.8f, -0.8f}) {
            Object* w = make(side > 0 ? "front" : "back", {side, -0.35f}, root);
            circle(w, 0.45f)->setFriction(1);
            RigidBody* wb = body(w);
            auto* hinge = w->addComponent<HingeJoint>();
            hinge->connectedBody = rb;
            (side > 0 ? r.front : r.back) = wb;
            if (side < 0) r.drive = hinge;
        }
        return r;
    }
    // Moves the platform by `by` over `seconds` the chosen way, in frames of `frameDt`.
    void move(Object* p, Mover how, Vec2 by, float seconds, float frameDt) {
        const Vec2 from = p->transform().position().xy();
        auto* kinematic = p->getComponent<RigidBody>();
        if (how == Mover::Tween) tween::moveTo(p, Vec3(from + by, 0), seconds).ease(Ease::Linear);
        if (how == Mover::Velocity) kinematic->setVelocity(by / seconds);
        // Rounded, not truncated: 4 s at 1/60 should be 240 frames, and a quotient a hair under
        // that would otherwise lose one.
        const int frames = static_cast<int>(std::lround(seconds / frameDt));
        for (int i = 1; i <= frames; ++i) {
            // Worked out from the start point each time, so rounding does not add up and the last
            // frame, with a ratio of 1, lands on the target.
            if (how == Mover::Transform) p->transform().setPosition(from + by * (float(i) / frames));
            world.frame(frameDt);
        }
        // A kinematic body keeps its velocity until told otherwise; without this the platform
        // would drift on in later frames.
        if (kinematic) kinematic->setVelocity({});
    }
    static Vec2 at(const Object* o) { return o->transform().position().xy(); }
};

TEST_F(Carry, ARigOnAPlatformStaysInPlaceWithinACentimetreOverFiveMetres) {
    for (Mover how : {Mover::Tween, Mover::Transform, Mover::Velocity})
        for (Vec2 dir : {Vec2{1, 0}, Vec2{0, 1}, Vec2{-0.6f, 0.8f}, Vec2{0, -1}})
            for (float frameDt : {1.0f / 50, 1.0f / 60}) {
                SCOPED_TRACE(::testing::Message() << nameOf(how) << " along (" << dir.x << ", " << dir.y << ") at "
                                                  << std::lround(1 / frameDt) << " Hz");
                Object* p = platform(how == Mover::Velocity);
                Rig r = rig({0, 1.3f});
                step(50);
                r.root->setParent(p);
                const Vec2 rel = at(r.root) - at(p);
                // All four directions have length 1, so the move is 5 m in 4 s, or 1.25 m/s.
                move(p, how, dir * 5, 4, frameDt);
                world.frame(frameDt);
                EXPECT_NEAR(at(p).x, dir.x * 5, 1e-3f);
                EXPECT_NEAR(at(p).y, dir.y * 5, 1e-3f);
                const Vec2 drift = at(r.root) - at(p) - rel;
                EXPECT_LT(drift.length(), 0.01f) << "drifted (" << drift.x << ", " << drift.y << ")";
                EXPECT_NEAR(r.root->transform().rotation(), 0, 0.2f);
                world.destroy(p);
                step();
            }
}

TEST_F(Carry, TheRigsOwnDriveComesOnTopOfTheCarry) {
    // Returns how far the rig got relative to the platform in 2 s, so an exact carry gives the
    // same result for a moving platform as for a still one.
    auto drive = [&](Mover how, bool moving) {
        Object* p = platform(how == Mover::Velocity);
        Rig r = rig({0, 1.3f});
        step(50);
        r.root->setParent(p);
        r.drive->setMaxMotorTorque(30);
        // Degrees per second, clockwise, which rolls the wheel toward +x: one turn a second on a
        // 0.45 m wheel is at most about 2.8 m/s.
        r.drive->setMotorSpeed(-360);
        r.drive->enableMotor(true);
        const Vec2 rel = at(r.root) - at(p);
        move(p, how, moving ? Vec2{4, 1} : Vec2{}, 2, kStep);
        const Vec2 gone = at(r.root) - at(p) - rel;
        world.destroy(p);
        step();
        return gone;
    };
    const Vec2 still = drive(Mover::Tween, false);
    // Without this check a motor that did nothing would pass the comparisons below with zero
    // against zero.
    EXPECT_GT(still.x, 1) << "the drive moves it along the platform";
    for (Mover how : {Mover::Tween, Mover::Transform, Mover::Velocity}) {
        const Vec2 moving = drive(how, true);
        EXPECT_NEAR(moving.x, still.x, 0.01f) << nameOf(how);
        EXPECT_NEAR(moving.y, still.y, 0.01f) << nameOf(how);
    }
}

TEST_F(Carry, ReleasedFromAMovingPlatformTheRigFliesOnWithItsVelocity) {
    for (Mover how : {Mover::Tween, Mover::Transform, Mover::Velocity}) {
        SCOPED_TRACE(nameOf(how));
        Object* p = platform(how == Mover::Velocity);
        Rig r = rig({0, 1.3f});
        step(50);
        r.root->setParent(p);
        const Vec2 speed{3, 4};
        // (6, 8) in 2 s is the same (3, 4) m/s as `speed`. The release comes after 25 steps, while
        // the tween is still running.
        if (how == Mover::Tween) tween::moveTo(p, {6, 8, 0}, 2).ease(Ease::Linear);
        if (how == Mover::Velocity) p->getComponent<RigidBody>()->setVelocity(speed);
        for (int i = 1; i <= 25; ++i) {
            if (how == Mover::Transform) p->transform().setPosition(speed * (i * kStep));
            step();
        }
        r.root->setParent(nullptr);
        step();
        for (RigidBody* b : {r.body, r.front, r.back}) {
            EXPECT_NEAR(b->velocity().x, speed.x, 0.1f) << b->object().name;
            EXPECT_NEAR(b->velocity().y, speed.y, 0.25f) << b->object().name << " (gravity takes a step's worth)";
        }
        const float y = at(r.root).y;
        step(10);
        // 4 m/s for 10 steps of 0.02 s is 0.8 m before gravity and drag, so 0.5 leaves room for
        // both.
        EXPECT_GT(at(r.root).y, y + 0.5f) << "thrown up";
        world.destroy(p);
        // No longer a child of the platform, so it has to be destroyed by itself.
        world.destroy(r.root);
        step();
    }
}

TEST_F(Carry, PutOnAPlatformThatAlreadyMovesItTheRigKeepsItsSpeedInTheWorld) {
    for (Mover how : {Mover::Tween, Mover::Velocity}) {
        SCOPED_TRACE(nameOf(how));
        Object* p = platform(how == Mover::Velocity);
        Rig r = rig({0, 1.3f});
        step(50);
        // The platform rises at 1 m/s, pushing the rig up; then the rig is put on it.
        if (how == Mover::Tween) tween::moveY(p, 3, 3).ease(Ease::Linear);
        else p->getComponent<RigidBody>()->setVelocity({0, 1});
        step(25);
        r.root->setParent(p);
        step();
        const float rel = at(r.root).y - at(p).y;
        step(25);
        EXPECT_NEAR(at(r.root).y - at(p).y, rel, 0.005f) << "rising with the platform, not faster";
        // While carried, a body's velocity reads relative to the platform: 0 here, although both
        // rise at 1 m/s in the world.
        EXPECT_NEAR(r.body->velocity().y, 0, 0.01f) << "at rest on the platform";
        world.destroy(p);
        world.destroy(r.root);
        step();
    }
}

TEST_F(Carry, PutOnAPlatformThatMovesWithoutItTheRigIsCarriedFromRest) {
    for (Mover how : {Mover::Tween, Mover::Velocity}) {
        SCOPED_TRACE(nameOf(how));
        Object* p = platform(how == Mover::Velocity);
        Rig r = rig({0, 4});  // above the platform, held in the air
        // Nothing touches the rig and nothing pulls it down, so any sideways motion after
        // setParent comes from the carry alone.
        for (RigidBody* b : {r.body, r.front, r.back}) b->setGravityScale(0);
        step(5);
        if (how == Mover::Tween) tween::moveX(p, 9, 3).ease(Ease::Linear);
        else p->getComponent<RigidBody>()->setVelocity({3, 0});
        step(5);
        r.root->setParent(p);
        step();
        const float rel = at(r.root).x - at(p).x;
        step(40);
        EXPECT_NEAR(at(r.root).x - at(p).x, rel, 1e-3f) << "carried, not left behind";
        EXPECT_NEAR(r.body->velocity().x, 0, 1e-3f);
        world.destroy(p);
        world.destroy(r.root);
        step();
    }
}

}  // namespace
}  // namespace engine::test
