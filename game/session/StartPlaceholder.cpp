#include "game/session/StartPlaceholder.h"

#include "engine/core/World.h"
#include "game/save/Data.h"

namespace moto {
namespace {
constexpr int kGameplayScene = 1;
}

void StartPlaceholder::start() {
    // What the start screen does whenever it starts: a new attempt begins with no revives used.
    Data::countRevive(0);
    world().loadScene(kGameplayScene);
}

MOTOFLIP_COMPONENT(StartPlaceholder);

}  // namespace moto
