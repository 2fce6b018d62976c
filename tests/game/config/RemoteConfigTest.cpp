// RemoteConfig: the launch sequence, the read that stops at the first bad key, the copy into
// the store that never wipes a table with nothing, the copy-if-missing mark and the singleton.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/GameSetup.h"
#include "game/config/RemoteConfig.h"
#include "game/save/Data.h"
#include "tests/game/save/SaveStoreFixture.h"

namespace game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// What the fake service holds; the client answers at once.
struct FakeService {
    // A client sees these only after activate has copied them, so they have to be filled in before
    // the launch.
    std::map<std::string, std::string> values;
    engine::DependencyStatus dependencies = engine::DependencyStatus::Available;
    engine::LastFetchStatus status = engine::LastFetchStatus::Success;
    // Counted across clients, so a test can tell whether a second launch sequence ran.
    int clients = 0, fetches = 0;
    engine::FetchFailureReason reason = engine::FetchFailureReason::Error;  // of a failure
    std::optional<engine::FetchOutcome> outcome;  // else completed on success, faulted otherwise
};

// Runs each callback before the call returns, so with this client a launch needs no further frames
// to finish. It holds a reference to the service, which therefore has to outlive it.
class FakeClient : public engine::RemoteConfigClient {
public:
    explicit FakeClient(FakeService& s) : s_(s) { ++s_.clients; }
    void checkDependencies(std::function<void(engine::DependencyStatus)> done) override { done(s_.dependencies); }
    void setDefaults(std::map<std::string, std::string> d) override { defaults_ = std::move(d); }
    // An explicit outcome wins. Without one, Success gives Completed and any other status gives
    // Faulted, Pending included, so a case with a completed fetch that is still pending has to set
    // the outcome itself.
    void fetch(double, std::function<void(engine::FetchOutcome)> done) override {
        ++s_.fetches;
        done(s_.outcome ? *s_.outcome
                        : s_.status == engine::LastFetchStatus::Success ? engine::FetchOutcome::Completed
                                                                        : engine::FetchOutcome::Faulted);
    }
    engine::RemoteConfigInfo info() const override {
        // The reason is passed on only for a failure. The throttled case looks for this same end
        // time in the log.
        return {s_.status, s_.status == engine::LastFetchStatus::Failure ? s_.reason : engine::FetchFailureReason::None,
                1700000000000, 42};
    }
    void activate(std::function<void(bool)> done) override {
        // A snapshot: until this runs, getValue can answer only from the defaults.
        active_ = s_.values;
        done(true);
    }
    engine::RemoteValue getValue(std::string_view key) const override {
        // Activated values win over defaults, and the source tells the caller which of the two it
        // got. A key found in neither gives an empty RemoteValue.
        if (auto it = active_.find(std::string(key)); it != active_.end()) return {it->second, engine::ValueSource::Remote};
        if (auto it = defaults_.find(std::string(key)); it != defaults_.end()) return {it->second, engine::ValueSource::Default};
        return {};
    }
private:
    FakeService& s_;
    std::map<std::string, std::string> active_, defaults_;
};

// One acceptable text for each of the nine values in StoreView. Tests copy it into the service and
// spoil single entries there, so a difference in the store can be traced to that entry.
const std::map<std::string, std::string> kFullDocument = {
    {"time_auto_run_game", "5"},        {"free_respawns", "2"},
    {"time_bonus_flip", "0.25"},        {"live_game_strem", "true"},
    {"map_load_oder", "A01_A02"},       {"config_map", "{\"map\":[]}"},
    {"coin_levelcomplete", "{\"star_0\":1}"}, {"config_level_unlock_skin", "{\"coinRandomUnlock\":9}"},
    {"config_spin", "{\"spin\":[]}"},
};

