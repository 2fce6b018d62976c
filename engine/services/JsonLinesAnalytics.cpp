// The embedded analytics backend: events as JSON lines in the data folder, and optionally on
// to a collector.
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/CollectorUploader.h"
#include "engine/services/Http.h"
#include "engine/services/JsonLinesFile.h"
#include "engine/services/ServiceSetting.h"

namespace engine {
namespace {

class JsonLinesAnalytics final : public AnalyticsClient {
public:
    // Each early return leaves a working but reduced client: without a path or an open file events
    // go to the log, and without a usable collector URL they stay in the file.
    explicit JsonLinesAnalytics(const AnalyticsSettings& settings) {
        if (settings.file.empty()) return;
        std::string error;
        file_ = JsonLinesFile::open(settings.file, &error);
        if (!file_) {
            log::error("analytics: ", error, "; events go to the log only");
            return;
        }
        if (settings.collectorUrl.empty()) return;
        if (!isHttpUrl(settings.collectorUrl)) {
            log::error("analytics: collector URL \"", settings.collectorUrl, "\": expected http:// or https://; nothing is sent");
            return;
        }
        CollectorSettings c;
        c.url = settings.collectorUrl;
        c.intervalSeconds = settings.uploadIntervalSeconds;
        c.batchEvents = settings.batchEvents;
        c.connectTimeoutSeconds = settings.connectTimeoutSeconds;
        c.timeoutSeconds = settings.timeoutSeconds;
        c.maxRetrySeconds = settings.maxRetrySeconds;
        uploader_ = std::make_unique<CollectorUploader>(settings.file, c);
    }

    void logEvent(const std::string& name) override { logEvent(name, {}); }

    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        // An indent of -1 keeps the JSON on one line and line breaks inside strings are escaped,
        // as append refuses a raw newline. The replace handler swaps invalid UTF-8 for the
        // replacement character, where the default would throw out of a logging call.
        const std::string line = analyticsLine(name, parameters).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!file_ || !file_->append(line)) {
            log::info("event ", line);
            return;
        }
        // Reached only after the append succeeded, so the uploader is told of a line that is
        // already in the file.
        if (uploader_) uploader_->notify();
    }

private:
    std::unique_ptr<JsonLinesFile> file_;
    // Declared last and so destroyed first, while the file is still open.
    std::unique_ptr<CollectorUploader> uploader_;
};

}  // namespace

// An ordered_json keeps the keys in the order they are set, so each line reads time, name,
// parameters; the plain json type would sort them.
nlohmann::ordered_json analyticsLine(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json line;
    line["time"] = utcTimestamp();
    line["name"] = name;
    // Starts as an object so that an event without parameters writes {} and not null. A repeated
    // parameter name keeps its last value.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters) {
        if (const auto* text = std::get_if<std::string>(&p.value))
            params[p.name] = *text;
        else
            params[p.name] = std::get<double>(p.value);
    }
    line["parameters"] = std::move(params);
    return line;
}

AnalyticsSettings AnalyticsSettings::fromEnvironment(const std::string& dataDir) {
    AnalyticsSettings s;
    if (!dataDir.empty()) s.file = dataDir + "/events.jsonl";
    s.collectorUrl = setting::text("MOTOFLIP_ANALYTICS_URL");
    s.uploadIntervalSeconds = setting::number("MOTOFLIP_ANALYTICS_INTERVAL", s.uploadIntervalSeconds, 0.01, 3600);
    return s;
}

std::unique_ptr<AnalyticsClient> makeJsonLinesAnalytics(const AnalyticsSettings& settings) {
    return std::make_unique<JsonLinesAnalytics>(settings);
}

}  // namespace engine
