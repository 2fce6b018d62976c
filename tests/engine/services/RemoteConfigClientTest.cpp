// The embedded remote-configuration backend: a document under the asset root reaches the
// values only through fetch, the latency, then activate; bad documents are failed fetches; the
// conversions a real client library makes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/RemoteConfigClient.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own asset root and world. Clients are locals of the test bodies, so they are
// destroyed before the world they were made with.
class RemoteConfigClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        // mkdtemp needs a template ending in six X characters and overwrites them in place, hence
        // a mutable string whose final text is the folder's path.
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-remote-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        std::filesystem::create_directories(root_ / "config");
        // The asset root is process-wide, so the old one is remembered before it is replaced and
        // put back in TearDown.
        previousRoot_ = Content::assetRoot();
        Content::setAssetRoot(root_.string());
    }
    void TearDown() override {
        Content::setAssetRoot(previousRoot_);
        // With an error code remove_all reports a failed cleanup without throwing, so leftovers in
        // the temp folder cannot fail a test.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so a fetch
    // started next reads the whole text.
    void writeDocument(const std::string& text) { std::ofstream(root_ / "config" / "remote_config.json") << text; }

    // Fetches with the given latency and steps frames until the completion (at most 2 s).
    std::optional<FetchOutcome> fetchAndWait(RemoteConfigClient& client, int* frames = nullptr) {
        std::optional<FetchOutcome> outcome;
        client.fetch(0, [&](FetchOutcome o) { outcome = o; });
        int n = 0;
        // 120 steps of 1/60 s make 2 s of world time. If the callback has not run by then, the
        // result stays empty and the caller's comparison fails instead of the test hanging.
        while (!outcome && n < 120) {
            world.frame(kFrame);
            ++n;
        }
        if (frames) *frames = n;
        return outcome;
    }

    World world;
    std::filesystem::path root_;
    std::string previousRoot_;
};

TEST_F(RemoteConfigClientTest, AFetchedDocumentIsServedAfterTheLatencyAndActivation) {
    writeDocument(R"({"free_respawns": "3", "time_bonus_flip": 0.25, "live_game_strem": false,
                      "map_load_oder": "A01_A02", "nested": {"no": 1}})");
    auto client = makeDefaultRemoteConfigClient(world, {"", 0.1});
    std::optional<DependencyStatus> deps;
    // The answer is checked only after one frame, so the client may deliver it from the world's
    // step rather than inside the call.
    client->checkDependencies([&](DependencyStatus s) { deps = s; });
    world.frame(kFrame);
    EXPECT_EQ(deps, DependencyStatus::Available);

    // Starts before the fetch, because the message about the skipped key is written while the
    // document is being read.
    log::Capture capture;
    int frames = 0;
    EXPECT_EQ(fetchAndWait(*client, &frames), FetchOutcome::Completed);
    // Six steps add up to about 0.1 s, and the completion is expected on the seventh.
    EXPECT_EQ(frames, 7) << "0.1 s of world time at 1/60 s a frame";
    EXPECT_EQ(client->info().lastFetchStatus, LastFetchStatus::Success);
    EXPECT_GT(client->info().fetchTimeMs, 0u);
    // An object as a value costs only that key: the fetch still completes and the other four keys
    // are served.
    EXPECT_TRUE(capture.contains("\"nested\"")) << "a key whose value is not a text is named in the log";

    EXPECT_EQ(client->getValue("free_respawns").source, ValueSource::Missing) << "nothing before activate";
    std::optional<bool> changed;
    // Activation publishes the fetched values, and the callback reports whether that changed
    // anything; here the client had none before, so it says true.
    client->activate([&](bool c) { changed = c; });
    world.frame(kFrame);
    EXPECT_EQ(changed, true);
    // The document holds the text "3" here but a bare number and a bare boolean for the next two
    // keys; all of them convert on reading.
    EXPECT_EQ(client->getValue("free_respawns").asInt64(), 3);
    EXPECT_EQ(client->getValue("time_bonus_flip").asDouble(), 0.25);
    EXPECT_EQ(client->getValue("live_game_strem").asBool(), false);
    EXPECT_EQ(client->getValue("map_load_oder").asString(), "A01_A02");
    EXPECT_EQ(client->getValue("nested").source, ValueSource::Missing);

    // The defaults arrive after activation on purpose: config_test_int is not in the document and
    // falls through to its default, while free_respawns stays 3 and does not become 9.
    client->setDefaults({{"config_test_int", "1"}, {"free_respawns", "9"}});
    EXPECT_EQ(client->getValue("config_test_int").source, ValueSource::Default);
    EXPECT_EQ(client->getValue("free_respawns").asInt64(), 3) << "fetched values win over defaults";
}

