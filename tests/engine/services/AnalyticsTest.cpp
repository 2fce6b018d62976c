// Analytics as JSON lines: one whole line an event, parameters in the order given, texts and
// numbers kept apart; a line cut short is dropped on the next open, and a process killed while
// logging leaves only whole lines. With a collector the lines go in order and in batches, and a
// batch leaves the queue only when the collector has acknowledged it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/CollectorUploader.h"
#include "engine/services/JsonLinesFile.h"
#include "tests/support/LocalHttpServer.h"

namespace engine {
namespace {

// A missing file gives an empty list rather than an error, so tests can poll a file that does not
// exist yet. A last piece without a line break is returned as a line too, so a cut record stays
// visible here.
std::vector<std::string> linesOf(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Waits in real time for a condition (the collector is a real server); at most 10 s.
template <class F> bool eventually(F condition) {
    // The steady clock keeps the limit right when the system time is changed. The limit is checked
    // only between calls, so a condition that blocks is not interrupted.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::setQuiet(true);
        // mkdtemp writes the unique name over the X's in place, which is why it gets a writable
        // string's buffer.
        std::string pattern = (std::filesystem::temp_directory_path() / "mf-analytics-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir + "/events.jsonl";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // An empty collector address is what the tests use when they look at the file alone. The short
    // times let retries and a hanging server play out well inside the 10 s of eventually().
    AnalyticsSettings settings(const std::string& collector = {}) {
        AnalyticsSettings s;
        s.file = file;
        s.collectorUrl = collector;
        s.uploadIntervalSeconds = 0.05;
        s.batchEvents = 3;
        s.timeoutSeconds = 0.5;
        s.connectTimeoutSeconds = 0.5;
        s.maxRetrySeconds = 0.2;
        return s;
    }
    // The range excludes its end: (a, 4, 5) logs only e4. The number is passed as a text, both in
    // the name and in the parameter.
    void logNumbered(AnalyticsClient& a, int from, int to) {
        for (int i = from; i < to; ++i) a.logEvent(concat("e", i), {{"n", std::to_string(i)}});
    }
    // Names of the events in the batches the collector received, in order.
    static std::vector<std::string> received(const test::LocalHttpServer& server) {
        // Repeated requests are not filtered out: a batch sent twice puts its names here twice, so
        // comparing with the exact list also finds duplicates.
        std::vector<std::string> names;
        for (const auto& x : server.exchanges()) {
            std::istringstream body(x.body);
            for (std::string line; std::getline(body, line);)
                names.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
        }
        return names;
    }

    std::string dir, file;
};

TEST_F(AnalyticsTest, EachEventIsOneLineWithTimeNameAndParametersInTheirOrder) {
    auto a = makeJsonLinesAnalytics(settings());
    a->logEvent("campaign_first_open");
    a->logEvent("level_start", {{"level_name", std::string("A01")}, {"day", std::string("0")}, {"session", std::string("1")}});
    a->logEvent("loading_end", {{"loading_time", 2.5}});
    // The client is still alive here, so the lines have to be readable in the file as soon as
    // logEvent() has returned, without waiting for a close.
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    // ordered_json keeps the keys as they stand in the file. Plain json sorts them, which would
    // give day, level_name, session and hide the order under test.
    const auto first = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(first["name"], "campaign_first_open");
    EXPECT_TRUE(first["parameters"].is_object() && first["parameters"].empty());
    // The length follows from the format: 10 for the date, 1 for the T, 12 for the time with
    // milliseconds and 1 for the Z make 24.
    EXPECT_EQ(first["time"].get<std::string>().size(), 24u) << "2024-03-05T10:11:12.345Z";
    const auto second = nlohmann::ordered_json::parse(lines[1]);
    std::vector<std::string> keys;
    for (const auto& [k, v] : second["parameters"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"level_name", "day", "session"}));
    EXPECT_EQ(second["parameters"]["session"], "1") << "texts stay texts";
    EXPECT_EQ(nlohmann::json::parse(lines[2])["parameters"]["loading_time"], 2.5) << "numbers stay numbers";
}

TEST_F(AnalyticsTest, ALineCutShortIsDroppedWhenTheFileIsOpenedAgain) {
    // The temporary stream closes at the end of this statement, so both pieces are in the file
    // before the client opens it.
    std::ofstream(file) << "{\"name\":\"whole\"}\n{\"name\":\"cut";
    // The capture has to exist before the client is made, because the cut line is reported while
    // the file is being opened.
    log::Capture capture;
    auto a = makeJsonLinesAnalytics(settings());
    a->logEvent("next");
    const auto lines = linesOf(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "{\"name\":\"whole\"}");
    // The count alone would not show a fragment left behind: "next" would be glued to it and there
    // would still be two lines. Parsing the second line does show it.
    EXPECT_EQ(nlohmann::json::parse(lines[1])["name"], "next");
    EXPECT_TRUE(capture.contains("cut short"));
}

TEST_F(AnalyticsTest, AProcessKilledWhileLoggingLeavesOnlyWholeLines) {
    // The kills come after 30, 50 and 70 ms, and each round appends to the file the earlier ones
    // left.
    for (int round = 0; round < 3; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop, so it cannot run on into the test framework; only the
        // SIGKILL below ends it.
        if (child == 0) {
            auto f = JsonLinesFile::open(file, nullptr);
            // Long records make each write larger. dump() without an indent escapes line breaks
            // inside texts, so a record stays on one line.
            const std::string padding(2000, 'x');
            for (int i = 0;; ++i) f->append(nlohmann::json{{"name", "e"}, {"i", i}, {"pad", padding}}.dump());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30 + 20 * round));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child makes sure it is gone before the file is opened again; otherwise two
        // processes could be writing to it.
        waitpid(child, &status, 0);
        auto reopened = JsonLinesFile::open(file, nullptr);  // as the next launch would
    }
    const auto lines = linesOf(file);
    EXPECT_GT(lines.size(), 10u);
    // With exceptions turned off, parse returns a discarded value for bad text, so every broken
    // line is reported instead of the first one ending the test.
    for (const auto& line : lines) EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded());
}

TEST_F(AnalyticsTest, TheCollectorGetsEveryLineInOrderInBatches) {
    // The server is declared before the client and so is destroyed after it; the uploader has a
    // collector for its whole life.
    test::LocalHttpServer server([](const test::HttpExchange&) { return test::HttpReply::answer(200, "ok"); });
    auto a = makeJsonLinesAnalytics(settings(server.url("/collect")));
    logNumbered(*a, 0, 7);
    ASSERT_TRUE(eventually([&] { return received(server).size() == 7; }));
    EXPECT_EQ(received(server), (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4", "e5", "e6"}));
    for (const auto& x : server.exchanges()) {
        EXPECT_EQ(x.method, "POST");
        // Each event ends in one line break, so counting them counts events. With batchEvents at
        // 3, seven events need at least three requests.
        EXPECT_LE(std::count(x.body.begin(), x.body.end(), '\n'), 3) << "at most a batch";
    }
    // The offset file holds one number, the bytes acknowledged so far, and equals the file size
    // once nothing is queued. It is polled because it can only be written after the reply, later
    // than the server's own record of the request.
    EXPECT_TRUE(eventually([&] {
        return std::filesystem::exists(CollectorUploader::offsetPath(file)) &&
               linesOf(CollectorUploader::offsetPath(file)) == std::vector<std::string>{std::to_string(std::filesystem::file_size(file))};
    }));
}

TEST_F(AnalyticsTest, UnacknowledgedBatchesStayAndGoAgainOnceTheCollectorAnswers) {
    struct Case { const char* name; test::HttpReply failure; };
    const Case cases[] = {
        {"server error", test::HttpReply::answer(503, "busy")},
        {"hangs", test::HttpReply::hang()},
        {"garbage", test::HttpReply::garbage()},
        {"closes early", test::HttpReply::closeEarly()},
    };
    for (const Case& c : cases) {
        // Both files go together: an offset kept from the previous case would refer to bytes of a
        // log that is no longer there.
        std::filesystem::remove(file);
        std::filesystem::remove(CollectorUploader::offsetPath(file));
        bool failing = true;
        test::LocalHttpServer server([&](const test::HttpExchange&) {
            return failing ? c.failure : test::HttpReply::answer(200, "ok");
        });
        {
            auto a = makeJsonLinesAnalytics(settings(server.url()));
            // Four events are more than one batch of 3, so the queue left to the next client spans
            // two batches.
            logNumbered(*a, 0, 4);
            ASSERT_TRUE(eventually([&] { return server.exchanges().size() >= 2; })) << c.name << ": it tries again";
        }
        // A later launch: the events are still queued and go once the collector answers.
        server.setHandler([](const test::HttpExchange&) { return test::HttpReply::answer(200, "ok"); });
        // Counted after the first client is gone, this marks where the failed requests end, so the
        // loop below reads only those of the second client.
        const size_t tries = server.exchanges().size();
        auto a = makeJsonLinesAnalytics(settings(server.url()));
        logNumbered(*a, 4, 5);
        ASSERT_TRUE(eventually([&] {
            return linesOf(CollectorUploader::offsetPath(file)) ==
                   std::vector<std::string>{std::to_string(std::filesystem::file_size(file))};
        })) << c.name << ": everything acknowledged";
        // Every event reached the collector in an acknowledged batch, in order.
        std::vector<std::string> acknowledged;
        const auto all = server.exchanges();
        for (size_t i = tries; i < all.size(); ++i) {
            std::istringstream body(all[i].body);
            for (std::string line; std::getline(body, line);)
                acknowledged.push_back(nlohmann::json::parse(line)["name"].get<std::string>());
        }
        // Exactly five names mean that the four old events were neither lost nor repeated, and
        // that the new one waited behind them.
        EXPECT_EQ(acknowledged, (std::vector<std::string>{"e0", "e1", "e2", "e3", "e4"})) << c.name;
    }
}

}  // namespace
}  // namespace engine
