// Contacts: trigger enters and exits and collision enters, on both sides, at the collider's
// object and its body's object; once per pair of colliders; exits when a collider goes away.
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

class Contacts : public PhysicsTest {
public:
    // A bike-like body: a solid box on the root and a trigger "shell" on a child without a body,
    // moving right at 5 m/s without gravity, and a trigger zone ahead of it.
    void build() {
        bike = make("bike", {-3, 0});
        box(bike, {1, 0.5f});
        bikeBody = body(bike);
        bikeBody->setGravityScale(0);
        bikeBody->setVelocity({5, 0});
        shell = make("shell", {0, 0.5f}, bike);
        box(shell, {0.8f, 0.4f}, true);
        zone = make("zone", {0, 0});
        box(zone, {1, 3}, true);
        record(bike);
        record(shell);
        record(zone);
    }
    Object* bike = nullptr;
    Object* shell = nullptr;
    Object* zone = nullptr;
    RigidBody* bikeBody = nullptr;
};

TEST_F(Contacts, TriggerEventsReachBothSidesAndTheBodysObject) {
    build();
    step(25);  // 2.5 m: both the box and the shell are inside
    EXPECT_EQ(contacts.count("zone enter bike"), 1);
    EXPECT_EQ(contacts.count("zone enter shell"), 1);
    EXPECT_EQ(contacts.count("shell enter zone"), 1);
    EXPECT_EQ(contacts.count("bike enter zone"), 2) << "as the box's object and as the shell's body: "
                                                     << contacts.joined();
    EXPECT_EQ(contacts.lines.size(), 5u) << contacts.joined();
    contacts.clear();
    step(40);  // out the other side
    EXPECT_EQ(contacts.count("zone exit bike"), 1);
    EXPECT_EQ(contacts.count("zone exit shell"), 1);
    EXPECT_EQ(contacts.count("shell exit zone"), 1);
    EXPECT_EQ(contacts.count("bike exit zone"), 2);
    EXPECT_EQ(contacts.lines.size(), 5u) << contacts.joined();
}

TEST_F(Contacts, CollisionEnterOnBothSidesWithContactData) {
    floor();
    Object* ball = make("ball", {0, 3});
    circle(ball, 0.5f);
    body(ball);
    record(ball);
    record(world.find("floor"));
    step(60);
    EXPECT_EQ(contacts.count("ball hit floor"), 1) << contacts.joined();
    EXPECT_EQ(contacts.count("floor hit ball"), 1);
    ASSERT_EQ(contacts.hits.size(), 2u);
    const bool ballFirst = &contacts.hits[0].self->object() == ball;
    const Collision& onBall = contacts.hits[ballFirst ? 0 : 1];
    const Collision& onFloor = contacts.hits[ballFirst ? 1 : 0];
    EXPECT_EQ(&onBall.gameObject(), world.find("floor"));
    EXPECT_EQ(&onBall.self->object(), ball);
    EXPECT_EQ(onBall.rigidbody(), nullptr) << "the floor has no RigidBody of its own";
    EXPECT_NEAR(onBall.normal.y, 1, 1e-3f) << "from the floor toward the ball";
    EXPECT_GT(onBall.relativeVelocity.y, 5) << "the floor comes up at the falling ball";
    EXPECT_NEAR(onBall.point.y, 0, 0.05f);
    EXPECT_NEAR(onFloor.normal.y, -1, 1e-3f);
    EXPECT_LT(onFloor.relativeVelocity.y, -5);
    EXPECT_EQ(onFloor.rigidbody(), ball->getComponent<RigidBody>());

    // A solid collider on a child without a body: the hit reaches the child and the body's object.
    contacts.clear();
    Object* cart = make("cart", {5, 3});
    body(cart);
    Object* bumper = make("bumper", {0, -0.5f}, cart);
    box(bumper, {1, 0.4f});
    record(cart);
    record(bumper);
    step(60);
    EXPECT_EQ(contacts.count("bumper hit floor"), 1) << contacts.joined();
    EXPECT_EQ(contacts.count("cart hit floor"), 1);
    EXPECT_EQ(contacts.count("floor hit bumper"), 1);
    EXPECT_EQ(contacts.lines.size(), 3u) << contacts.joined();
}

