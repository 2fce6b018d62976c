/*
 * Offers one locked skin for a rewarded video. Opening the popup gathers the skins not yet owned,
 * settles on one and previews it. The chosen index then stays in the component until the video has
 * been watched, when that same skin is lent. Closing the popup hands control back to the level's
 * finish.
 */
#include "game/menus/PopupTrySkin.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/analytics/EventController.h"
#include "game/menus/MenuActions.h"
#include "game/save/ListDataBike.h"
#include "game/save/SkinOperations.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SessionUi.h"

namespace game {

engine::Ref<PopupTrySkin> PopupTrySkin::instance;

namespace {
constexpr float kPreviewBelow = 0;
}

void PopupTrySkin::awake() { instance = this; }

void PopupTrySkin::ShowNewBike() {
    const ListDataBike skins = ListDataBike::load();
    engine::log::info("==== ", skins.bike.size());
    // The list belongs to the component and survives from one offer to the next, so it is emptied
    // first.
    listAdd.clear();
    for (int i = 0; i < static_cast<int>(skins.bike.size()); ++i)
        if (!skins.bike[static_cast<size_t>(i)].Unlock) listAdd.push_back(i);
    if (listAdd.size() > 1) index = listAdd[static_cast<size_t>(world().random().range(0, static_cast<int>(listAdd.size())))];
    // ActionTrySkin swaps these two buttons, so each new offer has to set them back.
    ui::show(btGetNow);
    ui::hide(btGet);
    // The templates come from the content and the skins from the save, so the index is checked
    // against the template list.
    if (index >= 0 && static_cast<size_t>(index) < listBikeView.size())
        menu::showPreview(oldBikeView, listBikeView[static_cast<size_t>(index)], viewPos.get(), kPreviewBelow);
    else
        engine::log::error("try-skin offer: no preview template for skin ", index);
}

void PopupTrySkin::TryNow() {
    // The video's callback may run after the popup is gone. The handle then yields null and
    // nothing is lent.
    const engine::Ref<PopupTrySkin> self(this);
    menu::offerVideo(
        "popup_try_skin", "try_skin", [self] { if (PopupTrySkin* p = self.get()) p->ActionTrySkin(); },
        [] {
            if (GameController* game = GameController::instance.get()) game->PopupErrorDown();
        });
}

void PopupTrySkin::ActionTrySkin() {
    // If the loan is refused, the video button stays and no event is sent.
    if (!skins::trySkin(index)) return;
    EventController* events = EventController::instance.get();
    if (events)
        events->LogEvent1ParamValueString("try_skin", "name_skin", ListDataBike::load().bike[static_cast<size_t>(index)].name);
    ui::hide(btGetNow);
    ui::show(btGet);
    if (events) events->LogEvent0ParamValue("video_show_tryskin");
}

void PopupTrySkin::ClosePopup() {
    if (LevelController* level = LevelController::instance.get()) level->FinishedL();
    object().setActive(false);
}

MOTOFLIP_COMPONENT(PopupTrySkin, FIELD(listBikeView), FIELD(viewPos), FIELD(btGetNow), FIELD(btGet), FIELD(listAdd),
                   FIELD(index), OPERATION(ShowNewBike), OPERATION(TryNow), OPERATION(ActionTrySkin),
                   OPERATION(ClosePopup));

}  // namespace game
