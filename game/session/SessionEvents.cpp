/*
 * Builds parameter objects for analytics events from the stored day and session counters, read
 * anew on each call; keys keep the order they are added in.
 */
#include "game/session/SessionEvents.h"

#include "game/save/Data.h"

namespace game::events {

nlohmann::ordered_json levelParameters(const std::string& levelName) {
    nlohmann::ordered_json p;
    p["level_name"] = levelName;
    p["day"] = std::to_string(Data::day());
    p["session"] = std::to_string(Data::session());
    return p;
}

nlohmann::ordered_json dayParameters() {
    nlohmann::ordered_json p;
    p["day"] = std::to_string(Data::day());
    p["session"] = std::to_string(Data::session());
    return p;
}

}  // namespace game::events
