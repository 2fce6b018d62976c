// Every shipped level has what a level needs (its name on the root, the level controller on a
// direct child, spawn, camera, ground on layer 8, a finish), sensible star limits, and the
// introductory levels that ask for no brake can be ridden to the finish (every level's own
// proof ride is tests/levels/<name>.script).
#include <gtest/gtest.h>

#include <cmath>

#include "ContentFiles.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/render/FollowCamera.h"
#include "game/bike/newBikeController.h"
#include "game/session/CheckPoint.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"

namespace game::test {
namespace {

constexpr int kGround = 8;

void collect(engine::Object& o, std::vector<engine::Object*>& out) {
    out.push_back(&o);
    for (engine::Object* c : o.children()) collect(*c, out);
}

struct LevelFacts {
    engine::Object* root = nullptr;
    std::vector<LevelController*> controllers;  // anywhere in the level
    std::vector<engine::Object*> finishes, checkpoints, groundChains;
};

LevelFacts factsOf(engine::Object* root) {
    LevelFacts f;
    f.root = root;
    std::vector<engine::Object*> all;
    collect(*root, all);
    for (engine::Object* o : all) {
        if (auto* lc = o->getComponent<LevelController>()) f.controllers.push_back(lc);
        if (o->compareTag("finished")) f.finishes.push_back(o);
        if (o->compareTag("checkPoint")) f.checkpoints.push_back(o);
        if (o->layer() == kGround && o->getComponent<engine::EdgeCollider>()) f.groundChains.push_back(o);
    }
    return f;
}

// Ground under a point, straight down within `depth` (solid colliders only).
bool groundBelow(engine::Vec2 at, float depth) {
    return static_cast<bool>(engine::Physics::raycast(at, {0, -1}, depth, 1u << kGround));
}

class ShippedLevel : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { engine::AudioModule::useSilent(); }
    engine::World world;
};

TEST_P(ShippedLevel, HasEverythingALevelNeeds) {
    const std::string path = GetParam();
    const std::string name = path.substr(path.find('/') + 1);
    engine::Object* root = world.content().instantiate(path, std::nullopt, std::nullopt, nullptr);
    ASSERT_TRUE(root) << path;
    const LevelFacts f = factsOf(root);

    EXPECT_EQ(root->name.rfind(name + " ", 0), 0u) << "root '" << root->name << "' must start with the level name";
    ASSERT_EQ(f.controllers.size(), 1u) << path;
    const LevelController& lc = *f.controllers[0];
    EXPECT_EQ(lc.object().transform().parent(), &root->transform()) << "LevelController sits on a direct child";
    ASSERT_TRUE(lc.vt) << path << ": no spawn marker (vt)";
    ASSERT_TRUE(lc.cammeraAuto) << path << ": no follow camera (cammeraAuto)";
    EXPECT_GT(lc.cammeraAuto->orthoSize(), 3.0f);
    EXPECT_GT(lc.timeStart1, lc.timeStart2);
    EXPECT_GT(lc.timeStart2, lc.timeStart3);
    EXPECT_GT(lc.timeStart3, 0.0f);

    ASSERT_FALSE(f.groundChains.empty()) << path << ": no EdgeCollider ground on layer 8";
    ASSERT_EQ(f.finishes.size(), 1u) << path << ": one trigger tagged \"finished\"";
    const auto* finish = f.finishes[0]->getComponent<engine::BoxCollider>();
    ASSERT_TRUE(finish && finish->isTrigger()) << path << ": the finish is a trigger";

    world.module<engine::PhysicsWorld>().flushPending();
    const engine::Vec2 spawn = lc.vt->transform().position().xy();
    EXPECT_TRUE(groundBelow(spawn, 1.5f)) << path << ": the spawn marker is not just above the ground";
    const engine::Vec2 line = f.finishes[0]->transform().position().xy();
    EXPECT_GT(line.x - spawn.x, 90.0f) << path << ": a ride of at least 90 m";
    EXPECT_TRUE(groundBelow(line + engine::Vec2{0, 2}, 3.0f)) << path << ": the finish line stands on the ground";
    for (engine::Object* cp : f.checkpoints) {
        EXPECT_TRUE(cp->getComponent<CheckPoint>()) << cp->name;
        EXPECT_EQ(cp->getComponent<CheckPoint>()->listI.size(), 3u) << cp->name << ": three lamps";
        const engine::Vec2 at = cp->transform().position().xy();
        EXPECT_TRUE(at.x > spawn.x && at.x < line.x) << cp->name << " lies between spawn and finish";
        EXPECT_TRUE(groundBelow(at + engine::Vec2{0, 1}, 2.5f)) << cp->name << ": a revive here lands on ground";
        // A revived bike is created at the checkpoint as a new one is at the spawn marker: it
        // stands as high above the ground, or the wheels start inside it and never roll.
        const engine::RaycastHit cpGround = engine::Physics::raycast(at, {0, -1}, 3.0f, 1u << kGround);
        const engine::RaycastHit spawnGround = engine::Physics::raycast(spawn, {0, -1}, 3.0f, 1u << kGround);
        if (cpGround && spawnGround)
            EXPECT_NEAR(cpGround.distance, spawnGround.distance, 0.1f) << cp->name << ": stands as high as the spawn marker";
        else
            ADD_FAILURE() << cp->name << ": no ground within 3 m below the checkpoint or the spawn marker";
    }
}

INSTANTIATE_TEST_SUITE_P(All, ShippedLevel, ::testing::ValuesIn(resourcesIn("Level")),
                         [](const auto& info) { return info.param.substr(info.param.find('/') + 1); });

TEST(ShippedLevels, TheFallbackAndTheIntroductoryLevelsExist) {
    for (const char* name : {"Level/A00", "Level/A01", "Level/A02", "Level/A03"})
        EXPECT_TRUE(engine::Content::exists(name)) << name;
}

// From the fifth level of the play order on, a death does not send the rider back to the start.
TEST(ShippedLevels, FromTheFifthLevelOnEachHasCheckpoints) {
    engine::AudioModule::useSilent();
    const std::vector<std::string> order = shippedOrder();
    for (size_t i = 4; i < order.size(); ++i) {
        engine::World world;
        const std::string name = "Level/" + order[i];
        engine::Object* root = world.content().instantiate(name, std::nullopt, std::nullopt, nullptr);
        ASSERT_TRUE(root) << name;
        EXPECT_FALSE(factsOf(root).checkpoints.empty()) << name;
    }
}

// ---- rides

// Holds the controls through the interface, as a player would: gas all the way, with an
// optional touch of lean to keep the bike upright (and brake when it is too fast downhill).
class Rider {
public:
    Rider(GameRun& run, bool steer) : run_(run), steer_(steer) {}

