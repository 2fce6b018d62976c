/*
 * Runs the offer of one skin: ShowNewBike() sets the popup up and remembers the skin, GetNow()
 * offers a video for it, and ActionGetSkin() grants it as the reward. ClosePopup() ends the offer
 * and passes control back to the level, whether or not the skin was taken. ShowNewBike() has to
 * come first, since the grant relies on indexBike.
 */
#include "game/menus/PopupNewSkinInGame.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"
#include "game/analytics/EventController.h"
#include "game/menus/MenuActions.h"
#include "game/save/SkinOperations.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SessionUi.h"

namespace game {

engine::Ref<PopupNewSkinInGame> PopupNewSkinInGame::instance;

namespace {
constexpr float kPreviewBelow = 0;  // canvas units under the anchor's middle
}

void PopupNewSkinInGame::awake() { instance = this; }

void PopupNewSkinInGame::ShowNewBike(int n) {
    indexBike = n;
    ui::show(btGetNow);
    ui::hide(btGet);
    // The sign is checked before the cast, which would turn -1 into a huge index. With three
    // previews, 0 to 2 are accepted; another number logs an error and leaves the earlier preview
    // in place.
    if (n >= 0 && static_cast<size_t>(n) < listBikeView.size())
        menu::showPreview(oldBikeView, listBikeView[static_cast<size_t>(n)], viewPos.get(), kPreviewBelow);
    else
        engine::log::error("new-skin offer: no preview template for skin ", n);
    ui::setText(textTop, "New Skin");
}

void PopupNewSkinInGame::GetNow() {
    // The reward runs later, when the popup may already be gone. The reference is checked at that
    // point, where a captured `this` could dangle.
    const engine::Ref<PopupNewSkinInGame> self(this);
    menu::offerVideo(
        "popupNewSkin", "get_skin", [self] { if (PopupNewSkinInGame* p = self.get()) p->ActionGetSkin(); },
        [] {
            if (GameController* game = GameController::instance.get()) game->PopupErrorDown();
        });
}

void PopupNewSkinInGame::ActionGetSkin() {
    // If the skin is not granted, the title and buttons stay as they are, so the player can try
    // again, and no event is logged.
    if (!skins::getSkinForVideo(indexBike)) return;
    ui::setText(textTop, "You got a New Skin");
    ui::hide(btGetNow);
    ui::show(btGet);
    if (EventController* events = EventController::instance.get()) events->LogEvent0ParamValue("video_show_getskin");
}

void PopupNewSkinInGame::ClosePopup() {
    // The level is told to finish before the popup hides itself; without a LevelController the
    // popup just closes.
    if (LevelController* level = LevelController::instance.get()) level->FinishedL();
    object().setActive(false);
}

MOTOFLIP_COMPONENT(PopupNewSkinInGame, FIELD(listBikeView), FIELD(viewPos), FIELD(indexBike), FIELD(btGetNow),
                   FIELD(btGet), FIELD(textTop), OPERATION(ShowNewBike), OPERATION(GetNow), OPERATION(ActionGetSkin),
                   OPERATION(ClosePopup));

}  // namespace game
