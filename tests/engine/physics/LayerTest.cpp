// The layer collision matrix: read from physics.json, applied to solid and trigger contacts,
// and a run-time change of an object's layer taking effect at the next step.
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

using Layers = PhysicsTest;

// Each case parses a small settings text and asks about one layer pair. [[12, "*"]] must block 12
// against 3 yet leave 3 against 4 alone, and a bad entry such as layer 40 must be logged and leave
// the pair asked about colliding.
TEST(PhysicsSettingsTest, ReadsTheMatrixAndReportsBadEntries) {
    log::setQuiet(true);
    struct Case {
        const char* json;
        int a, b;
        bool collides;
        bool logsError;
    };
    const Case cases[] = {
        {R"({"ignore": [[8, 12]]})", 12, 8, false, false},
        {R"({"ignore": [[8, 12]]})", 8, 8, true, false},
        {R"({"layerNames": {"8": "Ground", "12": "Spent"}, "ignore": [["Ground", "Spent"]]})", 8, 12, false, false},
        {R"({"ignore": [[12, "*"]]})", 3, 12, false, false},
        {R"({"ignore": [[12, "*"]]})", 3, 4, true, false},
        {R"({"ignore": [[40, 1]]})", 1, 1, true, true},
        {R"({"ignore": [["Nowhere", 1]]})", 1, 0, true, true},
        {R"({"ignore": [[1]]})", 1, 0, true, true},
        {R"({"ignore": 3})", 1, 0, true, true},
        {R"({"layerNames": {"99": "Far"}})", 0, 0, true, true},
    };
    // Settings and capture are made anew for each case, so no ignored pair or log line carries
    // over into the next.
    for (const Case& c : cases) {
        PhysicsSettings s;
        log::Capture capture;
        readPhysicsSettings(nlohmann::json::parse(c.json), "physics.json", s);
        EXPECT_EQ(s.matrix.collides(c.a, c.b), c.collides) << c.json;
        EXPECT_EQ(s.matrix.collides(c.b, c.a), c.collides) << "symmetric: " << c.json;
        // The name handed to the reader has to appear in the log when an error is expected, and
        // must be absent otherwise.
        EXPECT_EQ(capture.contains("physics.json"), c.logsError) << c.json;
    }
    PhysicsSettings s;
    log::Capture capture;
    readPhysicsSettings(nlohmann::json::parse(R"({"gravity": [0, "down"], "velocityIterations": 0})"), "p.json", s);
    EXPECT_EQ(s.gravity, Vec2(0, -9.81f)) << "a bad gravity keeps the default";
    EXPECT_EQ(s.velocityIterations, 8);
    EXPECT_TRUE(capture.contains("gravity"));
    EXPECT_TRUE(capture.contains("velocityIterations"));
    // An array at the top level is refused through the return value.
    EXPECT_FALSE(readPhysicsSettings(nlohmann::json::array(), "p.json", s));
    log::setQuiet(false);
}

TEST_F(Layers, ShippedSettingsLoadCleanly) {
    log::Capture capture;
    PhysicsWorld& p = physics();
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(capture.lines().empty()) << capture.lines().front();
    EXPECT_EQ(p.gravity(), Vec2(0, -9.81f));
    EXPECT_EQ(p.settings().layerByName("Ground"), 8);
    EXPECT_FALSE(p.layersCollide(12, 0)) << "spent crates meet nothing";
    EXPECT_TRUE(p.layersCollide(8, 0));
    EXPECT_EQ(Physics::layerMask({"Ground", "FlipGround"}), (1u << 8) | (1u << 10));
}

TEST_F(Layers, IgnoredPairsPassThroughAndALayerChangeActsAtTheNextStep) {
    // The crate starts on layer 0, so ignoring the pair 3 and 0 has no effect on it until
    // setLayer(3).
    physics().setLayerCollision(3, 0, false);
    floor();
    Object* crate = make("crate", {0, 0.5f});
    box(crate, {1, 1});
    RigidBody* rb = body(crate);
    step(30);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f) << "rests on the floor";
    crate->setLayer(3);
    step();
    // One step of gravity from rest gives -9.81 * 0.02, about -0.196; a contact still holding the
    // crate would leave it near zero.
    EXPECT_NEAR(rb->velocity().y, -9.81f * kStep, 1e-3f) << "in free fall from the first step";
    step(30);
    EXPECT_LT(crate->transform().position().y, -1);

    // Falling through on layer 3, caught by a lower floor once back on layer 0.
    Object* low = make("low", {0, -20.5f});
    // The box spans -21 to -20, so the crate, half a unit from centre to bottom, comes to rest at
    // -19.5.
    box(low, {40, 1});
    while (crate->transform().position().y > -10) step();
    crate->setLayer(0);
    step(100);
    EXPECT_NEAR(crate->transform().position().y, -19.5f, 0.05f);
}

TEST_F(Layers, TriggersFollowTheSameMatrix) {
    physics().setLayerCollision(5, 0, false);
    Object* zone = make("zone", {0, 0});
    box(zone, {1, 1}, true);
    zone->setLayer(5);
    record(zone);
    Object* ball = make("ball", {0, 3});
    circle(ball, 0.2f);
    body(ball);
    // Sixty steps are 1.2 seconds, a fall of about 7 units, which takes the ball from 3 right
    // through the zone.
    step(60);
    EXPECT_EQ(contacts.joined(), "") << "an ignored pair does not overlap";
    physics().setLayerCollision(5, 0, true);
    // Height and velocity are both reset so that the second fall repeats the first, with only the
    // matrix changed.
    ball->transform().setPosition(Vec2(0, 3));
    ball->getComponent<RigidBody>()->setVelocity({});
    step(60);
    EXPECT_EQ(contacts.joined(), "zone enter ball, zone exit ball");
}

}  // namespace
}  // namespace engine::test
