// The level's side of the finish (offers, rating, the finish panel) and of a death (the
// revive panel).
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/FollowCamera.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/analytics/EventController.h"
#include "game/menus/PopupNewSkinInGame.h"
#include "game/menus/PopupTrySkin.h"
#include "game/save/ListDataBike.h"
#include "game/session/CanvasController.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/LevelRecords.h"
#include "game/session/ListLevelUnlock.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionUi.h"

namespace game {
namespace {
constexpr int kRatingEvery = 100;  // levels between rating requests
constexpr float kFlowerBelowCamera = 9;
constexpr float kFlowerDelays[] = {0.1f, 0.4f, 0.8f};
constexpr float kRevivePanelDelay = 2;
constexpr const char* kReviveFromCheckpoint = "Carry on from your last checkpoint";
constexpr const char* kReviveFromStart = "Start again from the beginning";

bool hasButton(const engine::Object& o) {
    if (o.getComponent<engine::UiButton>()) return true;
    for (const engine::Object* child : o.children())
        if (hasButton(*child)) return true;
    return false;
}

// An offer shows only where its popup is in the scene; without one the finish goes straight on.
// The popup's component wakes (and becomes its instance) when the popup is first shown.
template <class Popup>
Popup* showPopup(const engine::Ref<engine::Object>& popup) {
    if (!popup) return nullptr;
    ui::show(popup);
    if (Popup* offer = Popup::instance.get()) return offer;
    engine::log::error("skin offer: ", popup->name, " has no offer component; the finish goes on without it");
    ui::hide(popup);
    return nullptr;
}

bool showNewSkinOffer(int skin) {
    CanvasController* canvas = CanvasController::instance.get();
    PopupNewSkinInGame* offer = canvas ? showPopup<PopupNewSkinInGame>(canvas->popupNewSkin) : nullptr;
    if (offer) offer->ShowNewBike(skin);
    return offer != nullptr;
}

// PopupTrySkin gets no skin number here; DeslayFinish fills listAdd with the locked skins before
// it calls this.
bool showTrySkinOffer() {
    CanvasController* canvas = CanvasController::instance.get();
    PopupTrySkin* offer = canvas ? showPopup<PopupTrySkin>(canvas->popupTrySkin) : nullptr;
    if (offer) offer->ShowNewBike();
    return offer != nullptr;
}
}  // namespace

void LevelController::waitFinish() { invoke("DeslayFinish", timeShowFanelFinish1); }

// Works down a fixed order: new rescue skins for this level, then trials, then FinishedL. Once one
// kind of offer has opened a popup it returns without FinishedL, so the finish panel does not open
// over the popup.
void LevelController::DeslayFinish() {
    const int level = Data::levelUnlock();
    levelUnlockSkin = Data::Config_level_unlock_skin();
    const auto config = readStoredRecord<ListLevelUnlock>(levelUnlockSkin, DataKeyname::config_level_unlock_skin);
    if (!config) {
        FinishedL();
        return;
    }
    const ListDataBike skins = ListDataBike::load();
    bool shown = false;
    // The call stands left of ||, so it runs for each skin even after one popup has opened; with
    // the operands swapped, the second skin would be skipped.
    for (int skin : newSkinOffers(*config, level, skins)) shown = showNewSkinOffer(skin) || shown;
    if (shown) return;
    // A level named for a rescue skin offers that skin or nothing: never a trial instead.
    const int trials = namesRescueSkinLevel(*config, level) ? 0 : trialOffersAt(*config, level);
    // skins was loaded once above, so each pass sees the same locked list: with trials 2 and three
    // locked skins showTrySkinOffer runs twice, with one locked skin not at all.
    for (int i = trials; i > 0; --i) {
        listAdd = lockedSkins(skins);
        if (listAdd.size() >= 2) shown = showTrySkinOffer() || shown;
    }
    if (shown) return;
    FinishedL();
}

void LevelController::FinishedL() {
    GameController* game = GameController::instance.get();
    CanvasController* canvas = CanvasController::instance.get();
    const int level = game ? game->levelLuu : 0;
    // A rating popup without a button would be a dead end: then the finish goes straight on.
    const bool ratingPopup = canvas && canvas->panelRate && hasButton(*canvas->panelRate);
    // Without a GameController level is 0, and 0 % 100 is 0 as well, so level > 0 is what keeps
    // the request away then. Level 200 can ask, level 250 does not.
    if (!Data::isRated() && level > 0 && level % kRatingEvery == 0 && ratingPopup) {
        ui::show(canvas->panelRate);
        if (EventController* events = EventController::instance.get())
            events->LogEvent1ParamValueString("rate_show", "rate_position", "level_complete");
        return;  // the popup goes on with finishPlush
    }
    // Lets FinishedL open the panel once; a repeated call would otherwise schedule three more
    // flowers.
    if (notTouch) return;
    notTouch = true;
    ActiveAfterInterLC();
}

void LevelController::finishPlush() { ActiveAfterInterLC(); }

void LevelController::ActiveAfterInterLC() {
    if (CanvasController* canvas = CanvasController::instance.get()) {
        ui::hide(canvas->btPause);
        ui::show(canvas->PanelFinished);
        ui::setText(canvas->textLevelFinish, engine::concat("LEVEL ", Data::levelSelected()));
    }
    if (GameController* game = GameController::instance.get()) {
        // The panel opens whatever goes wrong while filling it.
        try {
            game->setImageStart();
        } catch (const std::exception& e) {
            engine::log::error("finish panel: filling it failed: ", e.what());
        }
    }
    // The three delays all count from now, so the flowers come 0.1, 0.4 and 0.8 seconds after this
    // call, not one delay after another.
    for (float delay : kFlowerDelays) invoke("CreateFlower", delay);
}

void LevelController::CreateFlower() {
    // Comes before the checks below, so the follow camera lets go of its target even when there is
    // no flower to create.
    if (cammeraAuto) cammeraAuto->setTarget(nullptr);
    GameController* game = GameController::instance.get();
    if (!game || !game->flower) return;
    engine::Camera* camera = game->cam ? game->cam.get() : engine::Camera::mainCamera(world());
    if (!camera) return;
    const engine::Vec3 at = camera->transform().position();
    // With the camera at y 4 the flower starts at y -5; z is set to 0 instead of the camera's own
    // depth.
    world().instantiate(game->flower, engine::Vec3{at.x, at.y - kFlowerBelowCamera, 0}, 0, nullptr);
}

void LevelController::panelReviveTrue() { startSequence(waitPanelRevive()); }

// Canvas, checkpoint state and GameController are looked up after the wait, so the panel shows
// what holds when it opens rather than at the moment of death.
engine::Sequence LevelController::waitPanelRevive() {
    co_await engine::wait(kRevivePanelDelay);
    // Counted before the canvas check, so a death counts even if no panel can be shown.
    const int count = Data::countRevive() + 1;
    Data::countRevive(count);
    CanvasController* canvas = CanvasController::instance.get();
    if (!canvas) co_return;
    SeamlessData* seamless = SeamlessData::instance.get();
    ui::setText(canvas->textReviveHint,
                seamless && seamless->touchCheckPoint ? kReviveFromCheckpoint : kReviveFromStart);
    ui::show(canvas->PanelRevive);
    ui::hide(canvas->ListBtControll);
    GameController* game = GameController::instance.get();
    // The new count includes this death: with freeRespawns 3 the third death compares 3 < 3 and
    // keeps the free button, the fourth compares 3 < 4 and swaps it for the video button.
    if (game && game->freeRespawns < static_cast<float>(count)) {
        ui::hide(canvas->btRevive);
        ui::show(canvas->btWatchVideoToRevive);
    }
}

}  // namespace game
