#pragma once
// Client of the attribution service, which receives the revenue of each shown ad. Main thread.
// The embedded default backend writes JSON lines to attribution.jsonl in the data folder:
// {"time", "event": "start"} and {"time", "event": "ad_revenue", "network", "mediationNetworkType",
// "revenue", "currency", "parameters": {...}}.
#include <map>
#include <memory>
#include <string>

namespace engine {

struct AdRevenue {
    std::string network;               // the ad network's name as the attribution service knows it
    std::string mediationNetworkType;  // how the network mediates
    double revenue = 0;                // in units of the currency
    std::string currency;              // ISO 4217 code
    std::map<std::string, std::string> parameters;
};

class AttributionClient {
public:
    virtual ~AttributionClient() = default;
    virtual void start() = 0;
    virtual void logAdRevenue(const AdRevenue& revenue) = 0;
};

// `file` empty: to the log only.
std::unique_ptr<AttributionClient> makeJsonLinesAttribution(const std::string& file);
inline std::string attributionFile(const std::string& dataDir) {
    return dataDir.empty() ? std::string() : dataDir + "/attribution.jsonl";
}

}  // namespace engine
