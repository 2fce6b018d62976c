// Whole headless rides through the test levels of guns, explosives, movers, rotators and small
// pieces, on gas alone: what happens to the rider, and what each object did on the way.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/RigidBody.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "game/levelobjects/Explosion.h"
#include "game/levelobjects/OnTrap.h"
#include "game/levelobjects/RotationDW.h"
#include "game/levelobjects/SoundFly.h"
#include "game/session/GameController.h"
#include "tests/game/content/ContentFiles.h"

namespace game::test {
namespace {

// Rides whole test levels without a window, gas pressed once at the start, and judges the outcome
// by what the world looks like afterwards. Each test calls ride() first, because it builds the run
// that world(), find() and their wrappers read from. Facts that exist only during the ride, such
// as a wall still standing or a lowest speed, are gathered by the watch callback. The rider's fate
// comes from `finished` and from the bike run statistics, which all the tests share.
const std::string kLevels = MOTOFLIP_TEST_DIR "/game/levels/";

class TrapRide : public ::testing::Test {
protected:
    // ride() stops as soon as the death count is above zero, so a death left over from an earlier
    // test would end the next ride after one frame.
    void SetUp() override { resetBikeRunStats(); }

    // Rides the level on gas until it is finished, the rider dies or `seconds` pass; `watch`
    // runs after every frame.
    void ride(const std::string& level, float seconds, const std::function<void(engine::World&)>& watch = {}) {
        run_ = std::make_unique<GameRun>("_", 1, kLevels + level + ".json");
        ASSERT_TRUE(run_->untilRide()) << level;
        ASSERT_TRUE(run_->ui().pressByName("gas"));
        // The time limit is counted in frames at 60 per second: 12 seconds allow at most 720
        // frames.
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            run_->frames(1);
            // The callback runs before the end check, so it also sees the frame in which the rider
            // finishes or dies.
            if (watch) watch(world());
            GameController* game = GameController::instance.get();
            // The controller is looked up anew in each frame, and a frame without one counts as
            // not finished.
            finished = game && game->isFinished;
            if (finished || bikeRunStats().deaths > 0) break;
        }
    }
    engine::World& world() { return run_->world(); }
    engine::Object& find(const std::string& name) {
        engine::Object* o = nullptr;
        // Tries each root itself, then everything below it, and stops at the first match. After a
        // search without a match `o` is null again, since the last assignment was.
        for (engine::Object* root : world().roots())
            if ((o = root->name == name ? root : root->findDeep(name))) break;
        EXPECT_TRUE(o) << name;
        static engine::Object* none = world().createObject("none");
        return o ? *o : *none;
    }
    // A spent crate stays in the world and only changes its layer, so it can still be found by
    // name after its blast.
    bool spent(const std::string& crate) { return find(crate).layer() == explosion::kSpentLayer; }
    engine::RigidBody& body(const std::string& name) { return *find(name).getComponent<engine::RigidBody>(); }

