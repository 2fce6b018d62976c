// The event catalogue as one table: every event the game logs on a walk through a launch, a
// level, a death and a revive by video, a restart, a win and the next level has its catalogue
// name and exactly its parameters, in order and of their kind; every event of the parts of the
// game that log them shows up.
#include <map>
#include <set>

#include "tests/game/session/SessionFixture.h"

namespace game::test {
namespace {

enum Kind { Text, Number };
struct Param { const char* name; Kind kind; };
struct Entry {
    const char* name;    // the whole name, or the prefix of a milestone ("campaign_session_")
    bool milestone;      // a count follows the prefix
    std::vector<Param> parameters;
    bool walked;         // the walk below logs it
};

const std::vector<Entry> kCatalogue = {
    {"campaign_first_open", false, {}, false},  // the first launch: LaunchTest
    {"campaign_session_", true, {}, true},
    {"campaign_day_", true, {}, false},  // a new day: LaunchTest
    {"general_user_active", false, {{"day", Text}, {"session", Text}}, true},
    {"loading_start", false, {}, false},
    {"loading_end", false, {{"loading_time", Number}}, true},
    {"level_start", false, {{"level_name", Text}, {"day", Text}, {"session", Text}}, true},
    {"first_level_start", false, {{"level_name", Text}, {"day", Text}, {"session", Text}}, true},
    {"level_win", false, {{"level_name", Text}, {"day", Text}, {"session", Text}}, true},
    {"first_level_win", false, {{"level_name", Text}, {"day", Text}, {"session", Text}}, true},
    {"campaign_complete_level_", true, {{"day", Text}, {"session", Text}}, true},
    {"gameplay_next", false, {{"level_name", Text}}, true},
    {"gameplay_restart", false, {{"level_name", Text}}, true},
    {"gameplay_revive", false, {{"level_name", Text}}, true},
    {"rate_show", false, {{"rate_position", Text}}, false},
    {"rate_notNow", false, {}, false},
    {"rate_submit", false, {{"rate_star", Number}}, false},
    {"open_shop", false, {}, false},
    {"get_skin", false, {{"name_skin", Text}}, false},
    {"try_skin", false, {{"name_skin", Text}}, false},
    {"unlock_random_skin", false, {{"name_skin", Text}}, false},
    {"video_show_getskin", false, {}, false},
    {"video_show_tryskin", false, {}, false},
    {"click_on_tarvo", false, {}, false},
    {"ad_video_load_success", false, {{"ad_video_position", Text}}, true},
    {"ad_video_load_failed", false, {{"ad_video_position", Text}}, true},
    {"ad_video_show", false, {{"ad_video_position", Text}}, true},
    {"ad_video_reward", false, {{"ad_video_position", Text}, {"ad_video_rewardType", Text}}, true},
    {"campaign_ad_video_view_", true, {{"day", Text}, {"session", Text}}, true},
    {"campaign_ad_total_view_", true, {{"day", Text}, {"session", Text}}, true},
    {"paid_ad_impressions", false,
     {{"value", Number}, {"valuemicros", Text}, {"precision", Text}, {"currency", Text}, {"adunitid", Text},
      {"network", Text}},
     true},
};

const Entry* entryFor(const std::string& name) {
    for (const Entry& e : kCatalogue) {
        if (!e.milestone && name == e.name) return &e;
        if (e.milestone && name.starts_with(e.name)) {
            const std::string count = name.substr(std::string(e.name).size());
            if (!count.empty() && count.find_first_not_of("0123456789") == std::string::npos && count[0] != '0') return &e;
        }
    }
    return nullptr;
}

class EventCatalogueTest : public SessionTest {};

TEST_F(EventCatalogueTest, EveryLoggedEventHasItsCatalogueNameAndParameters) {
    for (const char* level : {"A00", "A01", "A02"}) writeLevel(level);
    Data::Map_load_oder("A01_A02");
    Data::theFirstDay(true);
    Data::now(kFixtureDate);
    Data::day(2);
    Data::session(6);
    Data::countCompleteLevel(4);
    Data::countVideo(4);
    Data::countTotalAds(4);
    Data::Free_respawns(0);

    buildScene();  // the launch, then level 1
    frames(1);
    services.lastAd->failToLoad();
    dispatch();
    // A death, and a revive for a video that pays.
    game->StopTime();
    LevelController::instance->panelReviveTrue();
    run(2.1f);
    game->btWatchVideoToRevive();
    videoReady();
    game->btWatchVideoToRevive();
    services.lastAd->pay({250000, "Estimated", "USD"});
    watchVideo();
    frames(2);  // the revive reloads the level
    game->ActionAfterRestart();
    frames(2);
    game->Finished();
    run(2.1f);
    game->btNextLevel();
    frames(2);

    std::set<std::string> seen;
    for (const auto& event : services.events) {
        const std::string name = event["name"];
        const Entry* entry = entryFor(name);
        ASSERT_TRUE(entry) << name << " is not in the catalogue";
        seen.insert(entry->name);
        const auto& parameters = event["parameters"];
        ASSERT_EQ(parameters.size(), entry->parameters.size()) << name << " " << parameters.dump();
        size_t i = 0;
        for (const auto& [key, value] : parameters.items()) {
            const Param& expected = entry->parameters[i++];
            EXPECT_EQ(key, expected.name) << name << " " << parameters.dump();
            EXPECT_EQ(value.is_number(), expected.kind == Number) << name << "." << key;
            EXPECT_EQ(value.is_string(), expected.kind == Text) << name << "." << key;
        }
        // The counters are the stored ones at the moment of logging.
        if (parameters.contains("session")) {
            EXPECT_EQ(parameters["session"], "7") << name;
        }
        if (parameters.contains("day")) {
            EXPECT_EQ(parameters["day"], "2") << name;
        }
    }
    for (const Entry& e : kCatalogue) {
        if (e.walked) {
            EXPECT_TRUE(seen.count(e.name)) << e.name << " was not logged";
        }
    }
    EXPECT_EQ(services.eventCount("campaign_session_7"), 1);
    EXPECT_EQ(services.eventCount("campaign_complete_level_5"), 1);
    EXPECT_EQ(services.eventCount("campaign_ad_video_view_5"), 1);
    const auto* paid = services.lastEvent("paid_ad_impressions");
    ASSERT_TRUE(paid);
    EXPECT_EQ((*paid)["parameters"].dump(),
              R"({"value":0.25,"valuemicros":"250000","precision":"Estimated","currency":"USD","adunitid":")" +
                  ads->video_ID + R"(","network":"TestAdapter"})");
}

}  // namespace
}  // namespace game::test
