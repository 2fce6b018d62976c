#pragma once
// Client of the analytics service: named events with an ordered list of parameters, each a text
// or a floating-point number. Delivery, batching and retries are the backend's business; the
// caller hands an event over once and hears nothing back. Main thread.
#include <memory>
#include <string>
#include <variant>
#include <vector>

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

// Writes each event to the log as one line: the name, then the parameters as a JSON object.
std::unique_ptr<AnalyticsClient> makeLogAnalyticsClient();

}  // namespace engine
