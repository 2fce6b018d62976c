// Collider shapes: chains solid from above whichever way their points run, polygons cut into
// convex pieces, the transform's scale, capsules, child colliders that move on their body.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/PolygonGeometry.h"

namespace engine::test {
namespace {

using Shapes = PhysicsTest;

// A bike-sized wheel dropped on a chain comes to rest on it; one-sided chains let a wheel
// coming up from below through, two-sided ones do not.
TEST_F(Shapes, ChainsHoldAWheelWhicheverWayTheirPointsRun) {
    // The last two columns agree in each case: being two-sided decides whether the chain blocks
    // from below, and the direction of the points must not matter.
    struct Case { const char* name; bool reversed; bool twoSided; bool blocksFromBelow; };
    const Case cases[] = {
        {"left to right", false, false, false},
        {"right to left", true, false, false},
        {"two-sided", false, true, true},
        {"two-sided, right to left", true, true, true},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> points;
        for (int i = 0; i <= 20; ++i) points.push_back({-10.0f + i, 0.1f * std::sin(i * 0.7f)});
        if (c.reversed) std::reverse(points.begin(), points.end());
        Object* ground = make("ground", {0, 0});
        edge(ground, points)->setTwoSided(c.twoSided);
        Object* wheel = make("wheel", {0.3f, 1.5f});
        circle(wheel, 0.45f);
        RigidBody* rb = body(wheel);
        rb->setMass(1);
        rb->setGravityScale(0.9f);
        step(100);
        // Index 10 of the wave lies at x = 0, with a height of about 0.066, so the wheel's centre
        // is expected near 0.516.
        const float surface = 0.1f * std::sin(10 * 0.7f);  // the point under x = 0
        EXPECT_NEAR(wheel->transform().position().y, surface + 0.45f, 0.1f) << c.name;
        EXPECT_LT(std::fabs(rb->velocity().y), 0.05f) << c.name;

        Object* riser = make("riser", {5, -2});
        circle(riser, 0.45f);
        RigidBody* up = body(riser);
        // Without gravity the riser keeps its speed of 4, so in one second it would go from -2 to
        // about 2 if nothing stops it; a position still below 0 means the chain held it.
        up->setGravityScale(0);
        up->setVelocity({0, 4});
        step(50);
        EXPECT_EQ(riser->transform().position().y < 0, c.blocksFromBelow) << c.name;
        world.destroy(ground);
        world.destroy(wheel);
        world.destroy(riser);
        // The step after the destroys comes before the next case builds its objects in the same
        // place.
        step();
    }
}

// The areas are signed, so a piece wound the other way would subtract from the sum and break the
// match with the outline.
float totalArea(const std::vector<std::vector<Vec2>>& pieces) {
    float area = 0;
    for (const auto& p : pieces) area += geometry::signedArea(p);
    return area;
}

TEST(PolygonGeometryTest, CutsOutlinesIntoConvexPiecesOfAtMostEight) {
    std::vector<Vec2> ring;
    // Twelve corners 30 degrees apart form a convex outline that still has to be cut, because it
    // exceeds the limit of eight.
    for (int i = 0; i < 12; ++i) ring.push_back(Vec2(1, 0).rotated(30.0f * i));
    const std::vector<Vec2> twelve = ring;
    const std::vector<Vec2> ell{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    const std::vector<Vec2> cup{{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    // The same cup wound the other way has a signed area of -8 instead of 8; its pieces must still
    // add up to 8.
    const std::vector<Vec2> clockwiseCup(cup.rbegin(), cup.rend());
    for (const auto* outline : {&twelve, &ell, &cup, &clockwiseCup}) {
        std::vector<std::vector<Vec2>> pieces;
        ASSERT_TRUE(geometry::decomposeConvex(*outline, 8, pieces));
        for (const auto& p : pieces) {
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(geometry::isConvex(p));
        }
        EXPECT_NEAR(totalArea(pieces), std::fabs(geometry::signedArea(*outline)), 1e-4f);
    }
    std::vector<std::vector<Vec2>> pieces;
    // The edge from (0, 0) to (2, 2) crosses the one from (2, 0) to (0, 2) at (1, 1), and an
    // outline that crosses itself is refused.
    EXPECT_FALSE(geometry::decomposeConvex({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8, pieces)) << "a bow tie";
    EXPECT_FALSE(geometry::decomposeConvex({{0, 0}, {1, 1}, {2, 2}}, 8, pieces)) << "no area";
    // The point (1, 1) lies inside the square of the other four, so the hull drops it.
    EXPECT_EQ(geometry::convexHull({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}}).size(), 4u);
}

// A ball dropped into the cup of a concave outline stays in it; a hull would have no cup.
TEST_F(Shapes, ConcavePolygonKeepsItsShapeAndABowTieFallsBackToItsHull) {
    Object* cup = make("cup", {0, 0});
    cup->addComponent<PolygonCollider>()->setPoints(
        {{-2, 0}, {2, 0}, {2, 3}, {1.5f, 3}, {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 3}, {-2, 3}});
    Object* ball = make("ball", {0, 5});
    circle(ball, 0.4f);
    body(ball);
    step(100);
    // The inner floor is at 0.5 and the radius is 0.4, hence 0.9; on a filled hull the ball would
    // rest at about 3.4.
    EXPECT_NEAR(ball->transform().position().y, 0.9f, 0.05f) << "rests on the cup's floor";

    log::Capture capture;
    Object* tie = make("tie", {10, 0});
    tie->addComponent<PolygonCollider>()->setPoints({{0, 0}, {2, 2}, {2, 0}, {0, 2}});
    // No step runs here, so the flush must bring about the fallback and its message while the
    // capture is open.
    physics().flushPending();
    EXPECT_TRUE(capture.contains("convex hull"));
    // In local terms this is (1, 1.8), above the crossing and outside both halves of the bow tie,
    // so only the hull contains it.
    EXPECT_TRUE(tie->getComponent<Collider>()->overlapPoint({11, 1.8f})) << "the hull fills the square";
}

TEST_F(Shapes, TheTransformsScaleAppliesToTheShapes) {
    floor();
    struct Case { Vec2 scale; float radius; float expectedY; };
    // A circle stays a circle under uneven scale and takes the larger factor: scale (1, 3) turns a
    // radius of 0.5 into 1.5.
    const Case cases[] = {{{1, 1}, 0.5f, 0.5f}, {{2, 2}, 0.5f, 1}, {{1, 3}, 0.5f, 1.5f}};
    for (const Case& c : cases) {
        Object* ball = make("ball", {0, 4});
        ball->transform().setLocalScale(c.scale);
        circle(ball, c.radius);
        body(ball);
        step(100);
        EXPECT_NEAR(ball->transform().position().y, c.expectedY, 0.02f) << c.scale.x << "x" << c.scale.y;
        world.destroy(ball);
        step();
    }
    Object* plank = make("plank", {20, 5});
    plank->transform().setLocalScale({3, 1});
    box(plank, {1, 1});
    // Scaled by 3, the unit box spans 18.5 to 21.5, so 21.4 is inside and 21.6 outside. At scale 1
    // it ends at 20.5, and 21.4 falls outside after the next step.
    EXPECT_TRUE(plank->getComponent<Collider>()->overlapPoint({21.4f, 5}));
    EXPECT_FALSE(plank->getComponent<Collider>()->overlapPoint({21.6f, 5}));
    plank->transform().setLocalScale({1, 1});
    step();
    EXPECT_FALSE(plank->getComponent<Collider>()->overlapPoint({21.4f, 5})) << "rebuilt for the new scale";
}

TEST_F(Shapes, CapsulesStandAndLieByTheirDirection) {
    floor();
    struct Case { const char* direction; float expectedY; };
    for (const Case& c : {Case{"vertical", 1.0f}, Case{"horizontal", 0.25f}}) {
        Object* pill = make("pill", {0, 3});
        auto* capsule = pill->addComponent<CapsuleCollider>();
        capsule->setSize(std::string(c.direction) == "vertical" ? Vec2(0.5f, 2) : Vec2(2, 0.5f));
        capsule->setDirectionName(c.direction);
        // Frozen rotation keeps the upright capsule from toppling, so its resting height is half
        // its size along y: 1 standing, 0.25 lying.
        body(pill)->setFreezeRotation(true);
        step(100);
        EXPECT_NEAR(pill->transform().position().y, c.expectedY, 0.02f) << c.direction;
        world.destroy(pill);
        step();
    }
}

// A collider on a child object is a part of the body above; moving the child moves that part.
TEST_F(Shapes, ChildColliderMovedOnItsBodyMovesItsShape) {
    Object* frame = make("frame", {0, 0});
    // A kinematic body does not fall, so the frame stays at the origin and the part's local
    // position equals its world position.
    body(frame, BodyType::Kinematic);
    Object* part = make("part", {1, 0}, frame);
    box(part, {0.5f, 0.5f});
    Collider* c = part->getComponent<Collider>();
    step();
    EXPECT_EQ(c->attachedRigidbody(), frame->getComponent<RigidBody>());
    EXPECT_TRUE(c->overlapPoint({1, 0}));
    part->transform().setLocalPosition({3, 0, 0});
    step();
    EXPECT_FALSE(c->overlapPoint({1, 0}));
    EXPECT_TRUE(c->overlapPoint({3, 0}));
    // A body added above a collider that had none takes it over.
    Object* loose = make("loose", {0, 10});
    box(loose, {1, 1});
    step(5);
    EXPECT_EQ(loose->getComponent<Collider>()->attachedRigidbody(), nullptr);
    body(loose);
    // Twenty steps are 0.4 seconds, a fall of about 0.8, enough to pass below 9.5 if the body has
    // taken the collider over.
    step(20);
    EXPECT_LT(loose->transform().position().y, 9.5f) << "now a part of a falling body";
}

}  // namespace
}  // namespace engine::test
