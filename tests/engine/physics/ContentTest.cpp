// Physics components authored in content files: a bike-like template and its ground, every
// field set by name; values that do not fit are logged and the defaults kept.
#include <nlohmann/json.hpp>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/Content.h"
#include "engine/core/Registry.h"
#include "engine/physics/PhysicsLimits.h"

namespace engine::test {
namespace {

// Instantiates JSON templates and sets single fields by name, then checks what the physics
// components made of them, both at once and after stepping. The bike and ground texts feed the
// first test; the others bring their own bad input and read the log through a Capture, which must
// be alive before the call that logs. In the bike both hinges name "body", the root's id, which
// stands after the children in the text, so a reference has to be resolved by id and not by
// reading order.
const char* kBike = R"({
  "name": "Bike", "tag": "bike", "layer": 9, "position": [0, 2],
  "components": [
    { "type": "RigidBody", "bodyType": "dynamic", "mass": 1, "inertia": 80, "gravityScale": 2, "linearDrag": 1,
      "angularDrag": 0.05, "centerOfMass": [0, -0.1], "bullet": true },
    { "type": "BoxCollider", "size": [1.6, 0.6], "friction": 0.9, "bounciness": 0 } ],
  "children": [
    { "name": "Shell", "tag": "shell", "position": [0, 0.4],
      "components": [ { "type": "BoxCollider", "size": [1.2, 0.4], "isTrigger": true } ] },
    { "id": "front", "name": "FrontWheel", "position": [0.8, -0.4],
      "components": [
        { "type": "RigidBody", "mass": 1, "gravityScale": 0.9 },
        { "type": "CircleCollider", "radius": 0.45, "friction": 1 },
        { "type": "HingeJoint", "connectedBody": "body", "useMotor": false } ] },
    { "id": "back", "name": "BackWheel", "position": [-0.8, -0.4],
      "components": [
        { "type": "RigidBody", "mass": 1, "gravityScale": 0.9, "linearDrag": 1 },
        { "type": "CircleCollider", "radius": 0.45, "friction": 1 },
        { "type": "HingeJoint", "connectedBody": "body", "useMotor": true, "motorSpeed": 0, "maxMotorTorque": 5 } ] }
  ],
  "id": "body"
})";

// A ridge 0.2 high at x 0, falling to 0 at x -10 and 10 and flat beyond. Layer 8 is what the
// overlap query at the end of the ride looks for.
const char* kGround = R"({
  "name": "Ground", "layer": 8,
  "components": [ { "type": "EdgeCollider", "points": [[-30, 0], [-10, 0], [0, 0.2], [10, 0], [30, 0]] } ]
})";

using Authored = PhysicsTest;

