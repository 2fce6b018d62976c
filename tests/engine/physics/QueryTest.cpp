// Queries: overlapCircle with a layer mask (the bike's ground test), its list form, ray casts.
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

// The scene shared by the query tests: a chain on layer 8 with its ridge at y = 0.5, a crate on
// layer 0 whose top is at y = 1, and a trigger on layer 8 spanning y = 0 to 2 around x = -10.
class Queries : public PhysicsTest {
public:
    // GoogleTest builds a new fixture for each test, so a layer changed in one test does not reach
    // another.
    void SetUp() override {
        PhysicsTest::SetUp();
        ground = make("ground", {0, 0});
        edge(ground, {{-20, 0}, {-5, 0}, {0, 0.5f}, {5, 0}, {20, 0}});
        ground->setLayer(8);
        crate = make("crate", {10, 0.5f});
        box(crate, {1, 1});
        zone = make("zone", {-10, 1});
        box(zone, {2, 2}, true);
        zone->setLayer(8);
    }
    Object* ground = nullptr;
    Object* crate = nullptr;
    Object* zone = nullptr;
};

constexpr uint32_t kGround = 1u << 8;
constexpr uint32_t kDefault = 1u << 0;

// No step has run: the colliders made this frame are already there to be found.
TEST_F(Queries, OverlapCircleFindsOnlyTheMaskedLayers) {
    struct Case { Vec2 point; float radius; uint32_t mask; bool triggers; const char* expected; };
    // The radius decides the near misses: from y = 1.0 a circle of 0.7 reaches down to 0.3, below
    // the ridge at 0.5, but from 1.3 only to 0.6. At x = -12 it ends at -11.3, short of the zone's
    // edge at -11, so only the chain can answer.
    const Case cases[] = {
        {{0, 1.0f}, 0.7f, kGround, true, "ground"},            // the ridge of the chain
        {{0, 1.3f}, 0.7f, kGround, true, nullptr},             // just above it
        {{-12, 0.6f}, 0.7f, kGround, true, "ground"},
        {{10, 1.6f}, 0.7f, kGround, true, nullptr},            // the crate is on another layer
        {{10, 1.6f}, 0.7f, kDefault, true, "crate"},
        {{10, 1.6f}, 0.7f, Physics::kAllLayers, true, "crate"},
        {{-10, 2.5f}, 0.7f, kGround, true, "zone"},            // triggers count by default
        {{-10, 2.5f}, 0.7f, kGround, false, nullptr},
        {{30, 30}, 0.7f, Physics::kAllLayers, true, nullptr},
        {{0, 1.0f}, 0, kGround, true, nullptr},                // no circle at all
    };
    for (const Case& c : cases) {
        Collider* hit = Physics::overlapCircle(c.point, c.radius, c.mask, c.triggers);
        EXPECT_EQ(hit ? hit->object().name : "(none)", c.expected ? c.expected : "(none)")
            << "at (" << c.point.x << ", " << c.point.y << ") mask " << c.mask;
    }
}

TEST_F(Queries, ALayerChangeShowsInQueriesAtOnce) {
    EXPECT_EQ(Physics::overlapCircle({10, 1.6f}, 0.7f, kGround), nullptr);
    // No step runs between this change and the next query, so the new layer must count without
    // one.
    crate->setLayer(8);
    Collider* hit = Physics::overlapCircle({10, 1.6f}, 0.7f, kGround);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(&hit->object(), crate);
}

TEST_F(Queries, OverlapCircleAllListsEachColliderOnce) {
    Object* pill = make("pill", {10, 2});
    auto* capsule = pill->addComponent<CapsuleCollider>();  // three shapes
    capsule->setSize({0.5f, 2});
    std::vector<Collider*> found;
    // The circle covers y = 0.6 to 2.6, meeting the capsule and the crate but not the chain at 0.
    // The count is of colliders, so several touched shapes of the capsule still add one.
    EXPECT_EQ(Physics::overlapCircleAll({10, 1.6f}, 1, Physics::kAllLayers, found), 2);
    EXPECT_NE(std::find(found.begin(), found.end(), capsule), found.end());
    EXPECT_NE(std::find(found.begin(), found.end(), crate->getComponent<Collider>()), found.end());
    // The list still holds two colliders from the call before, so an empty result shows that old
    // entries are dropped.
    EXPECT_EQ(Physics::overlapCircleAll({40, 40}, 1, Physics::kAllLayers, found), 0);
    EXPECT_TRUE(found.empty());
}

TEST_F(Queries, RaycastFindsTheNearestOnTheMask) {
    // Unlike overlapCircle, a ray skips triggers unless asked: it passes the zone's top at y = 2
    // and meets the chain at 0, a distance of 5.
    RaycastHit hit = Physics::raycast({-10, 5}, {0, -1}, 10, kGround);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->object(), ground) << "the trigger above the ground is skipped";
    EXPECT_NEAR(hit.distance, 5, 1e-3f);
    EXPECT_NEAR(hit.normal.y, 1, 1e-3f);
    EXPECT_EQ(&Physics::raycast({-10, 5}, {0, -1}, 10, kGround, true).collider->object(), zone);
    EXPECT_FALSE(Physics::raycast({-10, 5}, {0, -1}, 3, kGround)) << "out of reach";
    EXPECT_FALSE(Physics::raycast({-10, 5}, {0, 0}, 10, kGround)) << "no direction";
    // At height 0.75 the ray clears the ridge and runs into the side of the crate, which spans 0
    // to 1.
    EXPECT_EQ(&Physics::raycast({0, 0.75f}, {1, 0}, 20, Physics::kAllLayers).collider->object(), crate);
}

}  // namespace
}  // namespace engine::test
