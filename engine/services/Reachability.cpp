/*
 * Builds the reachability answer from MOTOFLIP_INTERNET; unset, empty or unreadable means online.
 */
#include "engine/services/Reachability.h"

#include "engine/services/ServiceSetting.h"

namespace engine {

SettingReachability SettingReachability::fromEnvironment() {
    return SettingReachability(setting::flag("MOTOFLIP_INTERNET", true));
}

}  // namespace engine
