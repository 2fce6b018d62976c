// The remote-configuration client over HTTP against a local server: values only through fetch
// and activate; a server that fails, hangs, answers garbage or closes early is a failed fetch
// that leaves the values of the last good one; throttling; the cache expiry.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/RemoteConfigClient.h"
#include "tests/support/LocalHttpServer.h"

namespace engine {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// The number is served as a text and asInt64() has to convert it. The second key must be spelled
// the same here and where it is looked up.
const char* kDocument = R"({"free_respawns": "2", "map_load_oder": "A01_A02"})";

class HttpRemoteConfigClientTest : public ::testing::Test {
protected:
    void SetUp() override { log::setQuiet(true); }

    std::unique_ptr<RemoteConfigClient> client(double timeout = 5) {
        RemoteConfigSettings s;
        s.source = server.url("/config.json");
        s.timeoutSeconds = timeout;
        return makeDefaultRemoteConfigClient(world, s);
    }
    // Steps frames (in real time: the server is real) until the fetch completes; at most 10 s.
    std::optional<FetchOutcome> fetch(RemoteConfigClient& c, double cacheExpiry = 0) {
        // Stays empty if the time runs out, and an empty value equals no outcome, so a fetch that
        // never completes fails the caller's comparison.
        std::optional<FetchOutcome> outcome;
        c.fetch(cacheExpiry, [&](FetchOutcome o) { outcome = o; });
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!outcome && std::chrono::steady_clock::now() < until) {
            // Completion reaches the callback through the world's frames, so sleeping alone would
            // never end this loop.
            world.frame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return outcome;
    }
    void activate(RemoteConfigClient& c) {
        c.activate({});
        // One frame is stepped so that anything activation leaves to the main thread is done
        // before a test reads values.
        world.frame(kFrame);
    }

    World world;
    // Declared before the server, whose handler reads it on each request: it exists before the
    // first one and is destroyed after the server. Assigning to it changes the next answer.
    test::HttpReply reply = test::HttpReply::answer(200, kDocument);
    test::LocalHttpServer server{[this](const test::HttpExchange&) { return reply; }};
};

TEST_F(HttpRemoteConfigClientTest, AServedDocumentBecomesTheValuesAfterActivation) {
    auto c = client();
    EXPECT_EQ(fetch(*c), FetchOutcome::Completed);
    EXPECT_EQ(c->info().lastFetchStatus, LastFetchStatus::Success);
    // The fetch has succeeded, yet the key is still missing: fetched values are held apart until
    // activate().
    EXPECT_EQ(c->getValue("free_respawns").source, ValueSource::Missing) << "nothing before activate";
    activate(*c);
    EXPECT_EQ(c->getValue("free_respawns").asInt64(), 2);
    EXPECT_EQ(c->getValue("map_load_oder").asString(), "A01_A02");
    // Still one request after activating and reading, so neither of them goes to the server.
    ASSERT_EQ(server.exchanges().size(), 1u);
    EXPECT_EQ(server.exchanges()[0].method, "GET");
    EXPECT_EQ(server.exchanges()[0].path, "/config.json");
}

TEST_F(HttpRemoteConfigClientTest, AServerThatFailsHangsOrGarblesIsAFailedFetchAndTheLastValuesStay) {
    struct Case { const char* name; test::HttpReply reply; const char* logged; };
    const Case cases[] = {
        {"server error", test::HttpReply::answer(500, "oops"), "HTTP 500"},
        {"not JSON", test::HttpReply::answer(200, "<html>"), "expected a JSON object"},
        {"garbage", test::HttpReply::garbage(), "remote config"},
        {"closes early", test::HttpReply::closeEarly(), "remote config"},
        {"hangs", test::HttpReply::hang(), "remote config"},
    };
    for (const Case& c : cases) {
        // Each case first fetches and activates a good document, so there are values for the
        // failure to leave alone.
        reply = test::HttpReply::answer(200, kDocument);
        // The short timeout turns the hanging server into a failed fetch long before the 10 s
        // limit of fetch().
        auto rc = client(/*timeout=*/0.5);
        ASSERT_EQ(fetch(*rc), FetchOutcome::Completed) << c.name;
        activate(*rc);
        reply = c.reply;
        // Started after the good fetch, so the text looked for can only come from the failing one.
        log::Capture capture;
        // The default expiry of 0 matters here: with a longer one the good fetch just made could
        // answer, and the bad reply would never be asked for.
        EXPECT_EQ(fetch(*rc), FetchOutcome::Faulted) << c.name;
        EXPECT_EQ(rc->info().lastFetchStatus, LastFetchStatus::Failure) << c.name;
        EXPECT_EQ(rc->info().failureReason, FetchFailureReason::Error) << c.name;
        EXPECT_TRUE(capture.contains(c.logged)) << c.name;
        // Activating after a failed fetch must not replace the values with an empty set.
        activate(*rc);
        EXPECT_EQ(rc->getValue("free_respawns").asInt64(), 2) << c.name << ": the last good values stay";
    }
}

TEST_F(HttpRemoteConfigClientTest, AThrottlingAnswerHoldsBackEveryFetchUntilItsEnd) {
    // Retry-After is given in seconds, so the hold should end 120 s after the answer.
    reply = test::HttpReply::answer(429, "", {"Retry-After: 120"});
    auto c = client();
    const auto before = std::chrono::system_clock::now();
    EXPECT_EQ(fetch(*c), FetchOutcome::Faulted);
    EXPECT_EQ(c->info().failureReason, FetchFailureReason::Throttled);
    const auto end = std::chrono::system_clock::time_point(std::chrono::milliseconds(c->info().throttledEndTimeMs));
    // The start was taken before the request, so the difference is slightly over 120 s; the 5 s
    // allow for a slow run.
    EXPECT_NEAR(std::chrono::duration<double>(end - before).count(), 120, 5);

    // The server would now answer well, so a second failure can come only from the client's own
    // hold.
    reply = test::HttpReply::answer(200, kDocument);
    EXPECT_EQ(fetch(*c), FetchOutcome::Faulted);
    EXPECT_EQ(c->info().failureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(server.exchanges().size(), 1u) << "a throttled client does not ask";
}

TEST_F(HttpRemoteConfigClientTest, ACacheExpiryOfZeroAlwaysAsksAndALongerOneAnswersFromTheLastFetch) {
    auto c = client();
    EXPECT_EQ(fetch(*c, 0), FetchOutcome::Completed);
    EXPECT_EQ(fetch(*c, 0), FetchOutcome::Completed);
    EXPECT_EQ(server.exchanges().size(), 2u);
    // The last fetch is moments old, far less than 3600 s, so it counts as completed without
    // asking.
    EXPECT_EQ(fetch(*c, 3600), FetchOutcome::Completed);
    EXPECT_EQ(server.exchanges().size(), 2u) << "within the expiry: no request";
}

TEST_F(HttpRemoteConfigClientTest, AClientDestroyedWhileTheServerHangsStopsAtOnceAndNeverCallsBack) {
    reply = test::HttpReply::hang();
    bool called = false;
    const auto start = std::chrono::steady_clock::now();
    {
        // With 30 s allowed for the request, a destructor that waited for it to time out would
        // break the 10 s limit below. The inner scope destroys the client while the request is
        // still open.
        auto c = client(/*timeout=*/30);
        c->fetch(0, [&](FetchOutcome) { called = true; });
        while (server.exchanges().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << "not the 30 s timeout";
    // A completion left in the queue would be delivered by these frames, so the flag is checked
    // only after them.
    for (int i = 0; i < 3; ++i) world.frame(kFrame);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace engine
