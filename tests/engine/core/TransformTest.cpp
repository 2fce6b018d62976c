/*
 * Builds small chains of objects in a World and checks how their transforms relate: world values
 * worked out from local ones, local ones worked back from world ones, and both carried through a
 * change of parent. It also checks what lets callers skip work: change stamps that move only for
 * real changes, and world values kept between reads. Most tests start from the same two-object Rig
 * and change it step by step, so later checks depend on the earlier changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/World.h"

namespace engine {
namespace {

void expectNear(Vec2 a, Vec2 b, float tol = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

// A parent and child whose position, turn and uneven scale all differ from the defaults, so that
// leaving a part out or applying it in the wrong order gives a different result. The world stands
// first because the two objects are created from it, in the order of declaration.
struct Rig {
    World world;
    Object* parent = world.createObject("parent");
    Object* child = world.createObject("child", parent);
    Rig() {
        parent->transform().setLocalPosition({10, 5, 1});
        parent->transform().setLocalRotation(90);
        parent->transform().setLocalScale({2, 3});
        child->transform().setLocalPosition({1, 1, 2});
        child->transform().setLocalRotation(30);
        child->transform().setLocalScale({0.5f, 2});
    }
};

TEST(Transform, WorldPoseCombinesTheParents) {
    Rig r;
    Transform& t = r.child->transform();
    // Local (1, 1) scaled by (2, 3) is (2, 3); turned 90 degrees it is (-3, 2).
    expectNear(t.position().xy(), {7, 7});
    // Depth is simply added, 1 + 2 = 3: neither the parent's scale nor its turn touches it.
    EXPECT_FLOAT_EQ(t.position().z, 3);
    EXPECT_FLOAT_EQ(t.rotation(), 120);
    // Scales multiply axis by axis, 2 * 0.5 = 1 and 3 * 2 = 6, and the child's own turn of 30
    // degrees is left out of it.
    expectNear(t.lossyScale(), {1, 6});
    expectNear(t.up(), Vec2(0, 1).rotated(120));
    expectNear(t.right(), Vec2(1, 0).rotated(120));
    // A turn about z has the sine of half its angle as the quaternion's z, so 120 degrees gives
    // sin(60).
    EXPECT_NEAR(t.quaternionZ(), std::sin(60 * kDeg2Rad), 1e-6);
    Vec2 p = t.transformPoint({0.5f, -1});
    expectNear(t.inverseTransformPoint(p), {0.5f, -1});
}

TEST(Transform, SettingWorldValuesUnderAParent) {
    Rig r;
    Transform& t = r.child->transform();
    // The setter has to work back through the parent's offset, turn and scale to find a local
    // position; reading the world value again closes the circle.
    t.setPosition(Vec3{-4, 2, 9});
    expectNear(t.position().xy(), {-4, 2});
    EXPECT_FLOAT_EQ(t.position().z, 9);
    t.setRotation(-45);
    EXPECT_FLOAT_EQ(t.rotation(), -45);
    // The local angle is what remains after the parent's: -45 - 90 = -135.
    EXPECT_FLOAT_EQ(t.localRotation(), -135);
    // Two full turns on top of -45 give 675, though the object looks the same.
    t.rotate(720);
    EXPECT_FLOAT_EQ(t.rotation(), 675) << "angles accumulate, never wrap";
}

TEST(Transform, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    for (bool keepWorld : {true, false}) {
        Rig r;
        Object* other = r.world.createObject("other");
        other->transform().setLocalPosition({-3, 4, 0});
        other->transform().setLocalRotation(-60);
        other->transform().setLocalScale({4, 4});
        Transform& t = r.child->transform();
        // Both poses are read before the move, since each pass keeps one of them and lets the
        // other change.
        Vec3 worldPos = t.position(), localPos = t.localPosition();
        float worldRot = t.rotation(), localRot = t.localRotation();
        Vec2 worldScale = t.lossyScale();

        // With keepWorld the local values are rewritten to suit the new parent: a world scale of
        // (1, 6) under a scale of 4 needs a local (0.25, 1.5). Without it the local values stay
        // and the world pose jumps.
        r.child->setParent(other, keepWorld);
        EXPECT_EQ(r.child->parent(), other);
        EXPECT_TRUE(r.parent->children().empty());
        if (keepWorld) {
            expectNear(t.position().xy(), worldPos.xy());
            EXPECT_NEAR(t.position().z, worldPos.z, 1e-5);
            EXPECT_NEAR(t.rotation(), worldRot, 1e-4);
            expectNear(t.lossyScale(), worldScale);
        } else {
            EXPECT_EQ(t.localPosition(), localPos);
            EXPECT_EQ(t.localRotation(), localRot);
        }
        // To the top and back: ownership moves with it, nothing is lost.
        r.child->setParent(nullptr, keepWorld);
        // The three roots are the old parent, the other object and the child itself.
        EXPECT_EQ(r.world.roots().size(), 3u);
        if (keepWorld) expectNear(t.position().xy(), worldPos.xy());
    }
}

TEST(Transform, ChangeStampSeesOwnAndParentChanges) {
    Rig r;
    Transform& t = r.child->transform();
    uint64_t s0 = t.changeStamp();
    // Writing back the value just read must leave the stamp alone, or setters called each frame
    // with the same value would look like movement.
    t.setLocalPosition(t.localPosition());
    EXPECT_EQ(t.changeStamp(), s0) << "an unchanged value is no change";
    // The child's local values are untouched here, yet its world pose moves, so its stamp has to
    // grow too.
    r.parent->transform().translate({1, 0});
    uint64_t s1 = t.changeStamp();
    EXPECT_GT(s1, s0);
    t.rotate(5);
    EXPECT_GT(t.changeStamp(), s1);
    uint64_t parentStamp = r.parent->transform().changeStamp();
    t.rotate(5);
    EXPECT_EQ(r.parent->transform().changeStamp(), parentStamp) << "a child's change does not touch its parent";
    uint64_t s2 = t.changeStamp();
    // Losing the parent counts as a change even though the world position may stay the same.
    r.child->setParent(nullptr);
    EXPECT_GT(t.changeStamp(), s2);
}

// What a batch of drawn shapes relies on to skip looking at its parts: any move below an object,
// however deep, and any child put under it or taken away, changes its stamp below; its own moves,
// its parents' and another branch's do not.
TEST(Transform, StampBelowSeesEveryChangeUnderAnObjectAndNothingElse) {
    Rig r;
    Object* grandchild = r.world.createObject("grandchild", r.child);
    Object* other = r.world.createObject("other");
    Transform& top = r.parent->transform();
    struct Step {
        const char* what;
        std::function<void()> change;
        bool seen;
    };
    // The steps share one rig and run in this order: the grandchild has to leave for the other
    // object before it can come back under the child.
    const Step steps[] = {
        {"a grandchild moves", [&] { grandchild->transform().translate({1, 0}); }, true},
        {"a child turns", [&] { r.child->transform().rotate(10); }, true},
        {"a child scales", [&] { r.child->transform().setLocalScale({3, 3}); }, true},
        {"a child is made under it", [&] { r.world.createObject("new", grandchild); }, true},
        {"a child leaves it", [&] { grandchild->setParent(other); }, true},
        {"a child comes under it", [&] { grandchild->setParent(r.child); }, true},
        {"it moves itself", [&] { top.translate({0, 2}); }, false},
        {"another branch moves", [&] { other->transform().translate({5, 5}); }, false},
        {"a value set to what it was", [&] { r.child->transform().setLocalPosition(r.child->transform().localPosition()); }, false},
    };
    for (const Step& step : steps) {
        // The stamp is read anew before each step, so a step is judged by its own change and not
        // by those before it.
        const uint64_t before = top.stampBelow();
        step.change();
        EXPECT_EQ(top.stampBelow() != before, step.seen) << step.what;
    }
}

// World values are kept between reads: after any change above or at a transform they are what a
// chain that never read them before works out, bit for bit.
TEST(Transform, KeptWorldValuesFollowEveryChangeAboveThem) {
    Rig r;
    Object* grandchild = r.world.createObject("grandchild", r.child);
    grandchild->transform().setLocalPosition({0.3f, -2, 0});
    grandchild->transform().setLocalRotation(-17);
    Object* other = r.world.createObject("other");
    other->transform().setLocalPosition({-3, 4, 0});
    other->transform().setLocalRotation(33.3f);
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    // Each step works on what the earlier ones left. The grandchild's chain is first parent,
    // child, grandchild; then the other object takes the parent's place; then the child is a root;
    // at last the grandchild hangs directly under the old parent, which is why turning that one
    // again matters.
    const Step steps[] = {
        {"the top moves", [&] { r.parent->transform().translate({1.5f, -0.25f}); }},
        {"the top turns", [&] { r.parent->transform().rotate(12.5f); }},
        {"the top scales", [&] { r.parent->transform().setLocalScale({-1.25f, 0.75f}); }},
        {"the middle turns", [&] { r.child->transform().rotate(-95); }},
        {"the middle is placed in the world", [&] { r.child->transform().setPosition(Vec2{7, -3}); }},
        {"the middle is turned in the world", [&] { r.child->transform().setRotation(200); }},
        {"the bottom turns", [&] { grandchild->transform().rotate(1); }},
        {"the middle moves to another parent", [&] { r.child->setParent(other, true); }},
        {"the new parent turns", [&] { other->transform().rotate(-70); }},
        {"the middle moves to the top", [&] { r.child->setParent(nullptr, false); }},
        {"the bottom moves to the old top", [&] { grandchild->setParent(r.parent, false); }},
        {"the old top turns again", [&] { r.parent->transform().rotate(3); }},
    };
    for (const Step& step : steps) {
        step.change();
        // A fresh chain with the same local values, read for the first time.
        World fresh;
        Object* copy = nullptr;
        std::vector<const Object*> chain;
        std::vector<const Object*> copies;
        // The walk goes upwards, so each object is put in front; the copies below need every
        // parent made before its child.
        for (const Object* o = grandchild; o; o = o->parent()) chain.insert(chain.begin(), o);
        for (const Object* o : chain) {
            // The copy made last is the parent of the next one, and the null at the start makes
            // the first a root.
            copy = fresh.createObject(o->name, copy);
            copy->transform().setLocalPosition(o->transform().localPosition());
            copy->transform().setLocalRotation(o->transform().localRotation());
            copy->transform().setLocalScale(o->transform().localScale());
            copies.push_back(copy);
        }
        // Every transform of the chain, the top one too (a root that kept values as a child).
        for (size_t i = 0; i < chain.size(); ++i) {
            const Transform& kept = chain[i]->transform();
            const Transform& first = copies[i]->transform();
            const std::string what = std::string(step.what) + ", " + chain[i]->name;
            // These reads also fill the kept values again, which gives the next step's change
            // something to make stale.
            EXPECT_EQ(kept.position(), first.position()) << what;
            EXPECT_EQ(kept.rotation(), first.rotation()) << what;
            EXPECT_EQ(kept.lossyScale(), first.lossyScale()) << what;
            EXPECT_EQ(kept.up(), first.up()) << what;
            EXPECT_EQ(kept.right(), first.right()) << what;
            EXPECT_EQ(kept.transformPoint({0.5f, -1}), first.transformPoint({0.5f, -1})) << what;
            float c = 0, sn = 0;
            kept.rotationCosSin(c, sn);
            EXPECT_EQ(c, std::cos(first.rotation() * kDeg2Rad)) << what;
            EXPECT_EQ(sn, std::sin(first.rotation() * kDeg2Rad)) << what;
        }
    }
}

}  // namespace
}  // namespace engine
