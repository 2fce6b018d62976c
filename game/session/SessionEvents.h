#pragma once
// The parameters shared by the session's analytics events: the level's name and the stored
// launch counters "day" and "session" as decimal text, read when the event is logged.
#include <string>

#include <nlohmann/json.hpp>

namespace game::events {

nlohmann::ordered_json levelParameters(const std::string& levelName);
nlohmann::ordered_json dayParameters();

}  // namespace game::events