TEST_F(Authored, BikeTemplateBuildsRidesAndReadsBack) {
    ASSERT_NE(world.content().instantiateJson(nlohmann::json::parse(kGround), "ground.json", nullptr), nullptr);
    Object* bike = world.content().instantiateJson(nlohmann::json::parse(kBike), "bike.json", nullptr);
    ASSERT_NE(bike, nullptr);
    auto* rb = bike->getComponent<RigidBody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->bodyTypeName(), "dynamic");
    EXPECT_FLOAT_EQ(rb->gravityScale(), 2);
    EXPECT_FLOAT_EQ(rb->linearDrag(), 1);
    EXPECT_TRUE(rb->bullet());
    // A box of 1.6 by 0.6 with mass 1 would have an inertia of about 0.24, so 80 shows that the
    // authored value wins.
    EXPECT_NEAR(rb->rotationalInertia(), 80, 1e-3f);
    EXPECT_NEAR(rb->centerOfMass().y, -0.1f, 1e-5f);
    Object* back = bike->find("BackWheel");
    auto* backTire = back->getComponent<HingeJoint>();
    EXPECT_TRUE(backTire->useMotor());
    EXPECT_FLOAT_EQ(backTire->maxMotorTorque(), 5);
    EXPECT_EQ(bike->find("Shell")->getComponent<Collider>()->attachedRigidbody(), rb);

    nlohmann::json value;
    ASSERT_TRUE(Registry::instance().getField(*rb, "bodyType", value));
    EXPECT_EQ(value, "dynamic");
    ASSERT_TRUE(Registry::instance().setField(*rb, "bodyType", "kinematic"));
    EXPECT_EQ(rb->bodyType(), BodyType::Kinematic);
    // Back to dynamic, because a kinematic body does not fall and the ride below needs gravity.
    ASSERT_TRUE(Registry::instance().setField(*rb, "bodyType", "dynamic"));

    step(150);
    EXPECT_TRUE(backTire->isConnected());
    Object* front = bike->find("FrontWheel");
    // Where the front wheel's authored place is now in the world. The wheel has a body of its own,
    // so it is the hinge that keeps it there.
    const Vec2 frontAt = bike->transform().transformPoint({0.8f, -0.4f});
    EXPECT_NEAR((front->transform().position().xy() - frontAt).length(), 0, 0.02f) << "the wheels stay on";
    // Good only for x from -10 to 10. At x -0.8 it gives 0.2 * 0.92 = 0.184, so a resting wheel's
    // centre is expected at 0.634.
    auto groundAt = [](float x) { return 0.2f * (1 - std::fabs(x) / 10); };  // the ridge at x = 0
    for (Object* wheel : {front, back}) {
        const Vec3 p = wheel->transform().position();
        EXPECT_NEAR(p.y, groundAt(p.x) + 0.45f, 0.03f) << wheel->name << " rests on the ground";
    }
    EXPECT_NEAR(bike->transform().rotation(), 0, 2);
    // The radius 0.7 reaches past the wheel's own 0.45 to the ground, and the mask 1u << 8 lets
    // only layer 8 count.
    EXPECT_TRUE(Physics::overlapCircle(back->transform().position().xy(), 0.7f, 1u << 8)) << "the ground test";
}

TEST_F(Authored, ValuesThatDoNotFitAreLoggedAndKept) {
    // An empty `logged` marks a value of the wrong kind: setField itself must then return false.
    // The other values are of the right kind but do not fit, and must leave a message that names
    // the object.
    struct Case { const char* type; const char* field; nlohmann::json value; const char* logged; };
    const Case cases[] = {
        {"RigidBody", "bodyType", "dynamc", "bodyType 'dynamc'"},
        {"RigidBody", "mass", -1, "mass -1"},
        {"RigidBody", "gravityScale", "heavy", ""},
        {"CircleCollider", "radius", 0, "radius 0"},
        {"EdgeCollider", "points", nlohmann::json::parse("[[0, 0]]"), "at least 2 points"},
        {"PolygonCollider", "points", nlohmann::json::parse("[[0, 0], [1, 0]]"), "at least 3 points"},
        {"BoxCollider", "size", nlohmann::json::parse("[1, -2]"), "size (1, -2)"},
        {"CapsuleCollider", "direction", "sideways", "direction 'sideways'"},
        {"BoxCollider", "bounciness", 3, "bounciness 3"},
    };
    for (const Case& c : cases) {
        Object* o = make("Crate", {0, 0});
        Component* comp = o->addComponent(c.type);
        ASSERT_NE(comp, nullptr) << c.type;
        nlohmann::json before;
        // Read through the registry before and after, so the test need not know the field's
        // default.
        Registry::instance().getField(*comp, c.field, before);
        log::Capture capture;
        std::string error;
        bool set = Registry::instance().setField(*comp, c.field, c.value, &error);
        nlohmann::json after;
        Registry::instance().getField(*comp, c.field, after);
        EXPECT_EQ(after, before) << c.type << "." << c.field << " kept";
        if (*c.logged) {
            EXPECT_TRUE(capture.contains(c.logged) && capture.contains("'Crate'")) << c.type << "." << c.field;
        } else {
            EXPECT_FALSE(set) << "the loader reports a value of the wrong kind: " << error;
        }
        world.destroy(o);
    }
    step();
}

