#pragma once
// The one gateway to the analytics service. Each operation builds the parameter list in the order
// of its arguments (all names first, then the values) and hands it to the client in one call. It
// adds nothing of its own. Persistent: lives in the start scene and survives scene loads.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/AnalyticsClient.h"

namespace game {

class EventController : public engine::Component {
public:
    static engine::Ref<EventController> instance;

    // Makes the client when the component is created; empty means JSON lines in the data folder
    // (events.jsonl, with the collector of MOTOFLIP_ANALYTICS_URL), or the log when the game
    // has no data folder. Tests put their own here.
    using ClientFactory = std::function<std::unique_ptr<engine::AnalyticsClient>()>;
    static ClientFactory clientFactory;
    static std::string dataFolder;  // the game's data folder (set at install)

    void awake() override;
    void onDestroy() override;

    void LogEvent0ParamValue(const std::string& event);
    void LogEvent1ParamValueString(const std::string& event, const std::string& name, const std::string& value);
    void LogEvent1ParamValueLong(const std::string& event, const std::string& name, float value);
    void LogEvent1ParamValueBool(const std::string& event, const std::string& name, bool value);
    void LogEvent2ParamValue(const std::string& event, const std::string& name1, const std::string& name2,
                             const std::string& value1, const std::string& value2);
    void LogEvent3ParamValue(const std::string& event, const std::string& name1, const std::string& name2,
                             const std::string& name3, const std::string& value1, const std::string& value2,
                             const std::string& value3);
    void LogEvent4ParamValue(const std::string& event, const std::string& name1, const std::string& name2,
                             const std::string& name3, const std::string& name4, const std::string& value1,
                             const std::string& value2, const std::string& value3, const std::string& value4);
    void LogEvent6ParamValue(const std::string& event, const std::string& name1, const std::string& name2,
                             const std::string& name3, const std::string& name4, const std::string& name5,
                             const std::string& name6, float value1, const std::string& value2,
                             const std::string& value3, const std::string& value4, const std::string& value5,
                             const std::string& value6);

    engine::AnalyticsClient* client() const { return client_.get(); }

private:
    void send(const std::string& event, std::vector<engine::AnalyticsParameter> parameters);
    std::unique_ptr<engine::AnalyticsClient> client_;
};

}  // namespace game
