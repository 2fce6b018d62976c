// Sessions and days: each launch counts a session; a launch on another date than the counted
// day counts one day, however far away and in whichever direction the date moved; the first
// thirty of each log a milestone; the first launch logs the first open and activates the app on
// the social SDK; every launch ends with general_user_active.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/SocialClient.h"
#include "game/analytics/EventController.h"
#include "game/save/Data.h"
#include "game/session/SeamlessData.h"
#include "tests/game/analytics/EventRecorder.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

struct SocialCalls {
    std::vector<std::string> calls;
    bool initialised = false;
};

class FakeSocial : public engine::SocialClient {
public:
    explicit FakeSocial(SocialCalls& c) : c_(c) {}
    bool isInitialized() const override { return c_.initialised; }
    void initialize(std::function<void()> done) override {
        c_.calls.push_back("initialize");
        c_.initialised = true;
        pending_ = std::move(done);  // completes later, as a real SDK does
    }
    void activateApp() override { c_.calls.push_back("activateApp"); }
    void complete() {
        if (auto done = std::move(pending_)) done();
    }

private:
    SocialCalls& c_;
    std::function<void()> pending_;
};

class LaunchTest : public test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        EventController::clientFactory = [this] { return std::make_unique<test::RecordingAnalyticsClient>(log); };
        SeamlessData::today = [this] { return date; };
        SeamlessData::socialFactory = [this](engine::World&) {
            auto s = std::make_unique<FakeSocial>(social);
            lastSocial = s.get();
            return s;
        };
    }
    void TearDown() override {
        world.reset();
        EventController::clientFactory = {};
        SeamlessData::today = {};
        SeamlessData::socialFactory = {};
        SaveStoreTest::TearDown();
    }
    // One app launch on `on`: the start scene's persistent objects and their first frame.
    std::vector<std::string> launch(const std::string& on) {
        date = on;
        log.events.clear();
        lastSocial = nullptr;
        world = std::make_unique<engine::World>();
        world->createObject("SeamlessData")->addComponent<SeamlessData>();
        world->createObject("EventController")->addComponent<EventController>();
        world->frame(1.0f / 60);
        return log.names();
    }
    std::string activeParameters() const {
        const auto* e = log.last("general_user_active");
        return e ? e->text() : "none";
    }

    test::EventLog log;
    SocialCalls social;
    FakeSocial* lastSocial = nullptr;
    std::string date = "05-03-2024";
    std::unique_ptr<engine::World> world;
};

using Names = std::vector<std::string>;

TEST_F(LaunchTest, TheFirstLaunchCountsSessionOneOnDayZeroAndActivatesTheApp) {
    EXPECT_EQ(launch("05-03-2024"), (Names{"campaign_session_1", "campaign_first_open", "general_user_active"}));
    EXPECT_EQ(activeParameters(), "general_user_active(day=0,session=1)");
    EXPECT_EQ(Data::session(), 1);
    EXPECT_EQ(Data::session_in_day(), 1);
    EXPECT_EQ(Data::day(), 0);
    EXPECT_EQ(Data::now(), "05-03-2024");
    EXPECT_TRUE(Data::theFirstDay());
    EXPECT_EQ(SeamlessData::instance->saveDay, "05-03-2024");
    // Not initialised yet: initialise, and activate when that completes.
    EXPECT_EQ(social.calls, (Names{"initialize"}));
    ASSERT_TRUE(lastSocial);
    lastSocial->complete();
    EXPECT_EQ(social.calls, (Names{"initialize", "activateApp"}));

    // An SDK already initialised activates at once; a later launch never does.
    Data::theFirstDay(false);
    social.calls.clear();
    launch("05-03-2024");
    EXPECT_EQ(social.calls, (Names{"activateApp"}));
    social.calls.clear();
    launch("05-03-2024");
    EXPECT_TRUE(social.calls.empty());
}

TEST_F(LaunchTest, ADayIsCountedWhenTheDateDiffersFromTheCountedDay) {
    struct Step { const char* date; int day, sessionInDay; Names events; };
    const Step steps[] = {
        {"05-03-2024", 0, 1, {"campaign_session_1", "campaign_first_open", "general_user_active"}},
        {"05-03-2024", 0, 2, {"campaign_session_2", "general_user_active"}},   // the same date
        {"06-03-2024", 1, 1, {"campaign_session_3", "campaign_day_1", "general_user_active"}},  // the next date
        {"13-03-2024", 2, 1, {"campaign_session_4", "campaign_day_2", "general_user_active"}},  // a week away: one day
        {"13-03-2024", 2, 2, {"campaign_session_5", "general_user_active"}},
        {"01-01-2024", 3, 1, {"campaign_session_6", "campaign_day_3", "general_user_active"}},  // the clock set back
    };
    for (const Step& s : steps) {
        EXPECT_EQ(launch(s.date), s.events) << s.date;
        EXPECT_EQ(Data::day(), s.day) << s.date;
        EXPECT_EQ(Data::session_in_day(), s.sessionInDay) << s.date;
        EXPECT_EQ(Data::now(), s.date);
        EXPECT_EQ(activeParameters(), "general_user_active(day=" + std::to_string(s.day) + ",session=" +
                                          std::to_string(Data::session()) + ")");
    }
}

TEST_F(LaunchTest, MilestonesEndAtTheThirtiethSessionAndDay) {
    Data::theFirstDay(true);
    Data::now("05-03-2024");
    Data::session(29);
    Data::day(29);
    EXPECT_EQ(launch("06-03-2024"), (Names{"campaign_session_30", "campaign_day_30", "general_user_active"}));
    EXPECT_EQ(launch("07-03-2024"), (Names{"general_user_active"})) << "the 31st session on the 31st day";
    EXPECT_EQ(activeParameters(), "general_user_active(day=31,session=31)");
}

TEST_F(LaunchTest, ASecondCopyOfTheStartSceneCountsNothing) {
    launch("05-03-2024");
    world->createObject("SeamlessData (2)")->addComponent<SeamlessData>();
    world->frame(1.0f / 60);
    EXPECT_EQ(Data::session(), 1);
    EXPECT_EQ(log.count("general_user_active"), 1);
}

}  // namespace
}  // namespace game
