// Every shipped level has a jump that a backflip lands on: riding on gas, the rider holds the
// back lean from take-off over the level's flip kicker until a turn is nearly done.
#include <gtest/gtest.h>

#include <cmath>

#include "ContentFiles.h"
#include "game/bike/BikeRunStats.h"
#include "game/bike/newBikeController.h"
#include "game/session/GameController.h"

namespace game::test {
namespace {

TEST(ShippedLevels, EachHasAKickerABackflipLandsOn) {
    engine::log::setQuiet(true);
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(testing::Message() << "level " << level);
        GameRun run("A01_A02_A03_A04_A05", level);
        ASSERT_TRUE(run.untilRide());
        const engine::Object* kicker = nullptr;
        for (engine::Object* root : run.world().roots())
            if (!kicker) kicker = root->findDeep("FlipKicker");
        ASSERT_TRUE(kicker) << "no flip kicker";
        const float kickerX = kicker->transform().position().x;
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
