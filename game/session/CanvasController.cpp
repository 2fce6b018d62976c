/*
 * Holds the canvas's panels, buttons and texts for content to fill, and works on some of them
 * itself: setPanelBG puts the level's picture on the background, and shownPanel tells which panel
 * is open. setPanelBG reads LevelController::instance, so it does nothing until a level controller
 * is there.
 */
#include "game/session/CanvasController.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/session/LevelController.h"
#include "game/session/SessionUi.h"

namespace game {

engine::Ref<CanvasController> CanvasController::instance;

// The latest canvas to wake takes the slot, with no check for an earlier one.
void CanvasController::awake() { instance = this; }

void CanvasController::setPanelBG() {
    LevelController* level = LevelController::instance.get();
    engine::UiImage* image = panelBG.get();
    if (!level || !image) return;
    const int index = level->setBG;
    // With 4 pictures, 0 to 3 pass while -1 and 4 are refused; an empty list refuses every index.
    if (index < 0 || static_cast<size_t>(index) >= listBG.size()) {
        engine::log::error("level ", level->nameLV, ": setBG ", index, " names no picture of CanvasController listBG (",
                       listBG.size(), " pictures); keeping the current one");
        return;
    }
    image->setImage(listBG[static_cast<size_t>(index)]);
}

// List order decides when several are shown: PanelPause wins over popupNewSkin. A panel left out
// of the list is never reported.
const engine::Object* CanvasController::shownPanel() const {
    for (const engine::Ref<engine::Object>* panel :
         {&PanelPause, &PanelRevive, &PanelFinished, &panelRate, &popupNewSkin, &popupTrySkin, &popupEarnCoin})
        if (ui::isShown(*panel)) return panel->get();
    return nullptr;
}

MOTOFLIP_COMPONENT(CanvasController, FIELD(ListBtControll), FIELD(btPause), FIELD(btRestart), FIELD(PanelPause),
                   FIELD(btReviveRestart), FIELD(btTichmusic), FIELD(btTichSound), FIELD(PanelRevive), FIELD(btRevive),
                   FIELD(btWatchVideoToRevive), FIELD(textReviveHint), FIELD(PanelFinished), FIELD(textLevelFinish), FIELD(start1),
                   FIELD(start2), FIELD(start3), FIELD(textYourTime), FIELD(textBestTime), FIELD(popupEarnCoin),
                   FIELD(panelRate), FIELD(popupNewSkin), FIELD(popupTrySkin), FIELD(textLevel), FIELD(textLevelNB),
                   FIELD(panelBG), FIELD(listBG), OPERATION(setPanelBG));

}  // namespace game
