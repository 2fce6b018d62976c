// A scene plays the same however many scenes came before it: between scenes the physics world
// starts afresh, so Box2D hands out the same proxies and finds its pairs in the same order.
#include <vector>

#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using SceneReload = PhysicsTest;

struct Pose {
    float x, y, angle;
    bool operator==(const Pose&) const = default;
};

TEST_F(SceneReload, APileTumblesTheSameOnEveryLoad) {
    std::vector<RigidBody*> pile;
    world.registerScene(0, "Pile", [&](World&) {
        pile.clear();
        floor();
        // A loose pyramid, each box a little off centre, hit by a ball from the side: many
        // contacts begin in the same steps, so their order shows in the result.
        for (int row = 0; row < 5; ++row)
            for (int i = 0; i < 5 - row; ++i) {
                Object* o = make("box", {i * 1.02f - (5 - row) * 0.5f + row * 0.03f, 0.5f + row * 1.01f});
                pile.push_back(body(o));
                box(o, {1, 1});
            }
        Object* ball = make("ball", {-8, 1});
        RigidBody* rb = body(ball);
        circle(ball, 0.5f);
        rb->setVelocity({14, 2});
    });
    world.registerScene(1, "Other", [&](World&) {
        floor(100);
        for (int i = 0; i < 30; ++i) {
            Object* o = make("crate", {i * 0.7f - 10, 2.0f + (i % 4)});
            body(o);
            box(o, {0.6f, 0.6f});
        }
    });
    auto play = [&] {
        world.loadSceneNow(0);
        step(150);
        std::vector<Pose> out;
        for (RigidBody* rb : pile) {
            const Transform& t = rb->transform();
            out.push_back({t.position().x, t.position().y, t.rotation()});
        }
        return out;
    };
    const std::vector<Pose> first = play();
    world.loadSceneNow(1);
    step(80);
    const std::vector<Pose> again = play();
    EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace engine::test
