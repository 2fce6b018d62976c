// Every shipped level has a jump that a backflip lands on: revived on the ground 30 m before the
// level's flip kicker (the levels keep their hazards earlier on), riding on gas, the rider holds
// the back lean from take-off over the kicker until a turn is nearly done.
#include <gtest/gtest.h>

#include <cmath>

#include "ContentFiles.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "engine/physics/Physics.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"

namespace game::test {
namespace {

// The ground's height under x (solid ground only), or NaN.
float groundAt(float x) {
    const engine::RaycastHit hit = engine::Physics::raycast({x, 200.0f}, {0, -1}, 400.0f, 1u << 8);
    return hit ? hit.point.y : std::nanf("");
}

TEST(ShippedLevels, EachHasAKickerABackflipLandsOn) {
    engine::log::setQuiet(true);
    const std::vector<std::string> order = shippedOrder();
    ASSERT_FALSE(order.empty());
    for (int level = 1; level <= static_cast<int>(order.size()); ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level << " " << order[level - 1]);
        GameRun run(joinedOrder(), level);
        ASSERT_TRUE(run.untilRide());
        const engine::Object* kicker = nullptr;
        for (engine::Object* root : run.world().roots())
            if (!kicker) kicker = root->findDeep("FlipKicker");
        ASSERT_TRUE(kicker) << "no flip kicker";
        const float kickerX = kicker->transform().position().x;
        // A revive puts the bike where a checkpoint would, as high above the ground as the spawn.
        LevelController* lc = LevelController::instance.get();
        ASSERT_TRUE(lc && lc->vt);
        const engine::Vec2 spawn = lc->vt->transform().position().xy();
        const float lift = spawn.y - groundAt(spawn.x);
        const float from = kickerX - 30.0f;
        ASSERT_FALSE(std::isnan(groundAt(from))) << "no ground 30 m before the kicker";
        SeamlessData::instance->touchCheckPoint = true;
        SeamlessData::instance->vtCreatePlayer = {from, groundAt(from) + lift};
        run.world().loadSceneNow(1);
        ASSERT_TRUE(run.untilRide());
        ASSERT_TRUE(run.ui().pressByName("gas"));
        int airFrames = 0;
        bool leaning = false, leaned = false;
        float start = 0;
        for (int i = 0; i < 60 * 50 && newBikeController::instance; ++i) {
            run.frames(1);
            newBikeController* bike = newBikeController::instance.get();
            if (!bike || (GameController::instance && GameController::instance->isFinished)) break;
            airFrames = bike->isGround ? 0 : airFrames + 1;
            if (!leaned && airFrames == 6 && bike->object().transform().position().x > kickerX) {
                ASSERT_TRUE(run.ui().pressByName("ccw"));
                leaning = leaned = true;
                start = bike->bodyAngle();
            }
            if (leaning && (bike->bodyAngle() - start >= 320 || bike->isGround)) {
                run.ui().releaseByName("ccw");
                leaning = false;
            }
        }
        EXPECT_TRUE(leaned) << "never took off over the flip kicker";
        EXPECT_EQ(bikeRunStats().deaths, 0) << bikeRunStats().deathCause;
        EXPECT_EQ(bikeRunStats().flips, 1);
        EXPECT_TRUE(GameController::instance && GameController::instance->isFinished);
    }
    engine::log::setQuiet(false);
}

}  // namespace
}  // namespace game::test
