// The house-ad network: loads end after their delay, filled or not by the rates, with the same
// draws for the same seed; a shown ad pays its value at once, rewards at the end of its video
// and closes, or closes without a reward when the player closes it early; every event comes on
// the network's worker thread, in the same frame on every run.
#include <gtest/gtest.h>

#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/HouseAdNetwork.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Stands in for the screen and plays the player's part: a test calls the stored closeRequested to
// close the video. openedFor stays empty until open() is called, which tells "never opened" from
// any length.
struct FakeScreen : HouseAdScreen {
    std::optional<double> openedFor;
    std::vector<double> remaining;
    int closes = 0;
    std::function<void()> closeRequested;
    void open(double length, std::function<void()> close) override {
        openedFor = length;
        closeRequested = std::move(close);
    }
    void progress(double r) override { remaining.push_back(r); }
    void close() override { ++closes; }
};

// What the handlers saw, from whichever thread raised them.
struct Recorder {
    struct Event { std::string name; std::thread::id thread; uint64_t frame; std::string detail; };
    // Events are added on the network's thread while names() may be called from the test's, so
    // both take this lock.
    std::mutex mutex;
    std::vector<Event> events;
    World* world = nullptr;
    // Thread and frame are read here, inside the handler, so they describe the moment the event
    // was raised and not when a test looks at it.
    void add(std::string name, std::string detail = {}) {
        std::lock_guard lock(mutex);
        events.push_back({std::move(name), std::this_thread::get_id(), world->frameCount(), std::move(detail)});
    }
    std::vector<std::string> names() {
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (const auto& e : events) out.push_back(e.name);
        return out;
    }
    RewardedAdHandlers handlers() {
        // The handlers keep a plain pointer to the recorder, so it has to outlive every ad that
        // may still raise an event.
        RewardedAdHandlers h;
        h.loaded = [this] { add("loaded"); };
        h.failedToLoad = [this](const std::string& e) { add("failed", e); };
        h.opening = [this] { add("opening"); };
        h.userEarnedReward = [this] { add("reward"); };
        h.closed = [this] { add("closed"); };
        h.paid = [this](const AdValue& v) { add("paid", concat(v.valueMicros, " ", v.precision, " ", v.currencyCode)); };
        return h;
    }
};

class HouseAdNetworkTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        recorder.world = &world;
        // At 1/60 s a frame, the delay is 30 frames and the video below is 120; the frame counts
        // in the tests come from these two.
        settings.loadDelaySeconds = 0.5;
        settings.videoSeconds = 2;
    }
    // Takes the settings as they are at the call, so a test changes them before asking for a
    // network.
    std::unique_ptr<RewardedVideoClient> network() { return makeHouseAdNetwork(world, settings, screen); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(kFrame);
    }
    std::shared_ptr<RewardedAd> ad(RewardedVideoClient& n, const std::string& unit = "house/rewarded") {
        auto ad = n.createRewardedAd(unit);
        // The handlers are set before any load() so that no event can be missed.
        ad->setHandlers(recorder.handlers());
        return ad;
    }
    std::shared_ptr<RewardedAd> loadedAd(RewardedVideoClient& n) {
        auto ad = this->ad(n);
        ad->load();
        // One frame more than the 30 of the delay, because the load ends in the frame that starts
        // with 0.5 s already passed. The recorder then holds "loaded", which tests either clear or
        // expect.
        frames(31);
        return ad;
    }

    World world;
    HouseAdSettings settings;
    std::shared_ptr<FakeScreen> screen = std::make_shared<FakeScreen>();
    Recorder recorder;
};

TEST_F(HouseAdNetworkTest, AnAdLoadsAfterItsDelayAndItsEventsComeOnTheWorkerThread) {
    auto n = network();
    auto ad = this->ad(*n);
    ad->load();
    // 29 frames are 0.483 s, just short of the delay.
    frames(29);
    EXPECT_TRUE(recorder.names().empty()) << "0.5 s have not passed";
    EXPECT_FALSE(ad->isLoaded());
    frames(2);
    ASSERT_EQ(recorder.names(), std::vector<std::string>{"loaded"});
    // The event comes in the 31st frame, where frameCount() still reads 30, the number of frames
    // finished before it.
    EXPECT_EQ(recorder.events[0].frame, 30u) << "the same frame on every run";
    EXPECT_NE(recorder.events[0].thread, std::this_thread::get_id());
    EXPECT_TRUE(ad->isLoaded());
    EXPECT_EQ(ad->mediationAdapterClassName(), kHouseAdAdapter);
}

