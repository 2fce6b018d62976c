#include "game/session/StartPlaceholder.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/config/RemoteConfig.h"
#include "game/save/Data.h"

namespace moto {
namespace {
constexpr int kGameplayScene = 1;
}

void StartPlaceholder::start() {
    // What the start screen does whenever it starts: a new attempt begins with no revives used.
    Data::countRevive(0);
    startSequence(waitRemoteValues());
}

mf::Sequence StartPlaceholder::waitRemoteValues() {
    double until = mf::Time::realtimeSinceStartup() + maxWaitSeconds;
    while (RemoteConfig::instance && !RemoteConfig::instance->fetchSettled() &&
           mf::Time::realtimeSinceStartup() < until)
        co_await mf::nextFrame();
    world().loadScene(kGameplayScene);
}

MOTOFLIP_COMPONENT(StartPlaceholder, FIELD(maxWaitSeconds));

}  // namespace moto
