/*
 * Writes analytics events to the log: the name alone, or the name followed by its parameters as
 * compact JSON.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AnalyticsClient.h"

namespace engine {
namespace {

class LogAnalyticsClient : public AnalyticsClient {
public:
    void logEvent(const std::string& name) override { log::info("event ", name); }
    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override {
        // The ordered object keeps the parameters in the order given; a repeated name overwrites
        // the earlier value, and an empty list logs "{}".
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const AnalyticsParameter& p : parameters)
            std::visit([&](const auto& v) { object[p.name] = v; }, p.value);
        log::info("event ", name, " ", object.dump());
    }
};

}  // namespace

std::unique_ptr<AnalyticsClient> makeLogAnalyticsClient() { return std::make_unique<LogAnalyticsClient>(); }

}  // namespace engine
