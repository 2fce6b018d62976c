#include "game/menus/PopupNewSkinInGame.h"

#include "engine/core/Registry.h"

namespace game {

engine::Ref<PopupNewSkinInGame> PopupNewSkinInGame::instance;

void PopupNewSkinInGame::awake() { instance = this; }

void PopupNewSkinInGame::ShowNewBike(int n) { indexBike = n; }

MOTOFLIP_COMPONENT(PopupNewSkinInGame, FIELD(indexBike), OPERATION(ShowNewBike));

}  // namespace game
