/*
 * Checks the command-line parser and the input script parser on literal text, with no game
 * running. Both parsers return success as a bool and fill a result and an error string passed in
 * by the caller. The accepting tests compare the parsed values, while the rejecting tests run a
 * table of bad inputs and also check the error text.
 */
#include <gtest/gtest.h>

#include "app/Options.h"
#include "app/Script.h"

namespace {

TEST(Options, ParsesEveryOption) {
    app::Options o;
    std::string err;
    ASSERT_TRUE(app::parseOptions({"--headless", "--frame-time", "0.02", "--frames", "120", "--max-seconds", "10",
                                   "--seed", "7", "--data-dir", "/tmp/x", "--level", "3", "--level-file", "t.json",
                                   "--script", "s.txt", "--pref", "map_load_oder=str:A01_A02", "--pref", "coin=int:5",
                                   "--pref", "time_bonus_flip=float:0.5", "--stats"},
                                  o, err))
        << err;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.stats);
    EXPECT_FLOAT_EQ(o.frameTime, 0.02f);
    EXPECT_EQ(*o.frames, 120);
    EXPECT_DOUBLE_EQ(*o.maxSeconds, 10.0);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(*o.level, 3);
    // An ASSERT, because the indexing below would read past the end of a shorter list. The
    // preferences keep their command-line order, and the type before the colon decides which value
    // field is filled.
    ASSERT_EQ(o.prefs.size(), 3u);
    EXPECT_EQ(o.prefs[0].stringValue, "A01_A02");
    EXPECT_EQ(o.prefs[1].intValue, 5);
    EXPECT_FLOAT_EQ(o.prefs[2].floatValue, 0.5f);
}

TEST(Options, RejectsBadArguments) {
    const std::vector<std::vector<std::string>> cases = {
        {"--frames"},                  // missing value
        {"--frames", "ten"},           // not a number
        {"--frame-time", "0"},         // not a positive time
        {"--frame-time", "1E-222"},    // rounds to no time at all: the run would never end
        {"--pref", "coin"},            // no '='
        {"--pref", "coin=5"},          // no type
        {"--pref", "coin=int:5.5"},    // not an int
        {"--pref", "coin=int:99999999999"},
        {"--pref", "x=float:nan"},
        {"--pref", "x=float:1e300"},   // beyond a 32-bit float
        {"--bogus"},
        {"--data-dir", ""},            // an empty name is not the default folder
        {"--script", ""},
        {"--level-file", ""},
        {std::string(1 << 20, 'x')},   // quoted short, not whole
    };
    for (const auto& args : cases) {
        app::Options o;
        std::string err;
        EXPECT_FALSE(app::parseOptions(args, o, err)) << args[0].substr(0, 20);
        EXPECT_FALSE(err.empty());
        // The last case is an argument of 1,048,576 characters, so this bound fails if the message
        // repeats it whole.
        EXPECT_LT(err.size(), 200u);
    }
}

TEST(Script, ParsesAndSortsEvents) {
    std::vector<app::ScriptEvent> events;
    std::string err;
    ASSERT_TRUE(app::parseScript("# ride\n2.5 up gas\n0 down gas\n\n3 click Canvas/PanelPause/btResume\n", "s", events, err))
        << err;
    // The comment and the blank line yield no event. The press at 0 is written after the release
    // at 2.5 but comes first once sorted by time.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "gas");
    EXPECT_EQ(events[0].action, app::ScriptEvent::Action::Down);
    EXPECT_DOUBLE_EQ(events[1].time, 2.5);
    EXPECT_EQ(events[2].action, app::ScriptEvent::Action::Click);
}

TEST(Script, NamesTheBadLine) {
    const std::vector<std::string> bad = {"x down gas", "1 hold gas", "1 down", "1 down gas extra", "-1 down gas"};
    for (const auto& line : bad) {
        std::vector<app::ScriptEvent> events;
        std::string err;
        EXPECT_FALSE(app::parseScript("0 down gas\n" + line + "\n", "s.txt", events, err)) << line;
        EXPECT_NE(err.find("s.txt:2:"), std::string::npos) << err;
    }
}

}  // namespace
