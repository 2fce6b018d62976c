// Recorded attempts played back: the same report to the last bit, in this process and in another;
// a replay of changed content, or a damaged file, refused without a crash; watching from the
// finish panel leaves the player's progress as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/replay/ReplayFolder.h"
#include "tests/app/scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> recordedRuns(const std::string& dataDir) {
    std::vector<std::string> runs;
    std::error_code ec;
    for (fs::directory_iterator it(dataDir + "/replays", ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("run-", 0) == 0) runs.push_back(it->path().string());
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

std::string newestRun(const std::string& dataDir) {
    const auto runs = recordedRuns(dataDir);
    return runs.empty() ? std::string() : runs.back();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Plays a replay file headless in a data folder of its own.
app::RunResult playReplay(const std::string& file, const std::string& levelFile = "") {
    scenario::GameRun run;
    run.options.replayFile = file;
    run.options.levelFile = levelFile;
    return run.go();
}

class Replays : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }
};

struct RideCase {
    const char* what;
    const char* levelFile;  // empty: the shipped level order
    int level;
    const char* script;
    double seconds;
    const char* pref;
};

const RideCase kRides[] = {
    {"a backflip off the kicker", "Kicker.json", 0, "0 down gas\n4.6 down ccw\n6.4 up ccw\n", 9, nullptr},
    {"a death, a free revive at the checkpoint, and on", "CheckpointDeath.json", 0,
     "0 down gas\n12 up gas\n12 click btRevive\n13 down gas\n", 15, "free_respawns=int:1"},
    {"a death, a video watched for the revive, a second death", "CheckpointDeath.json", 0,
     "0 down gas\n12 up gas\n12 click btWatchVideoToRevive\n30 down gas\n", 34, "free_respawns=int:0"},
    {"a pause, a lean and a restart: the second attempt", "", 2,
     "0 down gas\n3 click btPause\n4 click btResume\n5 down ccw\n5.5 up ccw\n6 click btRestart\n6.5 up gas\n"
     "7 down gas\n9 down brake\n9.3 up brake\n",
     14, nullptr},
    {"the first level finished, its panel open", "", 1, "0 down gas\n", 30, nullptr},
};

TEST_F(Replays, ARecordedRunPlaysBackToTheSameReportToTheLastBit) {
    for (const RideCase& c : kRides) {
        scenario::GameRun original;
        const std::string levelFile = *c.levelFile ? scenario::testLevel(c.levelFile) : "";
        original.options.levelFile = levelFile;
        if (c.level) original.options.level = c.level;
        if (c.pref) original.pref(c.pref);
        original.options.seed = 42;
        original.script(c.script).seconds(c.seconds);
        const app::RunResult recorded = original.go();
        ASSERT_EQ(recorded.exitCode, 0) << c.what;
        const std::string file = newestRun(original.dataDir());
        ASSERT_FALSE(file.empty()) << c.what << ": no replay was written";

        const app::RunResult played = playReplay(file, levelFile);
        ASSERT_EQ(played.exitCode, 0) << c.what;
        EXPECT_EQ(played.report.dump(), recorded.report.dump()) << c.what;
    }
}

TEST_F(Replays, AReplayPlayedInAnotherProcessPrintsTheSameReport) {
    scenario::GameRun original;
    original.options.levelFile = scenario::testLevel("Kicker.json");
    original.options.scriptFile = scenario::testLevel("Kicker.script");
    original.seconds(9);
    const app::RunResult recorded = original.go();
    ASSERT_EQ(recorded.exitCode, 0);
    const std::string file = newestRun(original.dataDir());
    ASSERT_FALSE(file.empty());

    scenario::GameRun elsewhere;  // only for its data folder
    const std::string command = std::string(MOTOFLIP_EXECUTABLE) + " --headless --replay '" + file +
                                "' --level-file '" + scenario::testLevel("Kicker.json") + "' --data-dir '" +
                                elsewhere.dataDir() + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_TRUE(out);
    std::string printed;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, out)) printed.append(buffer, n);
    EXPECT_EQ(pclose(out), 0);
    EXPECT_EQ(printed, recorded.report.dump() + "\n");
}