    bool finished = false;
    // Owns the world, so object references taken from it last only as long as this run.
    std::unique_ptr<GameRun> run_;
};

TEST_F(TrapRide, TheCannonsOwnShotMeetsTheRider) {
    ride("Cannon", 12);
    EXPECT_FALSE(finished);
    EXPECT_EQ(bikeRunStats().deaths, 1);
    EXPECT_NE(bikeRunStats().deathCause.find("Cannonball"), std::string::npos) << bikeRunStats().deathCause;
}

TEST_F(TrapRide, TheTouchedCrateChainsThrowsItsFuseAndTheBlastClearsTheWay) {
    // Set once the wall has been seen active in some frame, so that finding it inactive at the end
    // means it went during the ride.
    bool wallStood = false;
    ride("CrateChain", 20, [&](engine::World&) { wallStood = wallStood || find("Wall").activeSelf(); });
    EXPECT_TRUE(wallStood);
    EXPECT_TRUE(finished) << bikeRunStats().deathCause;
    EXPECT_EQ(bikeRunStats().deaths, 0);
    for (const char* crate : {"Touch", "Near0", "Near1", "WallCrate0", "WallCrate1"}) EXPECT_TRUE(spent(crate)) << crate;
    EXPECT_FALSE(find("Wall").activeSelf());
    for (const char* loose : {"Shelf0", "Shelf1"}) {
        EXPECT_EQ(body(loose).bodyType(), engine::BodyType::Dynamic) << loose;
        // The body type alone would only show that the shelf piece was let go; the height shows
        // that it also fell.
        EXPECT_LT(find(loose).transform().position().y, 1.5f) << loose;
    }
}

TEST_F(TrapRide, SmallPiecesReactToTheRiderOnTheWay) {
    ride("Pieces", 20);
    EXPECT_TRUE(finished) << bikeRunStats().deathCause;
    EXPECT_TRUE(find("Shout").getComponent<SoundFly>()->touchEd);
    EXPECT_TRUE(find("Spikes").activeSelf());
    EXPECT_TRUE(find("Reveal").getComponent<OnTrap>()->isTouch);
    for (int i = 0; i < 3; ++i) {
        const std::string icicle = "Icicle" + std::to_string(i);
        EXPECT_EQ(body(icicle).bodyType(), engine::BodyType::Dynamic) << icicle;
        EXPECT_LT(find(icicle).transform().position().y, 2) << icicle;
    }
    EXPECT_TRUE(find("Flap").getComponent<RotationDW>()->isTouch);
    EXPECT_EQ(body("Boxes_box0_0").bodyType(), engine::BodyType::Dynamic);
    EXPECT_EQ(body("Boxes_box1_2").bodyType(), engine::BodyType::Dynamic);
}

TEST_F(TrapRide, GearsSawsAndShuttlesKeepMovingWhileTheRiderPasses) {
    // The limits start at opposite extremes, so the first frame replaces both of them.
    float shuttleLow = 1e9f, shuttleHigh = -1e9f;
    ride("Turning", 20, [&](engine::World&) {
        const float y = find("Shuttle").transform().position().y;
        shuttleLow = std::min(shuttleLow, y);
        shuttleHigh = std::max(shuttleHigh, y);
    });
    EXPECT_TRUE(finished) << bikeRunStats().deathCause;
    EXPECT_LT(find("Gear").transform().rotation(), -100);  // clockwise
    EXPECT_NE(find("SpinSaw").transform().rotation(), 0);
    // Heights are sampled once per frame and can miss the exact turning point, hence the tolerance
    // of 0.05.
    EXPECT_NEAR(shuttleLow, 5.5f, 0.05f);
    EXPECT_NEAR(shuttleHigh, 9.0f, 0.05f);
    EXPECT_EQ(body("Rocker").bodyType(), engine::BodyType::Dynamic);
}

TEST_F(TrapRide, RelaysStartWhatTheyHoldAsTheRiderPasses) {
    float slowest = 1e9f;
    ride("Relays", 25, [&](engine::World&) {
        // Frames in which the bike or its body does not exist are skipped and leave the minimum as
        // it is.
        if (auto* bike = newBikeController::instance.get(); bike && bike->moto)
            slowest = std::min(slowest, bike->moto->velocity().x);
    });
    EXPECT_TRUE(finished) << bikeRunStats().deathCause;
    EXPECT_LT(slowest, 0) << "the padded ball knocks the rider back";
    for (const char* muzzle : {"PushGun_muzzle0", "Volley_muzzle0", "Volley_muzzle1", "Volley_muzzle2", "SawCrate_tnt"})
        EXPECT_TRUE(spent(muzzle)) << muzzle;
    for (const char* released : {"SawCrate_saw", "Rock0", "Rock1", "Spiked"})
        EXPECT_EQ(body(released).bodyType(), engine::BodyType::Dynamic) << released;
    // Girder and Slide must be within a thousandth of their end positions, while for the cart it
    // only matters which side of x = 100 it ends on.
    const engine::Vec3 girder = find("Girder").transform().position();
    EXPECT_NEAR(girder.x, 88, 1e-3f);
    EXPECT_NEAR(girder.y, 6.5f, 1e-3f);
    EXPECT_NE(find("Bar").transform().rotation(), 0);
    EXPECT_LT(find("Cart").transform().position().x, 100);  // drove off its ledge to the left
    EXPECT_NEAR(find("Slide").transform().position().y, 5.2f, 1e-3f);
    EXPECT_NE(find("Spin").transform().rotation(), 0);
}

}  // namespace
}  // namespace game::test
