// The rewarded-video service over the built-in house ads: the video states and the calling
// protocol, two requests while loading, an early close, the view milestones, the paid event
// and the revenue report, and every ad event reaching the game on the main thread, only through
// the dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/HouseAdNetwork.h"
#include "game/ads/AdsController.h"
#include "game/analytics/EventController.h"
#include "game/save/Data.h"
#include "tests/game/analytics/EventRecorder.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

// The fixture points the controllers' static factories at recording doubles and at a house ad
// network built on the test's own world, then advances that world in fixed frames of 1/60 s. Time
// passes only through frames(), so each wait is a count of frames. press() plays the part of a
// game screen: it shows a video or asks for one, and the outcome is read from the event log, the
// revenue list, the screen double and the stored counters. Settings and counters are set before
// launch(), which creates the controllers and leaves the first request made.
constexpr float kFrame = 1.0f / 60.0f;
// 0.5 s is 30 frames of 1/60 s; the 31st is the frame whose drain hands the finished load to the
// game.
constexpr int kLoadFrames = 31;   // a 0.5 s load
// Counted the same way: 2 s is 120 frames, and one more delivers the events of the end.
constexpr int kVideoFrames = 121;  // a 2 s video

// Stands in for the panel: it keeps the close callback instead of wiring it to a button, so a test
// closes the video early by calling closeButton itself.
struct Screen : engine::HouseAdScreen {
    bool shown = false;
    std::function<void()> closeButton;
    void open(double, std::function<void()> close) override {
        shown = true;
        closeButton = std::move(close);
    }
    void progress(double) override {}
    void close() override { shown = false; }
};

struct Revenue : engine::AttributionClient {
    // Pointers to the fixture's fields, because the factory gives the object away and the tests
    // must still read the results. They have no initial value, so the factory sets both before
    // returning the client.
    std::vector<engine::AdRevenue>* reports;
    int* starts;
    void start() override { ++*starts; }
    void logAdRevenue(const engine::AdRevenue& r) override { reports->push_back(r); }
};

class AdsControllerTest : public test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        settings.loadDelaySeconds = 0.5;
        settings.videoSeconds = 2;
        EventController::clientFactory = [this] { return std::make_unique<test::RecordingAnalyticsClient>(log); };
        // The lambda reads world and settings when it runs, not when it is stored. A test may
        // therefore change settings, or put in a new world, up to its call of launch().
        AdsController::clientFactory = [this] { return engine::makeHouseAdNetwork(*world, settings, screen); };
        AdsController::attributionFactory = [this] {
            auto r = std::make_unique<Revenue>();
            r->reports = &revenue;
            r->starts = &attributionStarts;
            return r;
        };
        // Asks for online on each call, so a test can bring the network back halfway through.
        AdsController::reachability = [this] { return online; };
    }
    void TearDown() override {
        // The world has to go first: log and revenue are declared after it and would otherwise be
        // destroyed before it, while clients made for its controllers still point to them. The
        // factories capture this fixture, so they are emptied before the next test can use them.
        world.reset();
        EventController::clientFactory = {};
        AdsController::clientFactory = {};
        AdsController::attributionFactory = {};
        AdsController::reachability = {};
        SaveStoreTest::TearDown();
    }
    // Creates the event gateway before the ads controller that logs through it, and fills in
    // video_ID before the first frame. When it returns, one frame has run and, if online, the
    // first load is under way.
    AdsController* launch() {
        world->createObject("EventController")->addComponent<EventController>();
        ads = world->createObject("AdsController")->addComponent<AdsController>();
        ads->video_ID = "house-unit";
        frames(1);
        return ads;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->frame(kFrame);
    }
    // The calling protocol of a screen; `rewards` counts the reward callback's runs.
    void press(const std::string& position, const std::string& type) {
        // The choice rests on the controller's flag, not on the current ad object. The two can
        // disagree after repeated requests, and then showVideo is called with an ad that is still
        // loading. The other branch passes on the position alone and drops the reward type.
        if (ads->videoIsLoaded) {
            ads->showVideo([this] { ++rewards; rewardThreads.push_back(std::this_thread::get_id()); }, position, type);
        } else {
            ++noVideoNotices;
            ads->RequestRewarded(position);
        }
    }

    engine::HouseAdSettings settings;
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    test::EventLog log;
    std::vector<engine::AdRevenue> revenue;
    int attributionStarts = 0;
    bool online = true;
    AdsController* ads = nullptr;
    int rewards = 0, noVideoNotices = 0;
    std::vector<std::thread::id> rewardThreads;
};

