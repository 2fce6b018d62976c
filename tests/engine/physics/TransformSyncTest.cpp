// Bodies and transforms: poses written back after each step with the rotation accumulated,
// transforms moved by code or by a moving parent moving their bodies, platforms carrying what
// rests on them.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Tween.h"

namespace engine::test {
namespace {

using Sync = PhysicsTest;

TEST_F(Sync, RotationStaysAccumulated) {
    struct Case { float spin; int frames; float expected; };
    const Case cases[] = {{360, 100, 720}, {-360, 100, -720}, {720, 75, 1080}, {170, 50, 170}};
    for (const Case& c : cases) {
        Object* o = make("spinner", {0, 0});
        box(o, {1, 0.2f});
        RigidBody* rb = body(o);
        rb->setGravityScale(0);
        rb->setAngularDrag(0);
        rb->setAngularVelocity(c.spin);
        step(c.frames);
        EXPECT_NEAR(o->transform().rotation(), c.expected, 0.05f) << "spin " << c.spin;
        EXPECT_NEAR(rb->rotation(), c.expected, 0.05f) << "spin " << c.spin;
        world.destroy(o);
        step();
    }
}

TEST_F(Sync, CodeMovesTheBodyKeepingItsVelocity) {
    Object* o = make("ball", {0, 10});
    circle(o, 0.5f);
    RigidBody* rb = body(o);
    rb->setVelocity({3, 0});
    step(10);
    const Vec2 v = rb->velocity();
    o->transform().setPosition(Vec2(50, 20));
    o->transform().setRotation(30);
    step();
    EXPECT_NEAR(rb->position().x, 50 + v.x * kStep, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f) << "kept its own velocity";
    EXPECT_LT(rb->velocity().y, v.y) << "and kept falling";
    EXPECT_NEAR(o->transform().rotation(), 30, 1e-3f);
}

// A body under a parent that code moves goes with it; its own motion comes on top and its
// velocity stays its own.
TEST_F(Sync, CarriedByAMovingParentKeepingItsOwnVelocity) {
    Object* carrier = make("carrier", {0, 0});
    Object* o = make("passenger", {1, 5}, carrier);
    RigidBody* rb = body(o);
    rb->setGravityScale(0);
    rb->setLinearDrag(2);  // the carry must not be damped
    rb->setVelocity({0, 1});
    float ownY = 5;
    float speed = 1;
    for (int i = 1; i <= 40; ++i) {
        carrier->transform().setPosition(Vec2(0.1f * i, 0));
        step();
        speed /= 1 + kStep * 2;
        ownY += speed * kStep;
        ASSERT_NEAR(o->transform().position().x, 1 + 0.1f * i, 1e-3f) << "frame " << i;
        ASSERT_NEAR(o->transform().position().y, ownY, 1e-3f) << "frame " << i;
        ASSERT_NEAR(rb->velocity().x, 0, 1e-3f) << "the carry is not its velocity";
        ASSERT_NEAR(rb->velocity().y, speed, 1e-3f);
    }
}

TEST_F(Sync, ARotatingParentTurnsItsBodiesWithIt) {
    Object* arm = make("arm", {0, 0});
    Object* o = make("tip", {2, 0}, arm);
    box(o, {0.2f, 0.2f});
    RigidBody* rb = body(o);
    rb->setGravityScale(0);
    for (int i = 1; i <= 45; ++i) {
        arm->transform().setRotation(2.0f * i);
        step();
    }
    EXPECT_NEAR(o->transform().rotation(), 90, 0.5f);
    EXPECT_NEAR(o->transform().position().x, 0, 0.05f);
    EXPECT_NEAR(o->transform().position().y, 2, 0.05f);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-2f);
}

// How platforms carry the bike: the rider is parented to a platform that a tween moves; it
// stays where it stood on it, up and sideways, with its own velocity relative to the platform;
// let go, it flies on with the platform's velocity.
TEST_F(Sync, ParentedBodyRidesAPlatformWithoutSlidingAndLeavesWithItsSpeed) {
    floor(200);
    Object* platform = make("platform", {0, 2});
    box(platform, {4, 0.5f});  // no body of its own: it turns kinematic when moved
    Object* crate = make("crate", {0.5f, 2.75f});
    box(crate, {1, 1});
    RigidBody* rb = body(crate);
    rb->setLinearDrag(1);
    step(60);  // settle
    const Vec2 rest = crate->transform().position().xy() - platform->transform().position().xy();
    crate->setParent(platform);
    tween::moveTo(platform, {6, 5, 0}, 2).ease(Ease::Linear);
    for (int i = 0; i < 50; ++i) {
        step();
        Vec2 rel = crate->transform().position().xy() - platform->transform().position().xy();
        ASSERT_NEAR(rel.x, rest.x, 1e-3f) << "frame " << i;
        ASSERT_NEAR(rel.y, rest.y, 1e-3f) << "frame " << i;
        ASSERT_LT(rb->velocity().length(), 0.05f) << "frame " << i;
    }
    crate->setParent(nullptr);
    step();
    const float damping = 1 + kStep * 1;  // its drag of 1, for the step after the release
    EXPECT_NEAR(rb->velocity().x, 3 / damping, 0.02f) << "released with the platform's velocity";
    EXPECT_NEAR(rb->velocity().y, (1.5f - 9.81f * kStep) / damping, 0.02f);
}

// Without parenting, a platform moved by its transform still carries a resting body by friction
// (it moves as a kinematic body does) and pushes what is in its way.
TEST_F(Sync, TransformMovedPlatformCarriesByFrictionAndPushes) {
    Object* platform = make("platform", {0, 0});
    box(platform, {20, 0.5f})->setFriction(1);
    Object* crate = make("crate", {0, 0.75f});
    box(crate, {1, 1})->setFriction(1);
    body(crate);
    Object* wall = make("pusher", {-3, 1.5f});
    box(wall, {0.2f, 1});
    Object* ball = make("ball", {-2, 1.5f});
    circle(ball, 0.25f);
    RigidBody* ballBody = body(ball);
    ballBody->setGravityScale(0);
    step(30);
    tween::moveX(platform, 3, 1).ease(Ease::Linear);
    tween::moveX(wall, 1, 1).ease(Ease::Linear);
    step(50);
    EXPECT_GT(crate->transform().position().x, 2.5f) << "carried along by friction";
    EXPECT_GT(ball->transform().position().x, 1.2f) << "pushed ahead of the moving wall";
    EXPECT_GT(ballBody->velocity().x, 1) << "the push gave it speed";
}

// A body joined to the body above it is part of its mechanism (a wheel on its frame): physics
// owns its pose and the parent's motion does not carry it a second time, also when the parent
// was put deeper into the hierarchy after both were made (as a spawned bike is put under the
// level): the writes must still go parents first.
TEST_F(Sync, JoinedBodyUnderABodyIsNotCarriedByIt) {
    for (bool reparented : {false, true}) {
        Object* parent = make("parent", {0, 10});
        box(parent, {1, 1});
        RigidBody* prb = body(parent);
        Object* child = make("child", {3, 0}, parent);
        box(child, {1, 1});
        RigidBody* rb = body(child);
        auto* hinge = child->addComponent<HingeJoint>();
        hinge->connectedBody = prb;
        for (RigidBody* r : {prb, rb}) {
            r->setGravityScale(0);
            r->setVelocity({2, 0});
        }
        step();
        if (reparented) parent->setParent(make("holder", {0, 0}, make("level", {0, 0})));
        step(49);
        EXPECT_NEAR(parent->transform().position().x, 2, 0.02f) << reparented;
        EXPECT_NEAR(child->transform().position().x, 5, 0.02f) << reparented;
        EXPECT_NEAR(child->transform().position().y, 10, 1e-3f) << reparented;
        EXPECT_NEAR(rb->velocity().x, 2, 1e-3f) << reparented;
        world.destroy(parent->root());
        step();
    }
}

// Without a joint, a body under a body rides it: a crate on a cart.
TEST_F(Sync, UnjoinedBodyUnderAMovingBodyRidesIt) {
    Object* cart = make("cart", {0, 10});
    box(cart, {4, 0.5f});
    RigidBody* crb = body(cart);
    crb->setGravityScale(0);
    crb->setVelocity({3, 0});
    Object* crate = make("crate", {1, 2}, cart);
    box(crate, {0.5f, 0.5f});
    RigidBody* rb = body(crate);
    rb->setGravityScale(0);
    step(50);
    EXPECT_NEAR(cart->transform().position().x, 3, 1e-3f);
    EXPECT_NEAR(crate->transform().position().x, 4, 1e-3f);
    EXPECT_NEAR(crate->transform().position().y, 12, 1e-3f);
    EXPECT_NEAR(rb->velocity().length(), 0, 1e-4f) << "its velocity is its own, relative to the cart";
}

// A body that does not move itself keeps its place under a body that moves: the parent's write
// moves its transform and it is put back where its body is, awake or asleep, also when it sits
// after bodies that sleep (a long level's props) and below a parent of its own without a body.
TEST_F(Sync, StillBodyUnderAFallingBodyKeepsItsPlace) {
    struct Case {
        BodyType type;
        Object* post = nullptr;
        float x = 0;
    };
    Case cases[] = {{BodyType::Static}, {BodyType::Kinematic}};
    Object* carts[2] = {};
    for (int k = 0; k < 2; ++k) {
        Case& c = cases[k];
        c.x = 100.0f * k;
        for (int i = 0; i < 6; ++i) {
            Object* prop = make("prop", {c.x + 20 + 3 * i, 0});
            box(prop, {1, 1});
            body(prop, i % 2 ? BodyType::Kinematic : BodyType::Static);
        }
        carts[k] = make("cart", {c.x, 10});
        box(carts[k], {4, 0.5f});
        body(carts[k]);
        Object* holder = make("holder", {1, 0}, carts[k]);
        c.post = make("post", {0, 2}, holder);
        box(c.post, {0.5f, 0.5f});
        body(c.post, c.type);
    }
    step(90);
    for (int k = 0; k < 2; ++k) {
        const Case& c = cases[k];
        EXPECT_LT(carts[k]->transform().position().y, 0) << "the cart fell";
        EXPECT_NEAR(c.post->transform().position().x, c.x + 1, 1e-4f) << k;
        EXPECT_NEAR(c.post->transform().position().y, 12, 1e-4f) << k;
    }
}

TEST_F(Sync, KinematicBodyMovesByItsVelocity) {
    Object* o = make("saw", {0, 0});
    circle(o, 1);
    RigidBody* rb = body(o, BodyType::Kinematic);
    rb->setVelocity({2, 0});
    rb->setAngularVelocity(-90);
    step(50);
    EXPECT_NEAR(o->transform().position().x, 2, 1e-3f);
    EXPECT_NEAR(o->transform().rotation(), -90, 0.01f);
    EXPECT_NEAR(o->transform().position().y, 0, 1e-5f) << "no gravity on a kinematic body";
}

// A collider or body that kept still long enough is left out of the sync; whatever then moves it
// (its own transform, a parent's) or gives it a new layer reaches its body as before.
TEST_F(Sync, StillCollidersFollowWhatChangesThemLater) {
    struct Case {
        const char* what;
        const char* ownBody;  // the floor's own RigidBody: "static", "kinematic", or none
        void (*change)(Object& floor, Object& holder);
        float y;        // where the floor's middle is after
        int layer;      // and its layer
    };
    const Case cases[] = {
        {"moved by code", nullptr, [](Object& f, Object&) { f.transform().setPosition(Vec2(0, -3.5f)); }, -3.5f, 0},
        {"moved by its parent", nullptr, [](Object&, Object& h) { h.transform().setPosition(Vec2(0, 4)); }, 3.5f, 0},
        {"a body moved by code", "static", [](Object& f, Object&) { f.transform().setPosition(Vec2(0, -3.5f)); }, -3.5f, 0},
        {"a body moved a little", "static", [](Object& f, Object&) { f.transform().setPosition(Vec2(0, -1.7f)); }, -1.7f, 0},
        {"a standing kinematic body moved", "kinematic",
         [](Object& f, Object&) { f.transform().setPosition(Vec2(0, -3.5f)); }, -3.5f, 0},
        {"a new layer", nullptr, [](Object& f, Object&) { f.setLayer(3); }, -0.5f, 3},
    };
    physics().setLayerCollision(3, 0, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Object* holder = make("holder", {0, 0});
        Object* f = make("floor", {0, -0.5f}, holder);
        box(f, {40, 1});
        if (c.ownBody) body(f, std::string(c.ownBody) == "static" ? BodyType::Static : BodyType::Kinematic);
        step(60);
        c.change(*f, *holder);
        step(2);
        EXPECT_EQ(Physics::overlapCircle({5, c.y}, 0.05f, 1u << c.layer), f->getComponent<BoxCollider>());
        EXPECT_EQ(Physics::overlapCircle({5, c.y}, 0.05f, ~(1u << c.layer)), nullptr);
        if (c.y != -0.5f) {
            EXPECT_EQ(Physics::overlapCircle({5, -0.5f}, 0.05f), nullptr) << "gone from where it was";
        }
        // What falls on it lands on it, unless its new layer lets it through.
        Object* ball = make("ball", {5, c.y + 3});
        circle(ball, 0.25f);
        body(ball);
        step(80);
        if (c.layer == 0)
            EXPECT_NEAR(ball->transform().position().y, c.y + 0.75f, 0.05f);
        else
            EXPECT_LT(ball->transform().position().y, c.y - 5);
        world.destroy(holder);
        world.destroy(ball);
        step();
    }
}

}  // namespace
}  // namespace engine::test
