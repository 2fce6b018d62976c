// Defaults while the services are not there: no video, events in the log.
#include "game/session/ServiceHooks.h"

#include "engine/core/Log.h"

#define MOTOFLIP_WEAK __attribute__((weak))

namespace game::ads {

MOTOFLIP_WEAK bool videoIsLoaded() { return false; }
MOTOFLIP_WEAK void showVideo(std::function<void()>, std::function<void(bool)> onClosed, const std::string&,
                             const std::string&) {
    if (onClosed) onClosed(false);
}
MOTOFLIP_WEAK void RequestRewarded(const std::string&) {}

}  // namespace game::ads

namespace game::analytics {

MOTOFLIP_WEAK void logEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
    engine::log::info("event ", name, " ", parameters.dump());
}

}  // namespace game::analytics

namespace game::remote {

MOTOFLIP_WEAK void saveDataConfigIfMissing() {}

}  // namespace game::remote
