// Whole headless rides through the shipped levels and the test levels.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {



// A file that cannot be opened gives an empty string rather than an error, so a search in the
// result simply finds nothing and the test that reads the log fails on its expectation.
std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

class Ride : public ::testing::Test {
protected:
    // The switch belongs to the logger, not to one run, so TearDown turns it off again for
    // whichever tests follow in the same process.
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }
};

// Gas goes down at time 0 and is not released. Level 1 means the first entry of the order, which
// is how the run comes to be named A01.
TEST_F(Ride, GasAloneCarriesTheBikeFortyMetresIntoLevelOne) {
    scenario::GameRun run;
    run.pref("map_load_oder=str:A01_A02_A03").script("0 down gas\n").seconds(10);
    run.options.level = 1;
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["levelName"], "A01");
    // Must hold before the fields are read: get<double>() on a null value throws.
    ASSERT_TRUE(r.report["bike"].is_object());
    EXPECT_GE(r.report["bike"]["x"].get<double>(), 3.0 + 40.0);  // the spawn marker is at x = 3
    EXPECT_FALSE(r.report["bike"]["isDie"].get<bool>());
}

// The bad order must not fail the run: the exit code stays 0 and the level falls back to A00.
TEST_F(Ride, AnUnsafeLevelOrderPlaysTheFallbackLevelAndSaysWhy) {
    scenario::GameRun run;
    run.pref("map_load_oder=str:../../etc_passwd").seconds(1);
    run.options.level = 1;
    auto r = run.go();
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["levelName"], "A00");
    // Read while run is still alive, because its destructor deletes the data folder with the log
    // in it.
    EXPECT_NE(readFile(run.dataDir() + "/motoflip.log").find("expected three letters or digits"), std::string::npos);
}

// The first two levels are finished by holding gas alone; the finish pays the coin table and
// unlocks the next level.
TEST_F(Ride, TheIntroductoryLevelsFinishOnGasAlone) {
    // Each level takes the first place in the order, so level 1 is the one ridden and an unlock of
    // 2 means the next. A new GameRun per level starts from an empty data folder, so no coins
    // carry over.
    for (std::string level : {"A00", "A01"}) {
        scenario::GameRun run;
        run.pref("map_load_oder=str:" + level + "_A02_A03").pref(scenario::kNoSkinOffers).script("0 down gas\n").seconds(60);
        run.options.level = 1;
        auto r = run.go();
        ASSERT_EQ(r.exitCode, 0) << level;
        EXPECT_EQ(r.report["levelName"], level);
        EXPECT_TRUE(r.report["finished"].get<bool>()) << level << ": " << r.report.dump();
        EXPECT_EQ(r.report["deaths"], 0) << level;
        EXPECT_EQ(r.report["levelUnlock"], 2) << level;
        int stars = r.report["stars"];
        // Indexed by the number of stars: 0 stars pay 500, 2 stars pay 1000. The two asserts on
        // stars keep the index inside the four entries.
        const int coinTable[] = {500, 700, 1000, 1500};  // the built-in table
        ASSERT_GE(stars, 0);
        ASSERT_LE(stars, 3);
        EXPECT_EQ(r.report["coins"], coinTable[stars]) << level;
    }
}

// The input comes from a script file beside the level; the two belong together, since the flip
// depends on when the keys change on that ground.
TEST_F(Ride, ABackflipOffTheKickerCountsOneFlip) {
    scenario::GameRun run;
    run.options.levelFile = scenario::testLevel("Kicker.json");
    run.options.scriptFile = scenario::testLevel("Kicker.script");
    run.seconds(12);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["flips"], 1) << r.report.dump();
    EXPECT_FALSE(r.report["bike"]["isDie"].get<bool>()) << r.report.dump();
}

TEST_F(Ride, RidingIntoADieWallKillsOnceAndNamesTheCause) {
    scenario::GameRun run;
    run.options.levelFile = scenario::testLevel("DieWall.json");
    run.script("0 down gas\n").seconds(10);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    // Gas stays down for the whole ride, so a count of exactly 1 also shows that the crashed bike
    // does not die again.
    EXPECT_EQ(r.report["deaths"], 1) << r.report.dump();
    EXPECT_FALSE(r.report["deathCause"].get<std::string>().empty());
    EXPECT_EQ(r.report["panel"], "PanelRevive");
}

// The same seed, content and script give the same run, to the last bit of every figure.
TEST_F(Ride, ARecordedRunIsDeterministic) {
    std::string first, second;
    // Two complete runs with separate data folders, each writing its report through the pointer
    // into first or second.
    for (std::string* out : {&first, &second}) {
        scenario::GameRun run;
        run.options.levelFile = scenario::testLevel("Kicker.json");
        run.options.scriptFile = scenario::testLevel("Kicker.script");
        run.options.seed = 42;
        run.seconds(8);
        auto r = run.go();
        // This figure is taken out before the comparison; all that remains in the text must match.
        r.report.erase("seconds");
        *out = r.report.dump();
    }
    EXPECT_EQ(first, second);
}

// --stats adds where the frames' time went and what was drawn; the run itself is the same.
TEST_F(Ride, StatsAddToTheReportAndChangeNothingElse) {
    // The flag is the only input that differs between the two rides, so any other difference in
    // the reports comes from measuring.
    auto ride = [](bool stats) {
        scenario::GameRun run;
        run.pref("map_load_oder=str:A01_A02_A03").script("0 down gas\n").seconds(8);
        run.options.level = 1;
        run.options.stats = stats;
        return run.go().report;
    };
    nlohmann::ordered_json plain = ride(false), measured = ride(true);
    ASSERT_TRUE(measured.contains("stats")) << measured.dump();
    const auto& s = measured["stats"];
    EXPECT_EQ(s["frames"], measured["frames"]);
    for (const char* part : {"frameMs", "logicMs", "physicsMs", "drawMs"}) {
        ASSERT_TRUE(s[part].contains("p50")) << part;
        EXPECT_GE(s[part]["max"].get<double>(), s[part]["p50"].get<double>()) << part;
    }
    EXPECT_GT(s["drawCalls"]["p50"].get<double>(), 0);
    EXPECT_GT(s["vertices"]["p50"].get<double>(), s["drawCalls"]["p50"].get<double>());
    EXPECT_GT(s["objects"]["max"].get<int>(), 100);
    EXPECT_GE(s["components"]["max"].get<int>(), s["objects"]["max"].get<int>());
    // With this key gone the reports must be equal as ordered JSON, which compares the order of
    // the keys as well as their values.
    measured.erase("stats");
    EXPECT_EQ(measured, plain);
}

}  // namespace
