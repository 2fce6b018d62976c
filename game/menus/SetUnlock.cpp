/*
 * Keeps one shop button in step with the saved skin list and turns a tap into a choice of skin.
 * Enabling the button reads its index and ownership, and the shop asks for a fresh read after a
 * purchase or a loan. A tap reports the button's state to the shop, then selects the skin if it is
 * owned or on trial.
 */
#include "game/menus/SetUnlock.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/UiButton.h"
#include "game/menus/MenuActions.h"
#include "game/menus/ShopController.h"
#include "game/save/ListDataBike.h"
#include "game/save/SkinIndex.h"
#include "game/save/SkinOperations.h"

namespace game {
namespace {
void showLock(engine::Object& button, bool shown) {
    // Buttons without a second child have no lock to switch.
    if (button.children().size() > 1) button.children()[1]->setActive(shown);
}
}  // namespace

void SetUnlock::awake() {
    if (auto* button = object().getComponent<engine::UiButton>()) {
        // The handler holds a handle, not a bare pointer, so a click that outlives this component
        // does nothing.
        const engine::Ref<SetUnlock> self(this);
        button->clicked = [self] {
            if (SetUnlock* s = self.get()) s->Ontap();
        };
    }
}

void SetUnlock::onEnable() { setLockOrUnlock(); }

void SetUnlock::setLockOrUnlock() {
    nameBT = object().name;
    // With an unreadable name the method stops early, and index and unlock keep their earlier
    // values.
    const auto skin = skinIndexFromText(nameBT);
    if (!skin) {
        engine::log::error("shop: skin button '", nameBT, "' expects a skin index from 0 to 17 as its name");
        return;
    }
    index = *skin;
    unlock = ListDataBike::load().bike[static_cast<size_t>(index)].Unlock;
    if (unlock) showLock(object(), false);
}

void SetUnlock::setTrySkin() {
    // Uses the index that setLockOrUnlock read from the name, so that has to run first.
    if (!isSkinIndex(index)) return;
    if (ListDataBike::load().bike[static_cast<size_t>(index)].TrySkin) {
        if (ShopController* shop = ShopController::instance.get()) shop->placeTrialLabel(&object());
        tring = true;
        showLock(object(), false);
    } else {
        tring = false;
        showLock(object(), true);
    }
}

void SetUnlock::Ontap() {
    menu::playClick();
    ShopController* shop = ShopController::instance.get();
    if (!shop || !isSkinIndex(index)) return;
    shop->SetFocus(&object(), index, unlock, tring);
    shop->ViewBikeInImgView(index);
    // A locked skin that is not on trial gets only the focus frame and the preview; the ridden
    // skin stays the same.
    if (unlock) {
        shop->placeTick(&object());
        skins::chooseOwnedSkin(index);
    } else if (tring) {
        shop->placeTick(&object());
        shop->placeTrialLabel(&object());
        showLock(object(), false);
        skins::chooseTrialSkin(index);
    }
}

MOTOFLIP_COMPONENT(SetUnlock, FIELD(unlock), FIELD(tring), FIELD(nameBT), FIELD(index), OPERATION(setLockOrUnlock),
                   OPERATION(setTrySkin), OPERATION(Ontap));

}  // namespace game