TEST_F(HouseAdNetworkTest, TheRatesDecideEachLoadAndTheSameSeedDrawsTheSame) {
    // The outcome is the event's name and, after a space, its detail: "failed" with "no fill"
    // gives "failed no fill", while "loaded" has no detail.
    struct Case { const char* name; std::string unit; double fill, failure; const char* outcome; };
    const Case cases[] = {
        {"always fills", "u", 1, 0, "loaded"},
        {"never fills", "u", 0, 0, "failed no fill"},
        {"network down", "u", 1, 1, "failed network error"},
        {"no unit", "", 1, 0, "failed invalid request: no ad unit identifier"},
    };
    for (const Case& c : cases) {
        settings.fillRate = c.fill;
        settings.failureRate = c.failure;
        // The recorder is shared by all cases, so it is emptied for the check of exactly one event
        // to hold. The "network down" case would always fill, which shows that a failure wins over
        // the fill rate.
        recorder.events.clear();
        auto n = network();
        auto ad = this->ad(*n, c.unit);
        ad->load();
        frames(31);
        ASSERT_EQ(recorder.events.size(), 1u) << c.name;
        const auto& e = recorder.events[0];
        EXPECT_EQ(e.detail.empty() ? e.name : e.name + " " + e.detail, c.outcome) << c.name;
    }

    // Makes a new network and turns 200 loads into a text of ones and zeros, one for each ad.
    // Equal texts mean that the same ads were filled, not merely as many.
    auto fills = [&] {
        settings.fillRate = 0.5;
        settings.failureRate = 0.2;
        auto n = network();
        std::vector<std::shared_ptr<RewardedAd>> ads;
        for (int i = 0; i < 200; ++i) {
            ads.push_back(n->createRewardedAd("u"));
            ads.back()->load();
        }
        frames(31);
        std::string pattern;
        for (auto& ad : ads) pattern += ad->isLoaded() ? '1' : '0';
        return pattern;
    };
    const std::string first = fills();
    EXPECT_EQ(first, fills());
    // 200 x 0.8 x 0.5 gives 80 expected; the limits leave 20 on either side for chance.
    const auto filled = std::count(first.begin(), first.end(), '1');
    EXPECT_GT(filled, 60) << "about 0.8 x 0.5 of 200";
    EXPECT_LT(filled, 100);
}

TEST_F(HouseAdNetworkTest, AVideoWatchedToItsEndPaysOpensRewardsAndClosesWithACountdown) {
    auto n = network();
    auto ad = loadedAd(*n);
    recorder.events.clear();
    ad->show();
    // No frame is stepped between show() and this check, so both events must have been raised on
    // the worker thread by the time show() returns.
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"opening", "paid"}));
    EXPECT_EQ(recorder.events[1].detail, "12000 Estimated USD");
    EXPECT_EQ(screen->openedFor, 2.0);
    EXPECT_FALSE(ad->isLoaded()) << "an ad shows once";
    // 119 of the video's 120 frames: one short of the reward.
    frames(119);
    EXPECT_EQ(recorder.names().size(), 2u) << "still playing";
    ASSERT_FALSE(screen->remaining.empty());
    // The first report comes one frame in, at 2 - 1/60 = 1.983 s, and the last with 1/60 s to go.
    // The tolerance covers rounding of the float step.
    EXPECT_NEAR(screen->remaining.front(), 2 - kFrame, 1e-3);
    EXPECT_NEAR(screen->remaining.back(), kFrame, 1e-3);
    // Read backwards the values must rise, so read forwards they never go up.
    EXPECT_TRUE(std::is_sorted(screen->remaining.rbegin(), screen->remaining.rend())) << "counts down";
    frames(1);
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"opening", "paid", "reward", "closed"}));
    EXPECT_EQ(screen->closes, 1);
    for (const auto& e : recorder.events) EXPECT_NE(e.thread, std::this_thread::get_id()) << e.name;
}

TEST_F(HouseAdNetworkTest, ClosingTheVideoEarlyEarnsNothing) {
    auto n = network();
    auto ad = loadedAd(*n);
    ad->show();
    // 60 frames are 1 s, half of the video.
    frames(60);
    ASSERT_TRUE(screen->closeRequested);
    screen->closeRequested();
    EXPECT_EQ(recorder.names(), (std::vector<std::string>{"loaded", "opening", "paid", "closed"}));
    EXPECT_EQ(screen->closes, 1);
    // The video would have ended 60 frames from here; 120 go well past that point, so a reward
    // still pending would show up.
    frames(120);
    EXPECT_EQ(recorder.names().size(), 4u) << "no reward later either";
    // The screen keeps the callback after closing, as a second press on the button would, so
    // calling it again must change nothing.
    screen->closeRequested();
    EXPECT_EQ(recorder.names().size(), 4u) << "a second close does nothing";
}

TEST_F(HouseAdNetworkTest, OnlyALoadedAdShowsAndOnlyOneAtATime) {
    auto n = network();
    auto loading = ad(*n);
    loading->load();
    // A show() that comes too early is ignored and not remembered: the ad still loads, and opens
    // only when it is shown again below.
    loading->show();
    EXPECT_FALSE(screen->openedFor) << "not loaded yet";
    frames(31);
    auto other = ad(*n);
    other->load();
    frames(31);
    // No frame passes between the two calls, so the first ad is still playing when the second is
    // asked to show.
    loading->show();
    other->show();
    EXPECT_TRUE(other->isLoaded()) << "stays loaded while another shows";
    const auto names = recorder.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "opening"), 1);
}

TEST_F(HouseAdNetworkTest, AnAdLetGoOfWhileLoadingStillRaisesItsLoad) {
    auto n = network();
    auto ad = this->ad(*n);
    ad->load();
    // This gives up the test's only reference, so the load can end only if the network itself
    // keeps what it needs until then.
    ad.reset();
    frames(31);
    EXPECT_EQ(recorder.names(), std::vector<std::string>{"loaded"});
}

}  // namespace
}  // namespace engine
