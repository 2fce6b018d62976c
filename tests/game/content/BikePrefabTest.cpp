// The 18 bike templates share one physical set-up and differ only in look; each is wired the way
// the bike expects. (That the set-up is the tuned one is the bike tests' check: the generator
// reads it from their fixture.)
#include <gtest/gtest.h>

#include <set>

#include "../bike/BikePrefab.h"
#include "ContentFiles.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/physics/Joints.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/ShapeColliders.h"
#include "game/bike/HeadOfBike.h"
#include "game/bike/newBikeController.h"

namespace game::test {
namespace {

constexpr int kSkins = 18;

// Component types whose fields make up the physical set-up and the wiring of a bike.
const std::set<std::string> kPhysical = {"RigidBody", "BoxCollider", "CircleCollider", "PolygonCollider",
                                         "CapsuleCollider", "HingeJoint", "WheelJoint", "Shell", "HeadOfBike",
                                         "newBikeController", "Animator", "SkeletonAnimation", "FxEmitter"};
// Fields that name this skin's own debris prefabs.
const std::set<std::string> kPerSkin = {"bodyAfDie", "bikeAfDie", "wheelAfDie", "wheelAfDie1", "afDie", "afDie1"};

std::string bikePath(int i) { return "Bike/Bike" + std::to_string(i); }

// Everything about an object tree that is not drawing, as JSON.
nlohmann::json signature(const engine::Object& o) {
    nlohmann::json sig = nlohmann::json::object();
    nlohmann::json comps = nlohmann::json::array();
    for (const auto& c : o.components()) {
        const engine::TypeInfo* type = c->typeInfo();
        if (!type || !kPhysical.count(type->name)) continue;
        nlohmann::json fields = {{"type", type->name}};
        for (const auto& f : type->fields)
            if (!kPerSkin.count(f.name) && f.get) fields[f.name] = f.get(*c);
        comps.push_back(fields);
    }
    nlohmann::json kids = nlohmann::json::array();
    for (const engine::Object* child : o.children()) {
        nlohmann::json k = signature(*child);
        if (!k.empty()) kids.push_back(k);
    }
    if (comps.empty() && kids.empty() && o.tag.empty()) return nlohmann::json::object();
    const engine::Vec3 p = o.transform().localPosition();
    sig = {{"name", o.name}, {"tag", o.tag}, {"layer", o.layer()}, {"position", {p.x, p.y}},
           {"components", comps}, {"children", kids}};
    return sig;
}

class BikeTemplates : public ::testing::Test {
protected:
    void SetUp() override { engine::AudioModule::useSilent(); }
    engine::World world;
    engine::Object* load(int i) { return world.content().instantiate(bikePath(i), engine::Vec3{0, 0, 0}, 0.0f, nullptr); }
};

TEST_F(BikeTemplates, AllSkinsShareOnePhysicalSetUp) {
    engine::Object* first = load(0);
    ASSERT_TRUE(first);
    const nlohmann::json reference = signature(*first);
    for (int i = 1; i < kSkins; ++i) {
        engine::Object* bike = load(i);
        ASSERT_TRUE(bike) << bikePath(i);
        EXPECT_EQ(signature(*bike), reference) << bikePath(i) << " differs from " << bikePath(0);
    }
}

TEST_F(BikeTemplates, EachSkinIsWiredToItsOwnPiecesAndSharedEffects) {
    std::set<std::string> debrisSeen;
    for (int i = 0; i < kSkins; ++i) {
        engine::Object* bike = load(i);
        ASSERT_TRUE(bike) << bikePath(i);
        auto* c = bike->getComponent<newBikeController>();
        ASSERT_TRUE(c);
        for (const engine::PrefabRef* p : {&c->bodyAfDie, &c->bikeAfDie, &c->wheelAfDie, &c->wheelAfDie1, &c->afDie,
                                       &c->afDie1}) {
            EXPECT_TRUE(engine::Content::exists(p->path())) << bikePath(i) << ": " << p->path();
            EXPECT_TRUE(debrisSeen.insert(p->path()).second) << p->path() << " is shared by two skins";
        }
        for (const engine::PrefabRef* p : {&c->Seed, &c->Boom}) EXPECT_TRUE(engine::Content::exists(p->path())) << p->path();
        ASSERT_TRUE(c->smokeDf && c->smokeAf && c->PointSeed && c->riderSkeleton) << bikePath(i);
        EXPECT_TRUE(c->smokeDf->activeSelf()) << "idle smoke shows until the first gas press";
        EXPECT_FALSE(c->smokeAf->activeSelf());
        // Exactly one shell, one top trigger and one head, all triggers.
        int shells = 0, tops = 0, heads = 0;
        for (const engine::Object* child : bike->children()) {
            shells += child->compareTag("shell");
            tops += child->compareTag("shellTop");
            heads += child->getComponent<HeadOfBike>() != nullptr;
        }
        EXPECT_EQ(shells, 1) << bikePath(i);
        EXPECT_EQ(tops, 1) << bikePath(i);
        EXPECT_EQ(heads, 1) << bikePath(i);
    }
}

// Placed as a level places it (a child of the level controller's object, itself a child of the
// level's root), the bike settles on flat ground and stays there.
TEST_F(BikeTemplates, BikeInALevelSettlesOnFlatGround) {
    engine::Object* ground = world.createObject("Ground");
    ground->setLayer(8);
    ground->transform().setPosition(engine::Vec2{0, -0.5f});
    ground->addComponent<engine::BoxCollider>()->setSize({200, 1});
    engine::Object* levelRoot = world.createObject("A99 Test");
    engine::Object* controllerObject = world.createObject("LevelController", levelRoot);
    engine::Object* bike = world.content().instantiate(bikePath(0), engine::Vec3{0, 0.95f, 0}, 0.0f, nullptr);
    ASSERT_TRUE(bike);
    bike->setParent(controllerObject, true);
    float low = 1e9f, high = -1e9f;
    for (int frame = 0; frame < 240; ++frame) {
        world.frame(1.0f / 60.0f);
        if (frame < 60) continue;  // landing
        const float y = bike->transform().position().y;
        low = std::min(low, y);
        high = std::max(high, y);
    }
    EXPECT_LT(high - low, 0.02f) << "the bike bobs between " << low << " and " << high;
    const BikeSetup s;
    EXPECT_NEAR(low, s.wheelRadius - s.frontAnchor.y, 0.08f) << "wheels resting on the ground";
}

}  // namespace
}  // namespace game::test
