// Rewarded videos in whole headless runs with the built-in house ads: double coins watched to
// the end doubles the coins, closed early it does not, and a revive by video revives; the run's
// events land in events.jsonl with the real session and day.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "tests/app/scenario/Scenario.h"

namespace {

// Level 1 held on gas reaches the finish well within kRideSeconds. A scripted click waits until
// its button can be pressed: the double-coins click lands as the finish panel opens, the close
// click as the video comes on screen.
constexpr const char* kRideToTheFinish = "0 down gas\n1 click btBonusCoinLC\n";
constexpr double kRideSeconds = 45;

// The coins of a finish without a video.
int coinsWithoutVideo() {
    scenario::GameRun run;
    run.options.level = 1;
    run.pref(scenario::kNoSkinOffers);  // the finish goes straight to its panel
    run.script("0 down gas\n").seconds(kRideSeconds);
    auto r = run.go();
    EXPECT_EQ(r.report["finished"], true) << r.report.dump();
    return r.report["coins"].get<int>();
}

std::vector<nlohmann::ordered_json> events(const scenario::GameRun& run) {
    std::vector<nlohmann::ordered_json> out;
    std::ifstream in(run.dataDir() + "/events.jsonl");
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::ordered_json::parse(line));
    return out;
}

const nlohmann::ordered_json* find(const std::vector<nlohmann::ordered_json>& all, const std::string& name) {
    for (const auto& e : all)
        if (e["name"] == name) return &e;
    return nullptr;
}

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override { engine::log::setQuiet(false); }
};

TEST_F(VideoTest, DoubleCoinsWatchedToTheEndDoublesTheCoins) {
    scenario::GameRun run;
    run.options.level = 1;
    run.pref(scenario::kNoSkinOffers);  // the finish goes straight to its panel
    run.script(kRideToTheFinish).seconds(kRideSeconds);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.report["finished"], true) << r.report.dump();
    const int stars = coinsWithoutVideo();
    ASSERT_GT(stars, 0);
    EXPECT_EQ(r.report["coins"], 2 * stars) << "the coins of the stars, doubled";
    EXPECT_EQ(r.report["countVideo"], 1);
    EXPECT_EQ(r.report["videoIsLoaded"], true) << "the next one has loaded";

    const auto all = events(run);
    const auto* reward = find(all, "ad_video_reward");
    ASSERT_TRUE(reward);
    EXPECT_EQ((*reward)["parameters"].dump(), R"({"ad_video_position":"screen_finish","ad_video_rewardType":"x2_coin"})");
    const auto* paid = find(all, "paid_ad_impressions");
    ASSERT_TRUE(paid);
    EXPECT_EQ((*paid)["parameters"]["valuemicros"], "12000");
    // The launch and level events with the real session and day.
    ASSERT_TRUE(find(all, "campaign_session_1"));
    ASSERT_TRUE(find(all, "campaign_first_open"));
    EXPECT_EQ((*find(all, "general_user_active"))["parameters"].dump(), R"({"day":"0","session":"1"})");
    EXPECT_EQ((*find(all, "level_win"))["parameters"].dump(), R"({"level_name":"A01","day":"0","session":"1"})");

    // The next launch is session 2 of the same day.
    run.script("").seconds(1);
    run.go();
    const auto again = events(run);
    EXPECT_TRUE(find(again, "campaign_session_2"));
    const nlohmann::ordered_json* active = nullptr;
    for (const auto& e : again)
        if (e["name"] == "general_user_active") active = &e;
    ASSERT_TRUE(active);
    EXPECT_EQ((*active)["parameters"].dump(), R"({"day":"0","session":"2"})");
}

TEST_F(VideoTest, DoubleCoinsClosedEarlyPaysNothingMore) {
    scenario::GameRun run;
    run.options.level = 1;
    run.pref(scenario::kNoSkinOffers);  // the finish goes straight to its panel
    run.script(std::string(kRideToTheFinish) + "1 click btCloseVideo\n").seconds(kRideSeconds);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    ASSERT_EQ(r.report["finished"], true) << r.report.dump();
    EXPECT_EQ(r.report["coins"], coinsWithoutVideo());
    EXPECT_EQ(r.report["countVideo"], 1);
    EXPECT_FALSE(find(events(run), "ad_video_reward"));
}

TEST_F(VideoTest, AReviveByVideoRevivesAtTheCheckpoint) {
    // No free revives: the revive panel offers the video at once.
    scenario::GameRun run;
    run.options.levelFile = scenario::testLevel("CheckpointDeath.json");
    run.pref("free_respawns=int:0").script("0 down gas\n12 up gas\n12 click btWatchVideoToRevive\n").seconds(18);
    auto r = run.go();
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.report["deaths"], 1) << r.report.dump();
    EXPECT_EQ(r.report["panel"], nullptr) << r.report.dump();
    ASSERT_TRUE(r.report["bike"].is_object()) << r.report.dump();
    EXPECT_FALSE(r.report["bike"]["isDie"].get<bool>());
    EXPECT_NEAR(r.report["bike"]["x"].get<double>(), 40.0, 1.5) << r.report.dump();
}

}  // namespace