    // Rides until the finish or the time runs out; false if it never finished.
    bool ride(float seconds) {
        if (!run_.untilRide() || !run_.ui().pressByName("btGas")) return false;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            if (steer_) steer();
            run_.frames(1);
            GameController* game = GameController::instance.get();
            if (game && game->isFinished) return alive();
            if (!alive()) return false;
        }
        return false;
    }
    bool alive() const {
        newBikeController* bike = newBikeController::instance.get();
        return bike && !bike->isDie;
    }
    float clock() const {
        SeamlessData* data = SeamlessData::instance.get();
        return data ? data->time : -1;
    }

private:
    void hold(const char* button, bool on, bool& held) {
        if (on == held) return;
        held = on;
        if (on) run_.ui().pressByName(button);
        else run_.ui().releaseByName(button);
    }
    void steer() {
        newBikeController* bike = newBikeController::instance.get();
        if (!bike) return;
        float a = std::fmod(bike->bodyAngle(), 360.0f);
        if (a > 180) a -= 360;
        if (a < -180) a += 360;
        hold("btLeanForward", a > 20, forward_);
        hold("btLeanBack", a < -20, back_);
    }
    GameRun& run_;
    bool steer_;
    bool forward_ = false, back_ = false;
};

struct Ride {
    const char* level;
    bool steer;  // false: gas alone
};

void PrintTo(const Ride& r, std::ostream* os) { *os << r.level << (r.steer ? " with lean" : " with gas alone"); }

class Rideable : public ::testing::TestWithParam<Ride> {};

TEST_P(Rideable, ReachesTheFinishAlive) {
    const Ride r = GetParam();
    GameRun run(std::string(r.level) + "_A00", 1);  // the order holds two names, level 1 plays the first
    Rider rider(run, r.steer);
    ASSERT_TRUE(rider.ride(90)) << r.level << (r.steer ? " with a little lean" : " with gas alone")
                                << ": no finish (alive " << rider.alive() << ")";
    // The limits fit a real ride: a plain ride earns a star or two, three take a better one.
    LevelController* level = LevelController::instance.get();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->nameLV, r.level);
    const float t = rider.clock();
    EXPECT_LT(t, level->timeStart2) << r.level << ": a plain ride of " << t << " s should earn two stars";
    EXPECT_GT(t, level->timeStart3 * 0.6f) << r.level << ": three stars (" << level->timeStart3 << " s) are too easy";
}

INSTANTIATE_TEST_SUITE_P(Intro, Rideable,
                         ::testing::Values(Ride{"A00", false}, Ride{"A01", false}, Ride{"A03", true}),
                         [](const auto& info) {
                             return std::string(info.param.level) + (info.param.steer ? "_lean" : "_gasOnly");
                         });

}  // namespace
}  // namespace game::test
