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
    scenario::GameRun paused;
    paused.options.level = 1;
    paused.script("0 down gas\n3 click btPause\n4 key Down\n4.2 key Right\n4.4 key Right\n4.6 key Return\n").seconds(6);
    auto p = paused.go();
    ASSERT_EQ(p.exitCode, 0);
    EXPECT_EQ(p.report["scene"], "Start") << "pause, SKIP, LEVELS: " << p.report.dump();

    // On the finish panel: FREE, left of NEXT, opens the free-coins popup; there WATCH comes first
    // and pays the video's 1000 coins, while the back key closes the popup unpaid.
    auto finish = [](const char* onThePopup) {
        scenario::GameRun run;
        run.options.levelFile = scenario::testLevel("CheckpointRun.json");
        run.pref(scenario::kNoSkinOffers)
            .script(std::string("0 down gas\n10 up gas\n10 key Down\n10.2 key Left\n10.4 key Return\n10.6 key ") +
                    onThePopup + "\n")
            .seconds(18);
        return run.go();
    };
    auto watched = finish("Return"), closed = finish("Escape");
    ASSERT_EQ(watched.exitCode, 0);
    ASSERT_EQ(closed.exitCode, 0);
    ASSERT_TRUE(closed.report["finished"].get<bool>()) << closed.report.dump();
    EXPECT_EQ(closed.report["panel"], "PanelFinished") << closed.report.dump();
    EXPECT_EQ(watched.report["coins"].get<int>(), closed.report["coins"].get<int>() + 1000) << watched.report.dump();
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

// The level list turns its pages by keys as by mouse: the arrows walk from CONTINUE up to the
// levels and on to the page arrow, the confirm key turns it, and the pages run on to the places
// of the levels still to come (four worlds of ten).
TEST(Keys, TheLevelListTurnsItsPagesByKeysAndByMouse) {
    engine::log::setQuiet(true);
    struct Case { const char* what; const char* script; const char* page; };
    const Case cases[] = {
        {"keys: to the next-page arrow, turned once",
         "5 key Up\n5.2 key Right\n5.4 key Right\n5.6 key Right\n5.8 key Return\n", "2/4"},
        {"keys: turned to the last page", "5 key Up\n5.2 key Right\n5.4 key Right\n5.6 key Right\n5.8 key Return\n"
         "6.4 key Return\n7 key Return\n", "4/4"},
        // The arrow goes dim at the end; the focus turns to the arrow back, not to CONTINUE.
        {"keys: one confirm past the last page turns back, it plays nothing",
         "5 key Up\n5.2 key Right\n5.4 key Right\n5.6 key Right\n5.8 key Return\n6.4 key Return\n7 key Return\n"
         "7.6 key Return\n", "3/4"},
        {"mouse: on to the end and one back", "5 click btNextPage\n5.6 click btNextPage\n6.2 click btNextPage\n"
         "6.8 click btPrevPage\n", "3/4"},
    };
    for (const Case& c : cases) {
        scenario::GameRun run;
        run.pref("firstTimePlay=int:1").pref("session=int:3").pref("levelUnlock=int:8");
        run.script(std::string("4.5 click btStart\n") + c.script).seconds(9);
        auto r = run.go();
        ASSERT_EQ(r.exitCode, 0) << c.what;
        EXPECT_EQ(r.report["scene"], "Start") << c.what << ": " << r.report.dump();
        EXPECT_EQ(r.report["menu"]["levelPage"], c.page) << c.what << ": " << r.report.dump();
    }
    engine::log::setQuiet(false);
}

}  // namespace