TEST_F(AdsControllerTest, AVideoLoadsShowsRewardsOnTheMainThreadAndTheNextOneLoads) {
    launch();
    EXPECT_EQ(attributionStarts, 1);
    EXPECT_EQ(ads->position_VD, "screen_start");
    EXPECT_FALSE(ads->videoIsLoaded);
    press("screen_finish", "x2_coin");
    EXPECT_EQ(noVideoNotices, 1) << "nothing loaded yet: the notice, and a new request";
    frames(kLoadFrames);
    ASSERT_TRUE(ads->videoIsLoaded);
    // The press replaced the position "screen_start" of the launch request, so the load is
    // reported under the position of the latest request.
    EXPECT_EQ(log.last("ad_video_load_success")->text(), "ad_video_load_success(ad_video_position=screen_finish)");

    press("screen_finish", "x2_coin");
    EXPECT_TRUE(screen->shown);
    frames(1);
    EXPECT_EQ(Data::countVideo(), 1);
    EXPECT_EQ(Data::countTotalAds(), 1);
    EXPECT_EQ(log.last("ad_video_show")->text(), "ad_video_show(ad_video_position=screen_finish)");
    // One frame has run since the press, so these 119 make 120, one short of kVideoFrames. The
    // three after them make 123, past the end of the video, its reward and its close.
    frames(kVideoFrames - 2);
    EXPECT_EQ(rewards, 0) << "still playing";
    frames(3);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(rewardThreads[0], std::this_thread::get_id());
    EXPECT_EQ(log.last("ad_video_reward")->text(),
              "ad_video_reward(ad_video_position=screen_finish,ad_video_rewardType=x2_coin)");
    EXPECT_FALSE(ads->videoIsLoaded) << "closed";
    EXPECT_FALSE(screen->shown);
    frames(kLoadFrames);
    EXPECT_TRUE(ads->videoIsLoaded) << "the next video, requested at the close";
    EXPECT_EQ(log.last("ad_video_load_success")->text(), "ad_video_load_success(ad_video_position=screen_finish)")
        << "with the position of the show before it";
    for (const auto& e : log.events) EXPECT_EQ(e.thread, std::this_thread::get_id()) << e.name << " logged off the main thread";
}

TEST_F(AdsControllerTest, AVideoClosedEarlyEarnsNothingAndTheNextOneIsRequested) {
    launch();
    frames(kLoadFrames);
    press("screen_revive", "revive");
    frames(30);
    ASSERT_TRUE(screen->closeButton);
    screen->closeButton();
    // Runs past the moment the full video would have ended, so a reward that was only delayed by
    // the early close would show up here.
    frames(kVideoFrames);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(log.count("ad_video_reward"), 0);
    EXPECT_EQ(log.count("ad_video_show"), 1);
    frames(kLoadFrames);
    EXPECT_TRUE(ads->videoIsLoaded);
}

TEST_F(AdsControllerTest, TwoPressesWhileLoadingMakeTwoRequestsAndTheFirstLoadStillCounts) {
    launch();  // requests the first video
    auto first = ads->RewardedAd;
    frames(5);
    press("shop", "get_skin");
    auto second = ads->RewardedAd;
    frames(10);
    press("shop", "try_skin");
    EXPECT_EQ(noVideoNotices, 2);
    EXPECT_NE(second, first) << "each request replaces the ad object";
    EXPECT_NE(ads->RewardedAd, second);
    // 5 + 10 + 16 frames make 31 since launch, just enough for the first load. The second request
    // was made 5 frames after launch and is due at 36, the third at 46.
    frames(kLoadFrames - 15);
    EXPECT_TRUE(ads->videoIsLoaded) << "the first object's load";
    EXPECT_FALSE(ads->RewardedAd->isLoaded()) << "the current one is still loading";
    EXPECT_EQ(log.count("ad_video_load_success"), 1);
    // A press now shows nothing; only the callback, the position and the reward type are kept.
    press("popup_spin", "_");
    frames(1);
    EXPECT_FALSE(screen->shown);
    EXPECT_EQ(ads->position_VD, "popup_spin");
    EXPECT_EQ(ads->rewardType_VD, "_");
    EXPECT_TRUE(ads->onRewarded);
    EXPECT_EQ(Data::countVideo(), 0);
    // With the frame above this makes 63 since launch, past the last load at 46, so all three
    // objects have reported.
    frames(kLoadFrames);
    EXPECT_EQ(log.count("ad_video_load_success"), 3) << "each object reports its own load";
}

