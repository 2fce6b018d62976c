// Whole headless rides through the level objects' test levels with their input scripts: what
// carries the bike carries it, what throws it throws it, what kills it says so.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {

// Each test rides a level in a headless run of its own and judges it by the report left when the
// run stops. A moment in mid-ride is seen by riding the same level again for fewer seconds, so
// tests that compare two reports rely on the same script giving the same ride each time. The
// helpers take numbers out of that report, and the engine's log is quiet while a test runs.
class ObjectRide : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }

    // The level's report after `seconds`, with its own script or with `script`.
    static nlohmann::ordered_json ride(const std::string& level, double seconds, const std::string& script = {}) {
        scenario::GameRun run;
        run.options.levelFile = scenario::testLevel(level + ".json");
        // An empty script stands for the level's own script file, so a table of cases can pass ""
        // for it.
        if (script.empty()) run.options.scriptFile = scenario::testLevel(level + ".script");
        else run.script(script);
        run.seconds(seconds);
        auto r = run.go();
        // An EXPECT, since ASSERT cannot be used in a function that returns a value: after a
        // failed run the report is still handed back and the caller's checks go on.
        EXPECT_EQ(r.exitCode, 0) << level;
        return r.report;
    }
    static double bike(const nlohmann::ordered_json& r, const char* field) { return r["bike"][field].get<double>(); }
    // The clock text "mm:ss:hh" in seconds.
    static double clock(const nlohmann::ordered_json& r) {
        const std::string c = r["clock"];
        // Reads two digits at fixed places: "00:04:50" gives 0 * 60 + 4 + 50 / 100.0 = 4.5. The
        // division by 100.0 keeps the hundredths, which an integer division would drop.
        return std::stoi(c.substr(0, 2)) * 60 + std::stoi(c.substr(3, 2)) + std::stoi(c.substr(6, 2)) / 100.0;
    }
};

// Every level can be ridden to its end as its script rides it, or ends as its hazard ends it.
TEST_F(ObjectRide, EachLevelEndsAsItsScriptRidesIt) {
    struct Case { const char* level; bool finishes; const char* deathCause; };
    const Case cases[] = {
        {"RisingPlank", true, ""},  {"Lift", true, ""},         {"SlidingWall", true, ""},
        {"CartRide", true, ""},     {"JumpPads", true, ""},     {"Ladder", true, ""},
        {"Presses", true, ""},      {"WreckingBall", true, ""}, {"SwingBlade", true, ""},
        {"WaterSaw", false, "saw in water: Saw"},               {"Wind", true, ""},
        {"ObjectYard", true, ""},
    };
    for (const Case& c : cases) {
        auto r = ride(c.level, 60);
        EXPECT_EQ(r["finished"].get<bool>(), c.finishes) << c.level << ": " << r.dump();
        EXPECT_EQ(r["deathCause"], c.deathCause) << c.level;
        // The first character of the cause decides: "" begins with the terminating zero, so no
        // death is expected, and a text means exactly one.
        EXPECT_EQ(r["deaths"], *c.deathCause ? 1 : 0) << c.level;
    }
}

TEST_F(ObjectRide, TheRisingPlankLiftsTheBikeThenThrowsItHighAndHoldsTheGasMeanwhile) {
    auto rising = ride("RisingPlank", 1.6);
    EXPECT_NEAR(bike(rising, "x"), 3, 0.01) << "carried straight up";
    EXPECT_GT(bike(rising, "y"), 3.5);
    EXPECT_EQ(rising["clock"], "00:00:00") << "the gas held from the start was refused";
    auto end = ride("RisingPlank", 40);
    // The sum is 11.3. maxY holds the highest point of the ride, so the throw still shows in a
    // report taken long after it.
    EXPECT_GT(bike(end, "maxY"), 0.35 + 4 + 0.95 + 6) << "thrown some 6 m above the raised plank";
    // Gas is taken 5.5 s in, after the bike has left the plank.
    EXPECT_TRUE(end["finished"].get<bool>());
}

TEST_F(ObjectRide, TheLiftCarriesTheBikeUpTheCliff) {
    auto r = ride("Lift", 40);
    EXPECT_TRUE(r["finished"].get<bool>());
    EXPECT_GT(bike(r, "y"), 5.4 + 0.8) << "it ended on the upper level";
}