// A level whose numbers Box2D cannot take: each bad object is left out with its file and place
// in the log, and the rest of the level loads and runs.
TEST_F(Authored, NumbersThePhysicsCannotTakeLeaveTheirObjectOutAndTheLevelGoesOn) {
    // Far, HugeWheel, Heavy and Stretched each carry one number that is too large by itself. Outer
    // and Beyond are both at 90000, but only Beyond is expected to go, since together they put it
    // at 180000: what counts is the place in the world.
    const char* level = R"({"name": "Level", "children": [
      {"name": "Ground", "layer": 8, "components": [{"type": "EdgeCollider", "points": [[-30, 0], [30, 0]]}]},
      {"name": "Far", "position": [1e20, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]},
      {"name": "HugeWheel", "position": [0, 3], "components": [{"type": "RigidBody"}, {"type": "CircleCollider", "radius": 1e20}]},
      {"name": "Heavy", "position": [2, 3], "components": [{"type": "RigidBody", "mass": 1e30}, {"type": "BoxCollider"}]},
      {"name": "Stretched", "scale": [1e9, 1], "components": [{"type": "BoxCollider"}]},
      {"name": "Outer", "position": [90000, 0], "children": [
        {"name": "Beyond", "position": [90000, 0], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}]},
      {"name": "Crate", "position": [-2, 3], "components": [{"type": "RigidBody"}, {"type": "BoxCollider"}]}
    ]})";
    log::Capture capture;
    Object* root = world.content().instantiateJson(nlohmann::json::parse(level), "level.json", nullptr);
    ASSERT_NE(root, nullptr);
    // Child indexes count Ground as 0, so Far is children[1]. Beyond has no bad number of its own,
    // so its message speaks of its place in the world and not of a field.
    for (const char* place : {"level.json: root.children[1].position", "level.json: root.children[2].components[1] (CircleCollider).radius",
                              "level.json: root.children[3].components[0] (RigidBody).mass", "level.json: root.children[4].scale",
                              "level.json: root.children[5].children[0]: its place in the world"})
        EXPECT_TRUE(capture.contains(place)) << place;
    EXPECT_TRUE(capture.contains("left out"));
    step(1);  // the left-out objects are gone at the end of the frame
    for (const char* gone : {"Far", "HugeWheel", "Heavy", "Stretched", "Beyond"}) EXPECT_EQ(root->find(gone), nullptr) << gone;
    Object* crate = root->find("Crate");
    ASSERT_NE(crate, nullptr);
    step(100);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f) << "the good crate fell onto the ground";
}

// At run time the physics guards itself too: a body never goes to, or is moved to, where Box2D
// loses its footing, and a shape that would trip its mass assertion carries no mass.
TEST_F(Authored, BodiesStayInsideTheWorldAndDegenerateShapesCarryNoMass) {
    log::Capture capture;
    // Starts far out and heads outward without gravity, so it meets the edge of the world within
    // the 20 steps below and must then be stopped and asleep.
    Object* runaway = make("Runaway", {99990, 0});
    RigidBody* rb = body(runaway);
    circle(runaway, 0.5f);
    rb->setGravityScale(0);
    EXPECT_TRUE(rb->setVelocity({5000, 0}));
    // setVelocity returns false for a number it refuses. 1e20f is finite, so a check for infinity
    // alone would let it through.
    EXPECT_FALSE(rb->setVelocity({1e20f, 0}));
    step(20);
    EXPECT_LE(runaway->transform().position().x, physics_limits::kWorldExtent + 200);
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_TRUE(capture.contains("'Runaway' left the world"));

    Object* crate = make("Crate", {0, 5});
    body(crate);
    box(crate, {1, 1});
    step();
    crate->transform().setPosition(Vec2(1e20f, 0));
    step();
    EXPECT_TRUE(capture.contains("'Crate' was moved to"));
    EXPECT_LT(std::fabs(crate->transform().position().x), 100.0f) << "its body wrote back where it stayed";

    Object* speck = make("Speck", {0, 10});
    body(speck);
    box(speck, {1, 1});
    auto* far = speck->addComponent<CircleCollider>();
    far->setRadius(0.006f);
    // The circle's own share of inertia per unit of mass is 0.006 * 0.006 / 2 = 0.000018. Beside
    // the offset's 4000 * 4000 = 16000000, where neighbouring floats are 1 apart, that share is
    // lost to rounding.
    far->setOffset({4000, 0});
    step(5);
    EXPECT_TRUE(capture.contains("carries no mass"));
    rb->addForceImpulse({1e20f, 0});
    EXPECT_TRUE(capture.contains("'Runaway': impulse 1e+20 is not a number from"));
}

}  // namespace
}  // namespace engine::test
