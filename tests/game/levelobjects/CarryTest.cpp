// The bike on carrying platforms: it moves exactly with the platform however the platform moves,
// keeps its own drive on top, and leaves with the platform's speed.
#include <cmath>

#include "LevelObjectRig.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"

namespace game::test {
namespace {

// Attaches a bike to a platform and moves the platform in three ways: by a tween, by setting its
// position each frame, or by giving a kinematic body a velocity. platformWithBike() builds and
// settles the pair, move() drives the platform to its end, and the tests compare the bike's offset
// from the platform before and after. The release test does its own moving, because it must let go
// while the platform is still under way.
enum class Mover { Tween, Transform, Velocity };

const char* nameOf(Mover m) {
    switch (m) {
        case Mover::Tween: return "tween";
        case Mover::Transform: return "transform";
        case Mover::Velocity: return "kinematic velocity";
    }
    return "?";
}

class Carrying : public LevelObjectTest {
protected:
    // A platform on the ground layer, top at y 0.5, well above the ground; the bike on it.
    engine::Object* platformWithBike(Mover how) {
        engine::Object* p = rig.box("Platform", "Untagged", 8, {0, 10}, {40, 1});
        // Only this kind of platform gets a rigid body, which is why move() checks for one before
        // stopping it.
        if (how == Mover::Velocity) p->addComponent<engine::RigidBody>()->setBodyType(engine::BodyType::Kinematic);
        spawnBike({0, 11.45f});
        rig.settle();
        rig.bike().getPerent(*p);
        return p;
    }
    void move(engine::Object* p, Mover how, engine::Vec2 by, float seconds, float frameDt) {
        const engine::Vec2 from = p->transform().position().xy();
        auto* kinematic = p->getComponent<engine::RigidBody>();
        if (how == Mover::Tween) engine::tween::moveTo(p, engine::Vec3(from + by, 0), seconds).ease(engine::Ease::Linear);
        if (how == Mover::Velocity) kinematic->setVelocity(by / seconds);
        // Rounded rather than cut off, so a quotient just under a whole number does not lose a
        // frame: 4 s at 1/60 gives 240 frames.
        const int frames = static_cast<int>(std::lround(seconds / frameDt));
        for (int i = 1; i <= frames; ++i) {
            // Each position is computed from the start, not added to the last one, so rounding
            // errors do not pile up and the last frame lands on the full distance.
            if (how == Mover::Transform) p->transform().setPosition(from + by * (float(i) / frames));
            rig.world.frame(frameDt);
        }
        // A kinematic body would go on at its set velocity, so it is stopped before the extra
        // frame that ends every kind of move.
        if (kinematic) kinematic->setVelocity({});
        rig.world.frame(frameDt);
    }
    static engine::Vec2 at(const engine::Object& o) { return o.transform().position().xy(); }
};

TEST_F(Carrying, TheBikeRidesAMovingPlatformWithinACentimetreOverFiveMetres) {
    for (Mover how : {Mover::Tween, Mover::Transform, Mover::Velocity})
        for (engine::Vec2 dir : {engine::Vec2{1, 0}, engine::Vec2{0, 1}, engine::Vec2{-0.6f, 0.8f}})
            for (float frameDt : {1.0f / 50, 1.0f / 60}) {
                SCOPED_TRACE(::testing::Message() << nameOf(how) << " along (" << dir.x << ", " << dir.y << ") at "
                                                  << std::lround(1 / frameDt) << " Hz");
                engine::Object* p = platformWithBike(how);
                const engine::Vec2 rel = bikeAt() - at(*p);
                move(p, how, dir * 5, 4, frameDt);
                const engine::Vec2 drift = bikeAt() - at(*p) - rel;
                EXPECT_LT(drift.length(), 0.01f) << "drifted (" << drift.x << ", " << drift.y << ")";
                EXPECT_NEAR(rig.bike().bodyAngle(), 0, 0.5f);
                rig.world.destroy(p);
                rig.steps(1);
            }
}

TEST_F(Carrying, TheBikeDrivesOnAMovingPlatformAsOnAStillOne) {
    // Returns how far the bike went relative to the platform, with the platform's own travel taken
    // out.
    auto ride = [&](Mover how, engine::Vec2 by) {
        engine::Object* p = platformWithBike(how);
        const engine::Vec2 rel = bikeAt() - at(*p);
        rig.bike().btGasDown();
        move(p, how, by, 1.5f, 1.0f / 50);
        rig.bike().btGasUp();
        const engine::Vec2 gone = bikeAt() - at(*p) - rel;
        rig.world.destroy(p);
        rig.steps(1);
        return gone;
    };
    // A tween over no distance gives the baseline: 1.5 s of gas on a platform that stays put.
    const engine::Vec2 still = ride(Mover::Tween, {});
    EXPECT_GT(still.x, 3) << "the gas drives it along the platform";
    for (Mover how : {Mover::Tween, Mover::Transform, Mover::Velocity}) {
        const engine::Vec2 moving = ride(how, {-3, 2});
        EXPECT_NEAR(moving.x, still.x, 0.02f) << nameOf(how);
        EXPECT_NEAR(moving.y, still.y, 0.02f) << nameOf(how);
    }
}

TEST_F(Carrying, LetGoTheBikeFliesOnWithThePlatformsVelocity) {
    for (Mover how : {Mover::Tween, Mover::Transform, Mover::Velocity}) {
        SCOPED_TRACE(nameOf(how));
        engine::Object* p = platformWithBike(how);
        const engine::Vec2 speed{2, 6};
        const engine::Vec2 from = at(*p);
        // The tween lasts 2 s but only 25 steps are run, so the platform is still at full speed
        // when the bike is let go.
        if (how == Mover::Tween) engine::tween::moveTo(p, engine::Vec3(from + speed * 2, 0), 2).ease(engine::Ease::Linear);
        if (how == Mover::Velocity) p->getComponent<engine::RigidBody>()->setVelocity(speed);
        for (int i = 1; i <= 25; ++i) {
            if (how == Mover::Transform) p->transform().setPosition(from + speed * (i / 50.0f));
            rig.steps(1);
        }
        rig.bike().setPerent();
        rig.steps(1);
        for (engine::RigidBody* b : {&rig.body(), &rig.front(), &rig.back()}) {
            // The bike is in free flight for one step before this reading; the wider tolerance on
            // y leaves room for gravity.
            EXPECT_NEAR(b->velocity().x, speed.x, 0.15f) << b->object().name;
            EXPECT_NEAR(b->velocity().y, speed.y, 0.4f) << b->object().name;
        }
        rig.world.destroy(p);
        rig.world.destroy(&rig.bike().object());
        rig.steps(1);
    }
}

}  // namespace
}  // namespace game::test
