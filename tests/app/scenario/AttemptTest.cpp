// A whole attempt: through a checkpoint, into a die wall, a free revive at the checkpoint with
// the clock carried on.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {



TEST(Attempt, AFreeReviveRespawnsAtTheCheckpointWithTheClockCarriedOn) {
    engine::log::setQuiet(true);
    // The checkpoint stands at x = 40 (its root at the respawn height), the die wall at x = 60.
    scenario::GameRun died;
    died.options.levelFile = scenario::testLevel("CheckpointDeath.json");
    died.pref("free_respawns=int:1").script("0 down gas\n").seconds(12);
    auto d = died.go();
    ASSERT_EQ(d.exitCode, 0);
    ASSERT_EQ(d.report["deaths"], 1) << d.report.dump();
    ASSERT_EQ(d.report["panel"], "PanelRevive") << d.report.dump();
    std::string clockAtDeath = d.report["clock"];
    EXPECT_NE(clockAtDeath, "00:00:00");

    scenario::GameRun revived;
    revived.options.levelFile = scenario::testLevel("CheckpointDeath.json");
    revived.pref("free_respawns=int:1").script("0 down gas\n12 up gas\n12 click btRevive\n").seconds(14);
    auto r = revived.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["panel"], nullptr) << r.report.dump();
    ASSERT_TRUE(r.report["bike"].is_object()) << r.report.dump();
    EXPECT_FALSE(r.report["bike"]["isDie"].get<bool>());
    EXPECT_NEAR(r.report["bike"]["x"].get<double>(), 40.0, 1.5) << r.report.dump();
    EXPECT_EQ(r.report["countRevive"], 1);
    // The clock shows the carried time and waits for the next press.
    EXPECT_EQ(r.report["clock"], clockAtDeath) << r.report.dump();
    engine::log::setQuiet(false);
}

// A bike revived at a checkpoint stands on the ground, not in it: gas takes it on.
TEST(Attempt, ABikeRevivedAtTheCheckpointRidesOnUnderGas) {
    engine::log::setQuiet(true);
    scenario::GameRun run;
    run.options.levelFile = scenario::testLevel("CheckpointDeath.json");
    run.pref("free_respawns=int:1").script("0 down gas\n12 up gas\n12 click btRevive\n13 down gas\n").seconds(14.5);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.report["bike"].is_object()) << r.report.dump();
    EXPECT_EQ(r.report["countRevive"], 1) << r.report.dump();
    EXPECT_GT(r.report["bike"]["x"].get<double>(), 40.0 + 4.0) << r.report.dump();
    EXPECT_FALSE(r.report["bike"]["isDie"].get<bool>()) << r.report.dump();
    engine::log::setQuiet(false);
}

}  // namespace
