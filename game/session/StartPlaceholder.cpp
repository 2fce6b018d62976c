#include "game/session/StartPlaceholder.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/RemoteConfig.h"
#include "game/save/Data.h"

namespace game {
namespace {
constexpr int kGameplayScene = 1;
}

void StartPlaceholder::start() {
    // What the start screen does whenever it starts: a new attempt begins with no revives used.
    Data::countRevive(0);
    startSequence(waitRemoteValues());
}

engine::Sequence StartPlaceholder::waitRemoteValues() {
    double until = engine::Time::realtimeSinceStartup() + maxWaitSeconds;
    while (RemoteConfig::instance && !RemoteConfig::instance->fetchSettled() &&
           engine::Time::realtimeSinceStartup() < until)
        co_await engine::nextFrame();
    world().loadScene(kGameplayScene);
}

MOTOFLIP_COMPONENT(StartPlaceholder, FIELD(maxWaitSeconds));

}  // namespace game
