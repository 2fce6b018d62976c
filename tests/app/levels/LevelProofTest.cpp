// Every shipped level is proven by its recorded ride: tests/levels/<name>.script finishes it
// alive within its three-star limit, headless, as `motoflip --headless --level N --script` does,
// and from the fifth level on passes a checkpoint at least every 40 s.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {

namespace fs = std::filesystem;

const std::string kAssets = std::string(MOTOFLIP_TEST_DIR) + "/../assets";
const std::string kScripts = std::string(MOTOFLIP_TEST_DIR) + "/levels";

// The shipped play order, from the remote configuration that the game serves offline.
std::vector<std::string> shippedOrder() {
    std::ifstream f(kAssets + "/config/remote_config.json");
    const nlohmann::json doc = nlohmann::json::parse(f, nullptr, false);
    std::vector<std::string> order;
    if (!doc.is_object() || !doc.contains("map_load_oder")) return order;
    std::stringstream names(doc["map_load_oder"].get<std::string>());
    for (std::string name; std::getline(names, name, '_');) order.push_back(name);
    return order;
}

struct Proof {
    std::string level;  // "A07"
    int number = 0;     // its place in the play order, from 1
};

void PrintTo(const Proof& p, std::ostream* os) { *os << p.level << " (level " << p.number << ")"; }

std::vector<Proof> proofs() {
    std::vector<Proof> out;
    const std::vector<std::string> order = shippedOrder();
    for (size_t i = 0; i < order.size(); ++i) out.push_back({order[i], static_cast<int>(i) + 1});
    return out;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

// "01:02:34" (minutes, seconds, hundredths) in seconds.
double clockSeconds(const std::string& clock) {
    int minutes = 0, seconds = 0, hundredths = 0;
    if (std::sscanf(clock.c_str(), "%d:%d:%d", &minutes, &seconds, &hundredths) != 3) return -1;
    return minutes * 60 + seconds + hundredths / 100.0;
}

class LevelProof : public ::testing::TestWithParam<Proof> {
protected:
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }

    nlohmann::ordered_json ride(const std::string& script, double seconds) {
        scenario::GameRun run;
        // The finish goes straight to its panel, which rates the run.
        run.pref(scenario::kNoSkinOffers).script(script).seconds(seconds);
        run.options.level = GetParam().number;
        auto r = run.go();
        EXPECT_EQ(r.exitCode, 0);
        return r.report;
    }
};

TEST_P(LevelProof, ItsScriptFinishesItAliveWithThreeStars) {
    const std::string path = kScripts + "/" + GetParam().level + ".script";
    ASSERT_TRUE(fs::is_regular_file(path)) << "no proof script " << path;
    const auto report = ride(readFile(path), 300);
    EXPECT_EQ(report["levelName"], GetParam().level);
    EXPECT_TRUE(report["finished"].get<bool>()) << report.dump();
    EXPECT_EQ(report["deaths"], 0) << report["deathCause"];
    EXPECT_EQ(report["stars"], 3) << "clock " << report["clock"];

    // From the fifth level on, a crash costs at most 40 s of riding: from the start to the first
    // checkpoint, between checkpoints, and from the last one to the finish.
    if (GetParam().number < 5) return;
    std::vector<double> marks{0.0};
    for (const auto& clock : report["checkpointClocks"]) marks.push_back(clock.get<double>());
    marks.push_back(clockSeconds(report["clock"].get<std::string>()));
    for (size_t i = 1; i < marks.size(); ++i)
        EXPECT_LE(marks[i] - marks[i - 1], 40.0) << "no checkpoint from " << marks[i - 1] << " s to " << marks[i] << " s";
}

// From the fourth level on, the player has to do more than hold gas for three stars.
TEST_P(LevelProof, FromLevelFourGasAloneEarnsFewerThanThreeStars) {
    if (GetParam().number < 4) GTEST_SKIP() << "a teaching level";
    const auto report = ride("0 down gas\n", 300);
    const bool threeStars = report["finished"].get<bool>() && report["stars"] == 3;
    EXPECT_FALSE(threeStars) << report.dump();
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelProof, ::testing::ValuesIn(proofs()),
                         [](const ::testing::TestParamInfo<Proof>& info) { return info.param.level; });

TEST(LevelProofs, EveryShippedLevelHasAScriptAndEveryScriptALevel) {
    const std::vector<std::string> order = shippedOrder();
    ASSERT_FALSE(order.empty());
    for (const auto& entry : fs::directory_iterator(kScripts)) {
        if (entry.path().extension() != ".script") continue;
        const std::string name = entry.path().stem().string();
        EXPECT_NE(std::find(order.begin(), order.end(), name), order.end()) << name << ".script names no shipped level";
    }
}

}  // namespace
