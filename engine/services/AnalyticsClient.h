#pragma once
// Client of the analytics service: named events with an ordered list of parameters, each a text
// or a floating-point number. Delivery, batching and retries are the backend's business; the
// caller hands an event over once and hears nothing back. Main thread.
//
// The embedded default backend writes one JSON object a line to a file in the data folder
// (events.jsonl): {"time": UTC time stamp, "name": ..., "parameters": {... in the order given}}.
// With a collector URL it also sends the lines in batches over HTTP(S) (see CollectorUploader):
// the file is the queue, so events logged offline go out on a later run.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
    bool operator==(const AnalyticsParameter&) const = default;
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

struct AnalyticsSettings {
    std::string file;          // the JSON-lines file; empty: events go to the log only
    std::string collectorUrl;  // empty: nothing is sent
    double uploadIntervalSeconds = 15;  // how long lines gather before a batch goes
    size_t batchEvents = 100;           // at most this many lines a batch; this many pending send at once
    double connectTimeoutSeconds = 5;
    double timeoutSeconds = 10;
    double maxRetrySeconds = 300;       // the longest wait after failures

    // file: <dataDir>/events.jsonl (when dataDir is not empty); MOTOFLIP_ANALYTICS_URL (collector),
    // MOTOFLIP_ANALYTICS_INTERVAL (seconds).
    static AnalyticsSettings fromEnvironment(const std::string& dataDir);
};

// One event as a line: {"time", "name", "parameters"}.
nlohmann::ordered_json analyticsLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

std::unique_ptr<AnalyticsClient> makeJsonLinesAnalytics(const AnalyticsSettings& settings);
// Writes each event to the log as one line: the name, then the parameters as a JSON object.
std::unique_ptr<AnalyticsClient> makeLogAnalyticsClient();

}  // namespace engine