// The store as the game reads it.
struct StoreView {
    int time, respawns;
    float flip;
    bool live;
    std::string order, map, coin, unlock, spin;
    static StoreView read() {
        return {Data::Time_auto_run_game(), Data::Free_respawns(), Data::Time_bonus_flip(), Data::Live_game_strem(),
                Data::Map_load_oder(), Data::Config_map(), Data::Coin_levelcomplete(), Data::Config_level_unlock_skin(),
                Data::Config_spin()};
    }
    // Compares the float exactly, which works for the expected literals because 0.25 and 0 have
    // exact binary forms.
    bool operator==(const StoreView&) const = default;
};
// Lets gtest print the values of both sides when a comparison of two views fails.
std::ostream& operator<<(std::ostream& o, const StoreView& v) {
    return o << v.time << ' ' << v.respawns << ' ' << v.flip << ' ' << v.live << ' ' << v.order << ' ' << v.map << ' '
             << v.coin << ' ' << v.unlock << ' ' << v.spin;
}

// What an earlier launch left in the store.
void storeEarlierCopy() {
    // 7, 0.7 and "old" differ both from kFullDocument and from the built-in 3, 3, 0 and "_", so a
    // test can tell where a value came from. The flag cannot show this, since false is also its
    // built-in value.
    Data::Time_auto_run_game(7);
    Data::Free_respawns(7);
    Data::Time_bonus_flip(0.7f);
    Data::Live_game_strem(false);
    // The unary plus turns each lambda into a plain function pointer; without it the list would
    // hold five different types and the loop would not compile.
    for (auto set : {+[](std::string_view t) { Data::Map_load_oder(t); }, +[](std::string_view t) { Data::Config_map(t); },
                     +[](std::string_view t) { Data::Coin_levelcomplete(t); },
                     +[](std::string_view t) { Data::Config_level_unlock_skin(t); },
                     +[](std::string_view t) { Data::Config_spin(t); }})
        set("old");
}

class RemoteConfigTest : public test::SaveStoreTest {
protected:
    void SetUp() override {
        SaveStoreTest::SetUp();
        // The factory is static and captures this fixture, so it has to be set before a
        // RemoteConfig launches and cleared in TearDown, or a later test would call into a
        // destroyed fixture.
        RemoteConfig::clientFactory = [this](engine::World&) { return std::make_unique<FakeClient>(service); };
    }
    void TearDown() override {
        // The world goes first, so its objects are destroyed while the service and the base
        // fixture's store are still there.
        world.reset();
        RemoteConfig::clientFactory = {};
        SaveStoreTest::TearDown();
    }
    // Adds the component and runs one frame, which is enough for the fake client; a backend with
    // latency is still fetching on return. The world owns the result, so the pointer must not be
    // used once the world is replaced.
    RemoteConfig* launch() {
        RemoteConfig* rc = world->createObject("RemoteConfig")->addComponent<RemoteConfig>();
        world->frame(kFrame);
        return rc;
    }

