// A replay file reads back as written, bit for bit; a damaged, truncated or foreign file is
// refused with a reason, never half read.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "game/replay/Replay.h"

namespace game {
namespace {

using Entry = engine::Preferences::Entry;

// A valid replay that sets most fields to distinct values other than their defaults, so a field
// lost or swapped between writing and reading makes the comparison fail. The other tests spoil or
// vary copies of it, so it must stay acceptable to decodeReplay.
Replay sampleReplay() {
    Replay r;
    r.recordedAtMs = 1700000000123;
    r.levelName = "A07";
    r.levelNumber = 7;
    r.levelFile = "/levels/T02.json";
    r.bikeTemplate = "Bike/Bike3";
    r.contentHash = 0x0123456789abcdefull;
    r.seed = 0xfedcba9876543210ull;
    r.clocks = {12.345678901234, 13.5, 0.0123, 777, 1};
    r.fixedDeltaTime = 1.0f / 50.0f;
    r.runClock = 40.25f;
    r.runClockStopped = true;
    r.flipsBefore = 3;
    r.deathsBefore = 1;
    r.deathCauseBefore = "head on ground: Ground";
    r.bikeBefore = {true, 40.5f, 1.25f, 3, -0.5f, 12, true, false, -2.5f, 7.75f};
    // One entry of each kind, with the awkward values: a negative int, a negative zero and a
    // string with a zero byte inside. The length 15 is given (10 + 1 + 4) because the literal
    // alone would end at the zero byte.
    r.store = {{"coin", Entry::Kind::Int, -5, 0, ""},
               {"time7", Entry::Kind::Float, 0, -0.0f, ""},
               {"config_map", Entry::Kind::String, 0, 0, std::string("{\"map\":[]}\0tail", 15)}};
    // Two runs of equal frame times and a lone odd one.
    r.frameTimes = {1 / 60.f, 1 / 60.f, 1 / 60.f, 0.0173f, 1 / 60.f};
    // Frames must not decrease, but two inputs may share one, as on frame 2. There are five frame
    // times, so frame 5 means after the last frame and is still allowed. The 0 of OutsideChanged
    // is an index into outside, which has one entry.
    r.events = {{0, ReplayInput::GasDown, 0}, {2, ReplayInput::VideoReviveAsked, 1}, {2, ReplayInput::OutsideChanged, 0},
                {5, ReplayInput::GasUp, 0}};
    r.videoLoaded = true;
    r.outside = {{{{"free_respawns", Entry::Kind::Int, 2, 0, ""}}, false}};
    r.end = ReplayEnd::Restart;
    r.finished = true;
    r.finishClock = 21.8333f;
    r.runTime = 21.0f;
    r.stars = 3;
    r.track = {{0, 3, 1, 0}, {0.0166f, 3.01f, 1, -0.5f}, {0.0333f, 3.05f, 1.01f, -1.25f}};
    r.splits = {{79.5f, 1.85f, 7.5167f}};
    return r;
}

TEST(ReplayFile, ReadsBackAsWrittenToTheLastBit) {
    const Replay written = sampleReplay();
    Replay read;
    std::string error;
    ASSERT_TRUE(decodeReplay(encodeReplay(written), read, error)) << error;
    EXPECT_EQ(read, written);
    // Comparing floats with == takes -0.0 and 0.0 as equal, so the sign bit needs a check of its
    // own.
    EXPECT_TRUE(std::signbit(read.store[1].floatValue));  // -0.0 stays -0.0
    EXPECT_EQ(std::bit_cast<uint32_t>(read.frameTimes[3]), std::bit_cast<uint32_t>(written.frameTimes[3]));
}

TEST(ReplayFile, AFixedFrameTimeCostsNothingPerFrame) {
    Replay shortRun = sampleReplay(), longRun = sampleReplay();
    shortRun.frameTimes.assign(60, 1 / 60.f);
    longRun.frameTimes.assign(60 * 600, 1 / 60.f);  // ten minutes
    // 60 frames and 36000 frames give the same size, so equal frame times must be stored as one
    // run, and the length of the run must take the same number of bytes whatever its value.
    EXPECT_EQ(encodeReplay(shortRun).size(), encodeReplay(longRun).size());
}

TEST(ReplayFile, ADamagedOrTruncatedFileIsRefusedWithAReason) {
    const std::string good = encodeReplay(sampleReplay());
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    std::string flipped = good;
    // Changes a single bit in the middle of the file. The length stays right, so only the checksum
    // can notice.
    flipped[good.size() / 2] ^= 0x40;
    std::string newer = good;
    // The version follows the 8 bytes of magic. A newer version has to be reported as such, not as
    // a checksum error, so that the reader learns the real cause.
    newer[8] = static_cast<char>(Replay::kVersion + 1);
    std::string longer = good + "x";
    const Case cases[] = {
        {"empty", "", "not a replay file"},
        {"another file", "{\"objects\": []}", "not a replay file"},
        {"magic only", good.substr(0, 8), "truncated"},
        {"header cut", good.substr(0, 20), "truncated"},
        {"body cut", good.substr(0, good.size() / 2), "truncated"},
        {"last byte missing", good.substr(0, good.size() - 1), "truncated"},
        {"a byte flipped", flipped, "checksum"},
        {"bytes after the end", longer, "damaged"},
        {"a newer format", newer, "newer"},
    };
    for (const Case& c : cases) {
        Replay out;
        std::string error;
        EXPECT_FALSE(decodeReplay(c.bytes, out, error)) << c.what;
        // Looks for a part of the message only, so the wording around the reason may change.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

// A body that passes its checksum but says unsound things (a file written by a faulty tool)
// is refused as well: nothing in it is trusted.
TEST(ReplayFile, UnsoundValuesAreRefusedEvenWithAGoodChecksum) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        void (*spoil)(Replay&);
    };
    // Each case breaks one rule of an otherwise valid replay, so a refusal can only come from that
    // rule. The late input sits on frame 99 of 5, the swap puts frame 5 before frame 0, and the
    // outside index 5 points past the single entry.
    const Case cases[] = {
        {"a level name that is a path", [](Replay& r) { r.levelName = "../x"; }},
        {"a frame time that is not a number", [](Replay& r) { r.frameTimes[1] = std::nanf(""); }},
        {"a frame longer than the world allows", [](Replay& r) { r.frameTimes[1] = 2.0f; }},
        {"an input after the last frame", [](Replay& r) { r.events.back().frame = 99; }},
        {"inputs out of order", [](Replay& r) { std::swap(r.events[0], r.events[3]); }},
        {"an outside change that is not there", [](Replay& r) { r.events[2].arg = 5; }},
        {"a path going back in time", [](Replay& r) { r.track[2].clock = 0; }},
        {"a fixed step of zero", [](Replay& r) { r.fixedDeltaTime = 0; }},
        {"four stars", [](Replay& r) { r.stars = 4; }},
    };
    for (const Case& c : cases) {
        Replay spoilt = sampleReplay();
        // The replay is spoilt before encoding, so the checksum is computed over the bad values
        // and matches. The refusal has to come from the checks on the values, which is why the
        // reason is "damaged" and not "checksum".
        c.spoil(spoilt);
        Replay out;
        std::string error;
        EXPECT_FALSE(decodeReplay(encodeReplay(spoilt), out, error)) << c.what;
        EXPECT_NE(error.find("damaged"), std::string::npos) << c.what << ": " << error;
    }
}

TEST(ReplayFile, TheBetterRunIsTheFasterFinish) {
    Replay best = sampleReplay(), run = sampleReplay();
    // A second less on the panel decides alone. The finish clocks are still equal here.
    run.runTime = best.runTime - 1;
    EXPECT_TRUE(isBetterRun(run, best));
    EXPECT_FALSE(isBetterRun(best, run));
    run.runTime = best.runTime;  // the same panel time: the clock decides
    run.finishClock = best.finishClock - 0.01f;
    EXPECT_TRUE(isBetterRun(run, best));
    // The comparison is strict: a run that only ties does not replace the best one.
    EXPECT_FALSE(isBetterRun(best, best));
    // The run still has the faster clock from above, yet without a finish it cannot be the better
    // one.
    run.finished = false;
    EXPECT_FALSE(isBetterRun(run, best));
}

}  // namespace
}  // namespace game