// Each refusal is an exit code and a reason, never a crash and never a replay played wrong.
TEST_F(Replays, AReplayOfChangedContentOrADamagedFileIsRefused) {
    scenario::GameRun original;
    const std::string level = original.dataDir() + "/Kicker.json";
    fs::copy_file(scenario::testLevel("Kicker.json"), level);
    original.options.levelFile = level;
    original.script("0 down gas\n").seconds(3);
    ASSERT_EQ(original.go().exitCode, 0);
    const std::string file = newestRun(original.dataDir());
    ASSERT_FALSE(file.empty());
    ASSERT_EQ(playReplay(file, level).exitCode, 0);  // as recorded: it plays

    const std::string good = readFile(file);
    auto spoilt = [&](const std::string& name, const std::string& bytes) {
        const std::string path = original.dataDir() + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    };
    std::string flipped = good;
    flipped[good.size() / 3] ^= 0x10;
    struct Case {
        const char* what;
        std::string file, levelFile, reason;
    };
    std::vector<Case> cases = {
        {"missing", original.dataDir() + "/none.mfr", level, "no such file"},
        {"a folder", original.dataDir(), level, "folder"},
        {"empty", spoilt("empty.mfr", ""), level, "not a replay file"},
        {"truncated", spoilt("cut.mfr", good.substr(0, good.size() - 7)), level, "truncated"},
        {"a byte flipped", spoilt("flipped.mfr", flipped), level, "damaged"},
        {"its level file not given", file, "", "give that file with --level-file"},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        const app::RunResult r = playReplay(c.file, c.levelFile);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(r.exitCode, 2) << c.what;
        EXPECT_TRUE(r.report.empty()) << c.what;
        EXPECT_NE(said.find(c.reason), std::string::npos) << c.what << ": " << said;
    }

    // The level changes after the recording: one platform moves a metre.
    nlohmann::json doc = nlohmann::json::parse(readFile(level));
    for (auto& child : doc["children"])
        if (child.contains("position")) {
            child["position"][0] = child["position"][0].get<double>() + 1;
            break;
        }
    std::ofstream(level, std::ios::trunc) << doc.dump();
    testing::internal::CaptureStderr();
    const app::RunResult changed = playReplay(file, level);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(changed.exitCode, 2);
    EXPECT_TRUE(changed.report.empty());
    EXPECT_NE(said.find("has changed since this replay was recorded"), std::string::npos) << said;
}

// Watching pays nothing and unlocks nothing: after it the game goes on to the next level with
// the finish paid once, and that ride is recorded again.
TEST_F(Replays, WatchingFromTheFinishPanelLeavesProgressAsItWas) {
    scenario::GameRun run;
    run.options.level = 1;
    // The first finish offers a skin first; the watch button waits for the finish panel after
    // it, the end card's button for the replay's end.
    run.script("0 down gas\n34 up gas\n34 click popupNewSkin/Card/ClosePopup\n35 click btWatchReplay\n"
               "36 click btNext\n74 down gas\n")
        .seconds(76);
    const app::RunResult r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["levelName"], "A02") << r.report.dump();
    EXPECT_EQ(r.report["coins"], 1500) << r.report.dump();  // gas alone rides level 1 to three stars, paid once
    EXPECT_EQ(r.report["levelUnlock"], 2);
    EXPECT_FALSE(r.report["finished"].get<bool>());
    const auto runs = recordedRuns(run.dataDir());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_NE(runs[0].find("-A01.mfr"), std::string::npos);
    EXPECT_NE(runs[1].find("-A02.mfr"), std::string::npos);
    EXPECT_TRUE(fs::exists(run.dataDir() + "/replays/best-A01.mfr"));
}

}  // namespace