    // Declared before the world so that it is destroyed after it, as the clients refer to it.
    FakeService service;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

TEST_F(RemoteConfigTest, ALaunchCopiesEveryFetchedValueIntoTheStore) {
    service.values = kFullDocument;
    engine::log::Capture capture;
    RemoteConfig* rc = launch();
    EXPECT_EQ(rc->dependencyStatus, engine::DependencyStatus::Available);
    EXPECT_TRUE(rc->fetchSettled());
    EXPECT_EQ(StoreView::read(), (StoreView{5, 2, 0.25f, true, "A01_A02", "{\"map\":[]}", "{\"star_0\":1}",
                                            "{\"coinRandomUnlock\":9}", "{\"spin\":[]}"}));
    EXPECT_TRUE(RemoteConfig::storeHasCopy());
    for (const char* line : {"Fetching data...", "Fetch completed successfully!", "Remote data loaded and ready",
                             "Remote config ready!"})
        EXPECT_TRUE(capture.contains(line)) << line;
    // This key is not in kFullDocument, so the answer shows that RemoteConfig handed its defaults
    // to the client.
    EXPECT_EQ(rc->client()->getValue("config_test_string").asString(), "default local string");
}

// Values written from the command line (--pref) outlive the copy of the remote values.
TEST_F(RemoteConfigTest, KeysPinnedOnTheCommandLineKeepTheirValue) {
    service.values = kFullDocument;
    // The pinned list below holds key names only; the values to keep are those already in the
    // store. 9 differs from the fetched 2, so a copy that ignored the pin would show.
    Data::Map_load_oder("../../etc_passwd");
    Data::Free_respawns(9);
    LaunchOptions pinned;
    pinned.pinnedPrefs = {"map_load_oder", "free_respawns"};
    installGame(*world, &store(), pinned);
    launch();
    EXPECT_EQ(Data::Map_load_oder(), "../../etc_passwd");
    EXPECT_EQ(Data::Free_respawns(), 9);
    EXPECT_EQ(Data::Config_map(), "{\"map\":[]}");  // the others are copied as usual
    uninstallGame();
    // Set again after the uninstall, so Data uses the fixture's store whatever uninstallGame left
    // behind.
    Data::setStore(&store());
}

TEST_F(RemoteConfigTest, NoDependenciesOrAFetchThatDidNotSucceedLeaveTheStoreAsItWas) {
    using engine::FetchFailureReason;
    using engine::FetchOutcome;
    using engine::LastFetchStatus;
    // An empty outcome lets the fake derive it from the status. Each text in logged has to appear
    // in the captured log.
    struct Case {
        const char* name;
        engine::DependencyStatus deps;
        LastFetchStatus status;
        FetchFailureReason reason;
        std::optional<FetchOutcome> outcome;
        int fetches;
        std::vector<const char*> logged;
    };
    const auto available = engine::DependencyStatus::Available;
    const Case cases[] = {
        {"no dependencies", engine::DependencyStatus::UnavailableMissing, LastFetchStatus::Success,
         FetchFailureReason::None, {}, 0, {"could not resolve all dependencies", "UnavailableMissing"}},
        {"error", available, LastFetchStatus::Failure, FetchFailureReason::Error, {}, 1,
         {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"throttled", available, LastFetchStatus::Failure, FetchFailureReason::Throttled, {}, 1,
         {"Fetch encountered an error.", "Fetch throttled until 1700000000000"}},
        {"cancelled", available, LastFetchStatus::Failure, FetchFailureReason::Error, FetchOutcome::Cancelled, 1,
         {"Fetch canceled.", "Fetch failed for unknown reason"}},
        {"still pending", available, LastFetchStatus::Pending, FetchFailureReason::None, FetchOutcome::Completed, 1,
         {"Fetch completed successfully!", "Latest Fetch call still pending."}},
    };
    for (const Case& c : cases) {
        freshStore();
        // A new world for each case, because a RemoteConfig left over from the previous one would
        // make the next copy destroy itself.
        world = std::make_unique<engine::World>();
        // Assigned in place, which also sets the counters back to 0, so fetches below counts this
        // case alone.
        service = FakeService();
        service.values = kFullDocument;
        service.dependencies = c.deps;
        service.status = c.status;
        service.reason = c.reason;
        service.outcome = c.outcome;
        storeEarlierCopy();
        // Taken after the earlier copy is written and before the launch; comparing with it shows
        // that not even built-in values were stored.
        const StoreView before = StoreView::read();
        engine::log::Capture capture;
        RemoteConfig* rc = launch();
        EXPECT_EQ(service.fetches, c.fetches) << c.name;
        EXPECT_EQ(StoreView::read(), before) << c.name;
        for (const char* line : c.logged) EXPECT_TRUE(capture.contains(line)) << c.name << ": " << line;
        EXPECT_FALSE(capture.contains("Remote data loaded")) << c.name;
        // A failed or cancelled fetch counts as settled, and so do missing dependencies, where
        // nothing was fetched. Only the pending case stays open, although its fetch call reported
        // completion.
        EXPECT_EQ(rc->fetchSettled(), c.status != LastFetchStatus::Pending) << c.name;
    }
}

TEST_F(RemoteConfigTest, ReadingStopsAtTheFirstBadKeyAndTablesNotReceivedKeepTheirStoredText) {
    // The key is the single entry to spoil; an empty text removes it from the document.
    struct Case { const char* name; const char* key; std::optional<std::string> text; StoreView expected; };
    // The rows follow the reading order. With "maybe" for the flag, 5, 2 and 0.25 have already
    // been read, the flag falls to the built-in false, and the tables behind it keep "old". With a
    // bad first key nothing is read, so the built-in 3, 3 and 0 replace the earlier 7, 7 and 0.7.
    const Case cases[] = {
        // Built-in numbers and flag stored, every table kept.
        {"first key not a number", "time_auto_run_game", "abc", {3, 3, 0, false, "old", "old", "old", "old", "old"}},
        {"flag not a flag", "live_game_strem", "maybe", {5, 2, 0.25f, false, "old", "old", "old", "old", "old"}},
        {"config_map missing", "config_map", std::nullopt,
         {5, 2, 0.25f, true, "A01_A02", "old", "old", "old", "old"}},
        {"last key missing", "config_spin", std::nullopt,
         {5, 2, 0.25f, true, "A01_A02", "{\"map\":[]}", "{\"star_0\":1}", "{\"coinRandomUnlock\":9}", "old"}},
        // A table that is not JSON is stored as received: its reader falls back.
        {"table not JSON", "config_map", "not json",
         {5, 2, 0.25f, true, "A01_A02", "not json", "{\"star_0\":1}", "{\"coinRandomUnlock\":9}", "{\"spin\":[]}"}},
    };
    for (const Case& c : cases) {
        freshStore();
        world = std::make_unique<engine::World>();
        service = FakeService();
        service.values = kFullDocument;
        if (c.text) service.values[c.key] = *c.text; else service.values.erase(c.key);
        storeEarlierCopy();
        engine::log::Capture capture;
        launch();
        EXPECT_EQ(StoreView::read(), c.expected) << c.name;
        // Text that is not JSON does not count as a bad key, so no log line is asked for there. An
        // empty optional compares unequal to the text, so the rows with a missing key are checked
        // too.
        if (c.text != "not json") {
            EXPECT_TRUE(capture.contains(std::string("\"") + c.key + "\"")) << c.name;
        }
    }
}

TEST_F(RemoteConfigTest, NumbersOutsideTheirSaneRangeAreRefusedForTheBuiltInValues) {
    service.values = kFullDocument;
    // The largest 64-bit integer parses but does not fit an int. Cut to 32 bits it would become
    // -1, and the negative value below would become a plausible 1, so the range has to be checked
    // before narrowing.
    service.values["time_auto_run_game"] = "9223372036854775807";
    service.values["free_respawns"] = "-9223372036854775807";
    // A valid double, but far beyond the largest float of about 3.4e38.
    service.values["time_bonus_flip"] = "1e300";
    engine::log::Capture capture;
    launch();
    EXPECT_EQ(Data::Time_auto_run_game(), 3);
    EXPECT_EQ(Data::Free_respawns(), 3);
    EXPECT_EQ(Data::Time_bonus_flip(), 0.0f);
    EXPECT_TRUE(capture.contains("\"free_respawns\" is -9223372036854775807, outside its sane range"));
    // Unlike text that cannot be parsed, a number out of range does not stop the reading, so the
    // keys after it still arrive.
    EXPECT_EQ(Data::Map_load_oder(), kFullDocument.at("map_load_oder")) << "reading goes on after a refusal";
}

TEST_F(RemoteConfigTest, TheCopyIfMissingMarkNeverLetsBuiltInsReplaceFetchedValues) {
    service.dependencies = engine::DependencyStatus::UnavailableOther;  // a run that fetches nothing
    // No RemoteConfig running: nothing to copy, and no mark.
    RemoteConfig::saveDataConfigIfMissing();
    EXPECT_FALSE(RemoteConfig::storeHasCopy());
    EXPECT_EQ(Data::Map_load_oder(), "_");

    // First copy: the built-ins, tables left unwritten, and the mark.
    launch();
    // The launch stored nothing, as it had no dependencies; this call makes the copy. The tables
    // still read "_", the value of a key that was not written, so no empty text hides the missing
    // data.
    RemoteConfig::saveDataConfigIfMissing();
    EXPECT_TRUE(RemoteConfig::storeHasCopy());
    EXPECT_EQ(StoreView::read(), (StoreView{3, 3, 0, false, "_", "_", "_", "_", "_"}));

    // A later launch finds fetched values under the mark and keeps them.
    storeEarlierCopy();
    const StoreView fetched = StoreView::read();
    RemoteConfig::saveDataConfigIfMissing();
    EXPECT_EQ(StoreView::read(), fetched);
}

TEST_F(RemoteConfigTest, TheMarkIsWrittenOnlyWhenTheStoreTookTheCopy) {
    service.dependencies = engine::DependencyStatus::UnavailableOther;
    RemoteConfig* rc = launch();
    Data::setStore(nullptr);  // every write is dropped
    engine::log::Capture capture;
    // Called directly, so the copy is attempted whatever the mark says.
    rc->SaveDataConfig();
    // Attached again before the checks, which have to read the real store.
    Data::setStore(&store());
    EXPECT_FALSE(RemoteConfig::storeHasCopy());
    EXPECT_TRUE(capture.contains("did not take the whole copy"));
    // 0 is what an unwritten number reads as; the built-in 3 would mean that the copy had got
    // through.
    EXPECT_EQ(Data::Free_respawns(), 0);
    RemoteConfig::saveDataConfigIfMissing();  // the gameplay scene tries again
    EXPECT_TRUE(RemoteConfig::storeHasCopy());
    EXPECT_EQ(Data::Free_respawns(), 3);
}

TEST_F(RemoteConfigTest, ASecondCopyDestroysItselfAndTheFirstRunsTheLaunchOnce) {
    service.values = kFullDocument;
    RemoteConfig* first = launch();
    engine::Object* second = world->createObject("RemoteConfig (2)");
    second->addComponent<RemoteConfig>();
    // The second component launches in this frame, and its object is gone by the end of it. The
    // counters staying at 1 show that it neither asked for a client nor fetched.
    world->frame(kFrame);
    EXPECT_EQ(RemoteConfig::instance.get(), first);
    EXPECT_EQ(world->find("RemoteConfig (2)"), nullptr);
    EXPECT_EQ(service.clients, 1);
    EXPECT_EQ(service.fetches, 1);
}

// The embedded backend end to end: the document under the asset root lands in the store a few
// frames after launch, once its latency has passed.
TEST_F(RemoteConfigTest, TheEmbeddedBackendServesTheAssetDocument) {
    // The process id keeps test processes running at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("moto-rc-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the client can read it.
    std::ofstream(root / "config" / "remote_config.json") << R"({"time_auto_run_game":"3","free_respawns":"3",
        "time_bonus_flip":"0.2","live_game_strem":"false","map_load_oder":"A01_A02_A03","config_map":"{}",
        "coin_levelcomplete":"{}","config_level_unlock_skin":"{}","config_spin":"{}"})";
    // The asset root is shared by the whole process, so it is remembered here and put back at the
    // end for later tests.
    const std::string previousRoot = engine::Content::assetRoot();
    engine::Content::setAssetRoot(root.string());
    // Replaces the fake set in SetUp, and has to come before launch, where the client is made.
    RemoteConfig::clientFactory = [](engine::World& w) { return engine::makeDefaultRemoteConfigClient(w, {"", 0.1}); };

    RemoteConfig* rc = launch();
    // The launch ran a single frame of about 0.017 s, well short of the 0.1 s latency.
    EXPECT_FALSE(rc->fetchSettled());
    EXPECT_EQ(Data::Map_load_oder(), "_") << "nothing lands before the latency";
    // 0.1 s is about six frames at 60 per second, so ten leave some room. The limit makes a fetch
    // that does not settle fail the next check instead of hanging the test.
    for (int i = 0; i < 10 && !rc->fetchSettled(); ++i) world->frame(kFrame);
    EXPECT_TRUE(rc->fetchSettled());
    EXPECT_EQ(Data::Map_load_oder(), "A01_A02_A03");
    EXPECT_FLOAT_EQ(Data::Time_bonus_flip(), 0.2f);

    engine::Content::setAssetRoot(previousRoot);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace game