// The leaving side is going away or inactive and hears nothing; the side that stays gets exits.
TEST_F(Contacts, CollidersGoingAwayEndTheirContactsWithExits) {
    struct Case {
        const char* what;
        void (*act)(Contacts&);
        const char* expected;
    };
    const Case cases[] = {
        {"destroy the bike", [](Contacts& t) { t.world.destroy(t.bike); }, "zone exit bike, zone exit shell"},
        {"deactivate the bike", [](Contacts& t) { t.bike->setActive(false); }, "zone exit bike, zone exit shell"},
        // The shell's body object stays active and hears of it.
        {"deactivate the shell", [](Contacts& t) { t.shell->setActive(false); }, "zone exit shell, bike exit zone"},
        {"destroy the zone", [](Contacts& t) { t.world.destroy(t.zone); },
         "bike exit zone, shell exit zone, bike exit zone"},
        // Only a component is disabled: both objects are there to hear.
        {"disable the zone's collider", [](Contacts& t) { t.zone->getComponent<Collider>()->setEnabled(false); },
         "bike exit zone, shell exit zone, bike exit zone, zone exit bike, zone exit shell"},
        // The colliders stay, on static bodies of their own that meet no static zone; the shell
        // no longer has a body object.
        {"disable the bike's body", [](Contacts& t) { t.bikeBody->setEnabled(false); },
         "zone exit bike, zone exit shell, bike exit zone, shell exit zone"},
    };
    for (const Case& c : cases) {
        for (Object* root : ObjectList(world.roots())) world.destroy(root);
        step();
        build();
        step(25);
        contacts.clear();
        c.act(*this);
        step();
        std::vector<std::string> sorted = contacts.lines;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected;
        for (std::string rest = c.expected; !rest.empty();) {
            size_t comma = rest.find(", ");
            expected.push_back(rest.substr(0, comma));
            rest = comma == std::string::npos ? "" : rest.substr(comma + 2);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << c.what << ": " << contacts.joined();
    }
}

// A body without a collider of its own gets nothing once its object is being destroyed, even
// for contacts of the same step dispatched after the one that destroyed it.
class SelfDestruct : public Component {
public:
    int* calls = nullptr;
    void onTriggerEnter(Collider&) override {
        ++*calls;
        world().destroy(&object());
    }
};

TEST_F(Contacts, ObjectDestroyedDuringTheDispatchIsSkipped) {
    build();
    int killerCalls = 0;
    bike->addComponent<SelfDestruct>()->calls = &killerCalls;
    // Move the recorder behind the killer: a fresh one, added after it.
    world.destroy(bike->getComponent<ContactRecorder>());
    step();
    record(bike);
    contacts.clear();
    step(25);
    EXPECT_EQ(killerCalls, 1);
    EXPECT_EQ(contacts.count("bike enter zone"), 0) << contacts.joined();
    EXPECT_EQ(contacts.count("shell enter zone"), 0) << "the shell is under the dying bike";
    EXPECT_EQ(world.find("bike"), nullptr);
    EXPECT_GE(contacts.count("zone exit bike") + contacts.count("zone exit shell"), 1) << contacts.joined();
}

// A wheel rolling over a chain of many edges touches edge after edge: one enter for the chain.
TEST_F(Contacts, OnceForAPairOfCollidersHoweverManyShapesTouch) {
    Object* ground = make("ground", {0, 0});
    std::vector<Vec2> points;  // a shallow valley of 60 edges
    for (int i = 0; i <= 60; ++i) points.push_back({-15.0f + i * 0.5f, 0.0005f * (i - 30) * (i - 30)});
    edge(ground, points);
    record(ground);
    Object* wheel = make("wheel", {-4, 0.7f});
    circle(wheel, 0.45f);
    RigidBody* rb = body(wheel);
    rb->setAngularVelocity(-720);
    Object* sensor = make("sensor", {0, 0}, wheel);  // turns with the wheel: centred, larger
    circle(sensor, 0.6f, true);
    record(wheel);
    record(sensor);
    step(150);
    EXPECT_GT(wheel->transform().position().x, 0) << "it rolled over many edges";
    EXPECT_EQ(contacts.count("wheel hit ground"), 1) << contacts.joined();
    EXPECT_EQ(contacts.count("ground hit wheel"), 1);
    EXPECT_EQ(contacts.count("sensor enter ground"), 1);
    EXPECT_EQ(contacts.count("sensor exit ground"), 0);
}

// Rebuilt contacts are not new contacts: a plank turned dynamic under a crate sends no second
// enter; a plank turned into a trigger ends the solid contact and starts a trigger one.
TEST_F(Contacts, TypeAndTriggerChangesKeepTheEventsPaired) {
    Object* plank = make("plank", {0, 0});
    box(plank, {4, 0.2f});
    RigidBody* plankBody = body(plank, BodyType::Static);
    Object* crate = make("crate", {0, 0.6f});
    box(crate, {1, 1});
    body(crate);
    record(crate);
    step(30);
    EXPECT_EQ(contacts.joined(), "crate hit plank");
    contacts.clear();
    plankBody->setBodyType(BodyType::Kinematic);
    step(5);
    plankBody->setBodyType(BodyType::Static);
    step(5);
    EXPECT_EQ(contacts.joined(), "") << "the same contact goes on";
    plank->getComponent<Collider>()->setTrigger(true);
    step(30);
    EXPECT_EQ(contacts.joined(), "crate enter plank, crate exit plank") << "falls through, passing the trigger";
    EXPECT_LT(crate->transform().position().y, -1);
}

}  // namespace
}  // namespace engine::test
