/*
 * Keeps the chosen rating as a position from 0 to 4 and redraws the star row from it. Submitting
 * records the rating, while postponing leaves the rated mark unset. In the start scene the popup
 * just closes; in any other scene it also passes control on to the finish.
 */
#include "game/menus/Rate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/services/LinkOpener.h"
#include "engine/ui/UiImage.h"
#include "game/analytics/EventController.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/LevelController.h"
#include "game/session/SessionUi.h"

namespace game {

std::string Rate::appIdentifier = "com.motoflip.game";

namespace {
constexpr const char* kStartScene = "Start";
constexpr int kFiveStars = 4;
// Ratings are positions, so the values above 2 are 3 and 4, which stand for four and five stars.
constexpr int kGoodRating = 2;  // above it (four or five stars) the store page opens

// In the gameplay scene the popup stands between the finish and its panel.
void goOnToFinishPanel() {
    if (CanvasController* canvas = CanvasController::instance.get()) ui::hide(canvas->panelRate);
    if (LevelController* level = LevelController::instance.get()) level->finishPlush();
}
}  // namespace

void Rate::onEnable() {
    // Each opening starts again from five stars, whatever was tapped before.
    star = kFiveStars;
    UpdateRateButtons(star);
}

void Rate::UpdateRateButtons(int position) {
    for (size_t i = 0; i < listRateButtons.size(); ++i) {
        engine::Object* button = listRateButtons[i].get();
        engine::UiImage* image = button ? button->getComponent<engine::UiImage>() : nullptr;
        // The tapped star and those before it are lit: position 2 lights 0, 1 and 2 and leaves 3
        // and 4 unlit.
        if (image) image->setImage(position < static_cast<int>(i) ? defaultStar : ratedStar);
    }
}

void Rate::OnRateTapped(int index) {
    UpdateRateButtons(index);
    star = index;
}

void Rate::btSubmit() {
    // The event carries the position, so five stars are sent as 4.
    if (EventController* events = EventController::instance.get())
        events->LogEvent1ParamValueLong("rate_submit", "rate_star", static_cast<float>(star));
    // Set for any rating, low ones included.
    Data::isRated(true);
    if (star > kGoodRating) engine::links::open(std::string(kStorePage) + appIdentifier);
    object().setActive(false);
    if (world().sceneName() != kStartScene) goOnToFinishPanel();
}

void Rate::btLate() {
    if (world().sceneName() != kStartScene) {
        goOnToFinishPanel();
        if (EventController* events = EventController::instance.get()) events->LogEvent0ParamValue("rate_notNow");
        return;
    }
    object().setActive(false);
}

MOTOFLIP_COMPONENT(Rate, FIELD(star), FIELD(listRateButtons), FIELD(ratedStar), FIELD(defaultStar),
                   OPERATION(OnRateTapped), OPERATION(UpdateRateButtons), OPERATION(btSubmit), OPERATION(btLate));

}  // namespace game