TEST_F(ObjectRide, TheSlidingSlabCarriesTheBikeAtItsOwnSpeed) {
    auto early = ride("SlidingWall", 0.5);
    auto late = ride("SlidingWall", 3.2);
    // Subtracting two rides removes the starting place: 3.2 - 0.5 = 2.7 s at 8/3 m/s makes 7.2 m.
    EXPECT_NEAR(bike(late, "x") - bike(early, "x"), 8.0 / 3.0 * 2.7, 0.01) << "2.7 s at the slab's 8 m in 3 s";
    EXPECT_NEAR(bike(late, "vx"), 0, 0.05) << "standing on it";
}

TEST_F(ObjectRide, TheCartCarriesTheBrakingBikeThenLetsItGo) {
    auto landed = ride("CartRide", 3);
    auto riding = ride("CartRide", 5.5);
    EXPECT_GT(bike(riding, "x") - bike(landed, "x"), 10) << "carried while the rider holds the brake";
    // Height tells deck from ground: above 1.5 the bike is still on the cart, below 1.0 it has
    // left it.
    EXPECT_GT(bike(landed, "y"), 1.5) << "on the deck, not on the ground";
    auto released = ride("CartRide", 7.3);
    EXPECT_LT(bike(released, "y"), 1.0) << "let go, it rolled off onto the ground";
}

TEST_F(ObjectRide, TheJumpPadThrowsTheBikeOverTheSpikes) {
    auto r = ride("JumpPads", 40);
    EXPECT_GT(bike(r, "maxY"), 4);
    EXPECT_EQ(r["deaths"], 0);
}

TEST_F(ObjectRide, TheBreakingBridgeDropsTheBikeIntoTheDip) {
    auto r = ride("Ladder", 40);
    // minY keeps the lowest point, so the drop is seen even though the bike has climbed out and
    // finished by then.
    EXPECT_LT(bike(r, "minY"), 0) << "below the bridge's deck";
    EXPECT_TRUE(r["finished"].get<bool>());
}

TEST_F(ObjectRide, StoppingUnderAPressOrAtTheBladeKills) {
    struct Case { const char* level; const char* script; const char* cause; double atLeast, atMost; };
    // The bounds are in seconds of the game clock. The Presses script brakes at 2.9 and its lower
    // bound is 2.9 too, so a death before the brake fails the case.
    const Case cases[] = {
        {"Presses", "0 down gas\n2.9 up gas\n2.9 down brake\n", "head on die: Presses_press0", 2.9, 4.5},
        {"SwingBlade", "0 down gas\n2.0 up gas\n2.0 down brake\n2.6 up brake\n2.6 down gas\n",
         "die in shell: Blade_blade", 3, 4.5},
        {"WaterSaw", "", "saw in water: Saw", 3, 4.5},
    };
    for (const Case& c : cases) {
        // 12 s is well past the latest allowed death at 4.5, and the stopped clock still gives its
        // time.
        auto r = ride(c.level, 12, c.script);
        EXPECT_EQ(r["deathCause"], c.cause) << c.level;
        EXPECT_GE(clock(r), c.atLeast) << c.level;
        EXPECT_LE(clock(r), c.atMost) << c.level << ": the clock stops at the death";
    }
}

TEST_F(ObjectRide, TheWreckingBallKnocksTheBikeBack) {
    auto before = ride("WreckingBall", 3.2);
    auto after = ride("WreckingBall", 3.4);
    EXPECT_GT(bike(before, "vx"), 10);
    // The speed turns from above 10 to below -10 within 0.2 s, which places the hit between the
    // two rides' ends.
    EXPECT_LT(bike(after, "vx"), -10) << "knocked back at speed";
    EXPECT_EQ(after["deaths"], 0);
}

TEST_F(ObjectRide, TheTailwindCarriesTheBikeOverAGap) {
    auto r = ride("Wind", 40);
    EXPECT_TRUE(r["finished"].get<bool>()) << r.dump();
    EXPECT_GT(bike(r, "minY"), 0) << "it never fell into the gap";
}

}  // namespace