TEST_F(RemoteConfigClientTest, AnUnusableDocumentIsAFailedFetchWithTheReasonInTheLog) {
    // An empty document means that no file is written at all, which is different from a file with
    // bad contents.
    struct Case { const char* name; std::optional<std::string> document; std::string source; const char* logged; };
    const Case cases[] = {
        {"missing", std::nullopt, "", "no such file"},
        {"not JSON", "{\"free_respawns\": ", "", "expected a JSON object"},
        {"not an object", "[\"3\"]", "", "expected a JSON object"},
    };
    for (const Case& c : cases) {
        // Removes the previous row's file, so that each row sees only its own document or none.
        std::filesystem::remove(root_ / "config" / "remote_config.json");
        if (c.document) writeDocument(*c.document);
        auto client = makeDefaultRemoteConfigClient(world, {c.source, 0});
        log::Capture capture;
        EXPECT_EQ(fetchAndWait(*client), FetchOutcome::Faulted) << c.name;
        EXPECT_EQ(client->info().lastFetchStatus, LastFetchStatus::Failure) << c.name;
        EXPECT_EQ(client->info().failureReason, FetchFailureReason::Error) << c.name;
        EXPECT_TRUE(capture.contains(c.logged)) << c.name;
        // Activating after a failed fetch must publish nothing, and an empty callback is accepted.
        client->activate({});
        world.frame(kFrame);
        EXPECT_EQ(client->getValue("free_respawns").source, ValueSource::Missing) << c.name;
    }
}

TEST_F(RemoteConfigClientTest, AFileSourceAndASecondFetchWhilePending) {
    // The file lies outside the config folder, so it can be found only through the path given as
    // the source.
    const auto file = root_ / "elsewhere.json";
    std::ofstream(file) << R"({"config_spin": "{}"})";
    auto client = makeDefaultRemoteConfigClient(world, {file.string(), 0.05});
    std::optional<FetchOutcome> first, second;
    client->fetch(0, [&](FetchOutcome o) { first = o; });
    // Only one fetch runs at a time: the later request is answered Cancelled and the earlier one
    // still completes.
    client->fetch(0, [&](FetchOutcome o) { second = o; });
    // Ten frames are about 0.17 s, well past the 0.05 s latency.
    for (int i = 0; i < 10; ++i) world.frame(kFrame);
    EXPECT_EQ(first, FetchOutcome::Completed);
    EXPECT_EQ(second, FetchOutcome::Cancelled);
    client->activate({});
    world.frame(kFrame);
    // The value is a JSON string that happens to contain braces, so it is served as text and not
    // skipped like a nested object.
    EXPECT_EQ(client->getValue("config_spin").asString(), "{}");
}

TEST_F(RemoteConfigClientTest, AClientDestroyedMidFetchNeverCallsBack) {
    writeDocument("{}");
    // Declared outside the inner scope so that a late callback would still write to a living
    // variable and be seen.
    bool called = false;
    {
        auto client = makeDefaultRemoteConfigClient(world, {"", 0});
        // With no latency the completion would be due within the next frames, so a few steps after
        // the client is gone are enough to expose a stray callback.
        client->fetch(0, [&](FetchOutcome) { called = true; });
    }
    for (int i = 0; i < 3; ++i) world.frame(kFrame);
    EXPECT_FALSE(called);
}

TEST(RemoteValueTest, ConversionsFailRatherThanGuess) {
    // An empty expectation means the conversion must refuse the text. The whole text has to be
    // consumed, so "3 " and "3abc" give no number, and of the numbers only 1 and 0 are booleans.
    // Twenty nines exceed the 64-bit integer range but still fit a double, as 1e20; 1e999 fits
    // neither.
    struct Case { const char* text; std::optional<int64_t> i; std::optional<double> d; std::optional<bool> b; };
    const Case cases[] = {
        {"3", 3, 3.0, std::nullopt},
        {"-7", -7, -7.0, std::nullopt},
        {"0.2", std::nullopt, 0.2, std::nullopt},
        {"1", 1, 1.0, true},
        {"0", 0, 0.0, false},
        {"TRUE", std::nullopt, std::nullopt, true},
        {"off", std::nullopt, std::nullopt, false},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"3 ", std::nullopt, std::nullopt, std::nullopt},
        {"3abc", std::nullopt, std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, 1e20, std::nullopt},
        {"1e999", std::nullopt, std::nullopt, std::nullopt},
        {"nan", std::nullopt, std::nullopt, std::nullopt},
        {"inf", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const RemoteValue v{c.text, ValueSource::Remote};
        EXPECT_EQ(v.asInt64(), c.i) << '"' << c.text << '"';
        EXPECT_EQ(v.asDouble(), c.d) << '"' << c.text << '"';
        EXPECT_EQ(v.asBool(), c.b) << '"' << c.text << '"';
        // Text is available for every row, even where the other three conversions refuse it.
        EXPECT_EQ(v.asString(), c.text);
    }
    // A default-constructed value has no text at all, which differs from the row with an empty
    // text: there asString still answers.
    const RemoteValue missing;
    EXPECT_FALSE(missing.asString() || missing.asInt64() || missing.asDouble() || missing.asBool());
}

}  // namespace
}  // namespace engine
