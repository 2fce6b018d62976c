#include "game/menus/PopupTrySkin.h"

#include "engine/core/Registry.h"

namespace game {

engine::Ref<PopupTrySkin> PopupTrySkin::instance;

void PopupTrySkin::awake() { instance = this; }

void PopupTrySkin::ShowNewBike() {}

MOTOFLIP_COMPONENT(PopupTrySkin, FIELD(index), OPERATION(ShowNewBike));

}  // namespace game
