/*
 * Turns game events into calls on one analytics client. awake claims the single instance and
 * chooses the client; the LogEvent operations then pair names with values and pass them to send,
 * which forwards them unless a replay is playing. Callers reach it through instance and must check
 * it for null, since it is empty before awake and after onDestroy.
 */
#include "game/analytics/EventController.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "game/replay/ReplayPlayer.h"

namespace game {

engine::Ref<EventController> EventController::instance;
EventController::ClientFactory EventController::clientFactory;
std::string EventController::dataFolder;

void EventController::awake() {
    // A second copy destroys itself and returns without a client, so the first keeps its client
    // and its place in instance.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
    // The factory wins over the data folder, and the plain log is the last resort. The choice is
    // made once, so both statics must be set before this runs.
    if (clientFactory)
        client_ = clientFactory();
    else if (!dataFolder.empty())
        client_ = engine::makeJsonLinesAnalytics(engine::AnalyticsSettings::fromEnvironment(dataFolder));
    else
        client_ = engine::makeLogAnalyticsClient();
}

void EventController::onDestroy() {
    // The test matters for a duplicate: its destruction must not clear the handle to the surviving
    // controller.
    if (instance.get() == this) instance.reset();
}

// A replay replays the ride, not what the player did: it reports nothing.
void EventController::send(const std::string& event, std::vector<engine::AnalyticsParameter> parameters) {
    // Events that come without a client or during a replay are dropped, not kept for later.
    if (client_ && !ReplayPlayer::instance) client_->logEvent(event, parameters);
}

// Calls the client's form without parameters directly, so it needs the same replay check as send.
void EventController::LogEvent0ParamValue(const std::string& event) {
    if (client_ && !ReplayPlayer::instance) client_->logEvent(event);
}

void EventController::LogEvent1ParamValueString(const std::string& event, const std::string& name,
                                                const std::string& value) {
    send(event, {{name, value}});
}

// Despite the name, the value is a float and is sent as a double; widening keeps the float's own
// rounding, so 0.1f arrives as about 0.100000001.
void EventController::LogEvent1ParamValueLong(const std::string& event, const std::string& name, float value) {
    send(event, {{name, static_cast<double>(value)}});
}

// Sent as the text "True" or "False", not as a boolean.
void EventController::LogEvent1ParamValueBool(const std::string& event, const std::string& name, bool value) {
    send(event, {{name, std::string(value ? "True" : "False")}});
}

// Names come first, then values: "day", "session", "3", "1" gives day=3 and session=1. All are
// strings, so the compiler does not notice a wrong order.
void EventController::LogEvent2ParamValue(const std::string& event, const std::string& name1,
                                          const std::string& name2, const std::string& value1,
                                          const std::string& value2) {
    send(event, {{name1, value1}, {name2, value2}});
}

void EventController::LogEvent3ParamValue(const std::string& event, const std::string& name1,
                                          const std::string& name2, const std::string& name3,
                                          const std::string& value1, const std::string& value2,
                                          const std::string& value3) {
    send(event, {{name1, value1}, {name2, value2}, {name3, value3}});
}

void EventController::LogEvent4ParamValue(const std::string& event, const std::string& name1,
                                          const std::string& name2, const std::string& name3,
                                          const std::string& name4, const std::string& value1,
                                          const std::string& value2, const std::string& value3,
                                          const std::string& value4) {
    send(event, {{name1, value1}, {name2, value2}, {name3, value3}, {name4, value4}});
}

// Only the first value is a number; the other five are sent as text, and a caller converts its
// numbers beforehand.
void EventController::LogEvent6ParamValue(const std::string& event, const std::string& name1,
                                          const std::string& name2, const std::string& name3,
                                          const std::string& name4, const std::string& name5,
                                          const std::string& name6, float value1, const std::string& value2,
                                          const std::string& value3, const std::string& value4,
                                          const std::string& value5, const std::string& value6) {
    send(event, {{name1, static_cast<double>(value1)}, {name2, value2}, {name3, value3}, {name4, value4},
                 {name5, value5}, {name6, value6}});
}

MOTOFLIP_COMPONENT(EventController, OPERATION(LogEvent0ParamValue));

}  // namespace game
