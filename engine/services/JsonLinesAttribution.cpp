/*
 * Writes attribution reports, a start mark and ad revenue, as one JSON object per line to a local
 * file. Both report methods build a line stamped with the UTC time and pass it to write, which
 * appends it, or puts it in the log when there is no open file or the append fails.
 */
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/JsonLinesFile.h"

namespace engine {
namespace {

class JsonLinesAttribution final : public AttributionClient {
public:
    explicit JsonLinesAttribution(const std::string& file) {
        if (file.empty()) return;
        std::string error;
        file_ = JsonLinesFile::open(file, &error);
        if (!file_) log::error("attribution: ", error, "; reports go to the log only");
    }

    void start() override {
        nlohmann::ordered_json line;
        line["time"] = utcTimestamp();
        line["event"] = "start";
        write(line);
    }

    void logAdRevenue(const AdRevenue& r) override {
        nlohmann::ordered_json line;
        line["time"] = utcTimestamp();
        line["event"] = "ad_revenue";
        line["network"] = r.network;
        line["mediationNetworkType"] = r.mediationNetworkType;
        line["revenue"] = r.revenue;
        line["currency"] = r.currency;
        line["parameters"] = r.parameters;
        write(line);
    }

private:
    void write(const nlohmann::ordered_json& line) {
        // Replaces invalid UTF-8, which would otherwise make dump throw, and keeps the text free
        // of raw newlines, which append refuses.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (!file_ || !file_->append(text)) log::info("attribution ", text);
    }
    std::unique_ptr<JsonLinesFile> file_;
};

}  // namespace

std::unique_ptr<AttributionClient> makeJsonLinesAttribution(const std::string& file) {
    return std::make_unique<JsonLinesAttribution>(file);
}

}  // namespace engine
