// A player on keys or a pad leaves every panel with the confirm key (Enter, Space, pad A), as a
// touch player does with the panel's main button.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {

struct PanelCase {
    const char* what;
    const char* levelFile;  // empty: level 1 of the shipped order
    const char* script;
    double seconds;
    const char* levelName;  // after the confirm
    int countRevive;
};

TEST(Keys, ConfirmPressesTheMainButtonOfEachPanel) {
    engine::log::setQuiet(true);
    const PanelCase cases[] = {
        {"pause: resume", "", "0 down gas\n3 click btPause\n4 click confirm\n", 6, "A01", 0},
        {"revive: free revive", "DieWall.json", "0 down gas\n8 up gas\n8 click confirm\n", 10, "T02", 1},
        {"finish: next level", "", "0 down gas\n36 up gas\n36 click confirm\n", 38, "A02", 0},
    };
    for (const PanelCase& c : cases) {
        scenario::GameRun run;
        if (std::string(c.levelFile).empty()) run.options.level = 1;
        else run.options.levelFile = scenario::testLevel(c.levelFile);
        run.pref(scenario::kNoSkinOffers).script(c.script).seconds(c.seconds);
        auto r = run.go();
        ASSERT_EQ(r.exitCode, 0) << c.what;
        EXPECT_EQ(r.report["panel"], nullptr) << c.what << ": " << r.report.dump();
        EXPECT_EQ(r.report["levelName"], c.levelName) << c.what;
        EXPECT_EQ(r.report["countRevive"], c.countRevive) << c.what;
    }
    engine::log::setQuiet(false);
}

// The arrow keys walk a panel's other buttons: a pad alone can leave a level for the menu or
// reach the finish panel's offers. The first arrow shows the highlight on the confirm button.
TEST(Keys, ArrowsReachEveryButtonOfAPanel) {
    engine::log::setQuiet(true);
    struct WalkCase { const char* what; const char* script; double seconds; const char* scene; int coins; };
    // The finish pays 1000 coins for level 1; the free-coins video another 1000.
    const WalkCase cases[] = {
        {"pause: to the levels", "0 down gas\n3 click btPause\n4 key Down\n4.2 key Right\n4.4 key Right\n4.6 key Return\n",
         6, "Start", 0},
        {"finish: the free coins' video", "0 down gas\n30 up gas\n30 key Down\n30.2 key Left\n30.4 key Return\n"
         "30.6 key Return\n", 38, "Gameplay", 2000},
        {"finish: the free coins' popup closed", "0 down gas\n30 up gas\n30 key Down\n30.2 key Left\n30.4 key Return\n"
         "30.6 key Escape\n30.8 key Return\n", 38, "Gameplay", 1000},
    };
    for (const WalkCase& c : cases) {
        scenario::GameRun run;
        run.options.level = 1;
        run.pref(scenario::kNoSkinOffers).script(c.script).seconds(c.seconds);
        auto r = run.go();
        ASSERT_EQ(r.exitCode, 0) << c.what;
        EXPECT_EQ(r.report["scene"], c.scene) << c.what << ": " << r.report.dump();
        EXPECT_EQ(r.report["coins"], c.coins) << c.what << ": " << r.report.dump();
    }
    engine::log::setQuiet(false);
}

// The pause key pauses; the time scale is back at 1 after the confirm: the clock runs on.
TEST(Keys, PauseKeyThenConfirmLetsTheClockRunOn) {
    engine::log::setQuiet(true);
    scenario::GameRun paused;
    paused.options.level = 1;
    paused.script("0 down gas\n3 click pause\n").seconds(6);
    auto p = paused.go();
    ASSERT_EQ(p.report["panel"], "PanelPause") << p.report.dump();

    scenario::GameRun resumed;
    resumed.options.level = 1;
    resumed.script("0 down gas\n3 click pause\n4 click confirm\n").seconds(6);
    auto r = resumed.go();
    EXPECT_EQ(r.report["panel"], nullptr) << r.report.dump();
    EXPECT_GT(r.report["clock"].get<std::string>(), p.report["clock"].get<std::string>()) << r.report.dump();
    engine::log::setQuiet(false);
}

// The pause key toggles: a second press closes the pause panel and the ride goes on.
TEST(Keys, ThePauseKeyOpensAndClosesThePausePanel) {
    engine::log::setQuiet(true);
    scenario::GameRun run;
    run.options.level = 1;
    run.script("0 down gas\n3 click pause\n4 click pause\n").seconds(6);
    auto r = run.go();
    EXPECT_EQ(r.report["panel"], nullptr) << r.report.dump();
    EXPECT_GT(r.report["clock"].get<std::string>(), "00:04:00") << "the clock stood still after the second press";
    engine::log::setQuiet(false);
}

// The pause key does nothing over the crash panel; a revive then rides on at normal speed.
TEST(Keys, PauseOverTheCrashPanelThenReviveRidesOn) {
    engine::log::setQuiet(true);
    scenario::GameRun run;
    run.options.levelFile = scenario::testLevel("DieWall.json");
    run.script("0 down gas\n8 up gas\n8 click pause\n8.5 click confirm\n9 down gas\n").seconds(10.5);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["panel"], nullptr) << r.report.dump();
    EXPECT_EQ(r.report["countRevive"], 1) << r.report.dump();
    EXPECT_FALSE(r.report["bike"]["isDie"].get<bool>()) << r.report.dump();
    EXPECT_GT(r.report["bike"]["vx"].get<double>(), 3) << "the revived bike rides";
    EXPECT_NE(r.report["clock"], "00:00:00") << r.report.dump();
    engine::log::setQuiet(false);
}

}  // namespace
