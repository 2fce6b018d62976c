// Where a fresh install's tuning comes from, in whole headless runs: offline, the document
// shipped with the game; a configuration server over HTTP when one is set and answers; the
// built-in values (and the fallback level) when it does not.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "tests/app/scenario/Scenario.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// Each test rides level 1 briefly on a new install, then checks which level was played and what
// the run left in its save store. The source of the tuning is picked by an environment variable,
// which has to be set before the ride and is cleared after each test. What the shipped tuning
// should give is read from the shipped document itself, so editing that document does not break
// the test.
nlohmann::json shippedDocument() {
    std::ifstream in(engine::Content::assetRoot() + "/config/remote_config.json");
    return nlohmann::json::parse(in);
}

// The run's save store, after the run.
struct Stored {
    std::string order;
    int respawns;
    static Stored of(const scenario::GameRun& run) {
        auto prefs = engine::Preferences::open(run.dataDir());
        // The defaults "_" and -1 mark a key that was never stored, apart from a stored empty text
        // or 0.
        return {prefs->getString("map_load_oder", "_"), prefs->getInt("free_respawns", -1)};
    }
};

class RemoteTuningTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::setQuiet(true); }
    void TearDown() override {
        // Runs after a failed assertion too; a variable left set would send the next test's ride
        // to this test's server.
        unsetenv("MOTOFLIP_REMOTE_CONFIG");
        engine::log::setQuiet(false);
    }
    // Takes the run by reference, so the caller can open its data folder afterwards.
    nlohmann::json ride(scenario::GameRun& run) {
        run.options.level = 1;
        run.script("0 down gas\n").seconds(3);
        auto r = run.go();
        EXPECT_EQ(r.exitCode, 0);
        return r.report;
    }
};

TEST_F(RemoteTuningTest, AFreshInstallOfflinePlaysWithTheShippedTuning) {
    const nlohmann::json shipped = shippedDocument();
    scenario::GameRun run;
    const auto report = ride(run);
    EXPECT_EQ(report["levelName"], "A01") << report.dump();
    const Stored stored = Stored::of(run);
    EXPECT_EQ(stored.order, shipped["map_load_oder"]);
    // The document writes this number as text, so the stored integer is turned into text to
    // compare.
    EXPECT_EQ(std::to_string(stored.respawns), shipped["free_respawns"]);
}

TEST_F(RemoteTuningTest, AServerSetAsTheSourceTunesTheFirstLaunch) {
    nlohmann::json served = shippedDocument();
    // Starting with A02 sets this order apart from the shipped one, whose level 1 is A01.
    served["map_load_oder"] = "A02_A01";
    served["free_respawns"] = "5";
    // The handler refers to the served document, which must outlive the server and so is declared
    // first.
    test::LocalHttpServer server([&](const test::HttpExchange&) { return test::HttpReply::answer(200, served.dump()); });
    setenv("MOTOFLIP_REMOTE_CONFIG", server.url("/motoflip.json").c_str(), 1);
    scenario::GameRun run;
    const auto report = ride(run);
    EXPECT_EQ(report["levelName"], "A02") << "level 1 of the served order";
    EXPECT_EQ(Stored::of(run).respawns, 5);
    ASSERT_EQ(server.exchanges().size(), 1u);
    EXPECT_EQ(server.exchanges()[0].path, "/motoflip.json");
}

TEST_F(RemoteTuningTest, AServerThatCannotBeReachedLeavesTheBuiltInValues) {
    // Nothing listens on the discard port.
    setenv("MOTOFLIP_REMOTE_CONFIG", "http://127.0.0.1:9/motoflip.json", 1);
    scenario::GameRun run;
    const auto report = ride(run);
    // A01 here would mean the shipped document had stepped in for the server.
    EXPECT_EQ(report["levelName"], "A00") << "no level order: the fallback level";
    const Stored stored = Stored::of(run);
    EXPECT_EQ(stored.respawns, 3);
    EXPECT_EQ(stored.order, "_") << "no table text is stored";
}

}  // namespace
