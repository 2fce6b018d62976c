// The gameplay scene's check that the store holds a copy of the remote values.
#include "engine/core/Log.h"
#include "game/config/RemoteConfig.h"
#include "game/session/ServiceHooks.h"

namespace game::remote {

void saveDataConfigIfMissing() {
    // Only SaveDataConfig writes the mark, so a store that holds fetched values is left alone.
    if (RemoteConfig::storeHasCopy()) return;
    if (RemoteConfig* rc = RemoteConfig::instance.get())
        rc->SaveDataConfig();
    else
        engine::log::info("RemoteConfig: not running; the store keeps the values it has");
}

}  // namespace game::remote