TEST_F(AdsControllerTest, EveryFifthViewUpToFiftyLogsBothMilestonesBeforeTheShow) {
    struct Case { int before; bool milestone; };
    // The count before the view decides: 4, 9 and 49 become 5, 10 and 50, which are milestones; 54
    // becomes 55, a multiple of five but above fifty; 5 becomes 6, no multiple.
    const Case cases[] = {{4, true}, {9, true}, {49, true}, {54, false}, {5, false}};
    for (const Case& c : cases) {
        // Each case needs its own world, because a second EventController next to a living one
        // removes itself. The log is cleared after the swap and before the launch, so it holds
        // this case's events alone.
        world = std::make_unique<engine::World>();
        Data::countVideo(c.before);
        Data::countTotalAds(c.before);
        Data::day(2);
        Data::session(7);
        log.events.clear();
        launch();
        frames(kLoadFrames);
        press("screen_finish", "earn_coin");
        frames(1);
        const std::string n = std::to_string(c.before + 1);
        // Comparing whole lists checks order and absence together: for 4 views before, it must be
        // campaign_ad_video_view_5, campaign_ad_total_view_5, ad_video_show, and for 5 before,
        // ad_video_show alone.
        std::vector<std::string> expected;
        if (c.milestone) expected = {"campaign_ad_video_view_" + n, "campaign_ad_total_view_" + n};
        expected.push_back("ad_video_show");
        std::vector<std::string> shown;
        for (const auto& e : log.events)
            if (e.name.starts_with("campaign_ad") || e.name == "ad_video_show") shown.push_back(e.name);
        EXPECT_EQ(shown, expected) << c.before;
        if (c.milestone) {
            EXPECT_EQ(log.last("campaign_ad_video_view_" + n)->text(), "campaign_ad_video_view_" + n + "(day=2,session=7)");
            EXPECT_EQ(log.last("campaign_ad_total_view_" + n)->text(), "campaign_ad_total_view_" + n + "(day=2,session=7)");
        }
        EXPECT_EQ(Data::countVideo(), c.before + 1);
    }
}

TEST_F(AdsControllerTest, APaidEventLogsItsSixParametersAndReportsTheRevenue) {
    settings.valueMicros = 1234567;
    launch();
    frames(kLoadFrames);
    press("screen_finish", "x2_coin");
    frames(1);
    ASSERT_TRUE(log.last("paid_ad_impressions"));
    const auto& p = log.last("paid_ad_impressions")->parameters;
    ASSERT_EQ(p.size(), 6u);
    EXPECT_EQ(p[0].name, "value");
    // Exact equality works because the test does the same float division and widens the result
    // afterwards; dividing in double would give a slightly different number.
    EXPECT_EQ(std::get<double>(p[0].value), static_cast<double>(1234567 / 1000000.0f)) << "single precision";
    // Cuts the text at the first comma to leave out the value, which the stream prints with six
    // digits as #1.23457 and which is checked exactly above.
    EXPECT_EQ(log.last("paid_ad_impressions")->text().substr(log.last("paid_ad_impressions")->text().find(",")),
              ",valuemicros=1234567,precision=Estimated,currency=USD,adunitid=house-unit,network=HouseAdNetworkAdapter)");
    EXPECT_EQ(ads->unitid, "house-unit");
    EXPECT_EQ(ads->adnetwork, engine::kHouseAdAdapter);
    ASSERT_EQ(revenue.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(revenue[0].revenue), 1.234567f);
    EXPECT_EQ(revenue[0].currency, "USD");
    EXPECT_EQ(revenue[0].parameters, (std::map<std::string, std::string>{{"adUnitId", "house-unit"}}));
}

TEST_F(AdsControllerTest, WorkerThreadEventsTouchTheGameOnlyWhenTheDispatcherRuns) {
    launch();
    // The load ends in frame kLoadFrames - 1, raised on the network's worker thread: the game sees
    // it only at the next frame's drain.
    frames(kLoadFrames - 1);
    EXPECT_FALSE(ads->videoIsLoaded);
    EXPECT_EQ(log.count("ad_video_load_success"), 0);
    frames(1);
    EXPECT_TRUE(ads->videoIsLoaded);
    // No frame runs between this press and the next check, so the opening event is still waiting
    // in the dispatcher.
    press("screen_finish", "x2_coin");
    EXPECT_EQ(Data::countVideo(), 0) << "the opening is counted in a later frame";
    frames(1);
    EXPECT_EQ(Data::countVideo(), 1);
}

TEST_F(AdsControllerTest, WithoutANetworkNothingIsRequestedAndEachPressTriesAgain) {
    online = false;
    launch();
    frames(kLoadFrames);
    EXPECT_FALSE(ads->RewardedAd);
    // An empty position shows that the launch request stopped before storing anything, not that it
    // was made and failed.
    EXPECT_TRUE(ads->position_VD.empty());
    press("screen_revive", "revive");
    press("screen_revive", "revive");
    EXPECT_EQ(noVideoNotices, 2);
    online = true;
    press("screen_revive", "revive");
    frames(kLoadFrames);
    EXPECT_TRUE(ads->videoIsLoaded);
    EXPECT_EQ(ads->position_VD, "screen_revive");
}

}  // namespace
}  // namespace game
