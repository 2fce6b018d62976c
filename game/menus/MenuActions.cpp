/*
 * Shared helpers for the menu screens that keep no state of their own: sounds and videos go
 * through the current MusicBackground and AdsController, and the caller holds the reference to the
 * preview on show. Where such a controller is absent the sounds are skipped, and offerVideo()
 * takes its no-video path.
 */
#include "game/menus/MenuActions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsController.h"
#include "game/session/MusicBackground.h"

namespace game::menu {

void playClick() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
}

void playCoin() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->PlaySoundCoin();
}

bool offerVideo(const std::string& position, const std::string& rewardType, std::function<void()> reward,
                const std::function<void()>& noVideoNotice) {
    AdsController* ads = AdsController::instance.get();
    if (ads && ads->videoIsLoaded) {
        ads->showVideo(std::move(reward), position, rewardType);
        return true;
    }
    // Here the reward is dropped without running. The request made after the notice serves a later
    // attempt, not this one.
    if (noVideoNotice) noVideoNotice();
    if (ads) ads->RequestRewarded(position);
    return false;
}

int countStep(int amount, int step) {
    constexpr int kMaxSteps = 200;
    // Rounds the division up, so the limit holds for amounts that do not divide evenly: 1001 coins
    // with step 1 give (1001 + 199) / 200 = 6, which takes 167 steps. With 150 coins the result
    // stays 1.
    return std::max(step, (amount + kMaxSteps - 1) / kMaxSteps);
}

engine::Object* showPreview(engine::Ref<engine::Object>& previous, const engine::PrefabRef& preview,
                            engine::Object* anchor, float below) {
    // The old preview goes before the new one is checked, so on each failure below the anchor is
    // left empty and `previous` holds nothing.
    if (engine::Object* old = previous.get()) engine::destroy(old);
    previous.reset();
    if (!anchor) return nullptr;
    if (!preview) {
        engine::log::error("skin preview: no preview template for anchor '", anchor->name, "'");
        return nullptr;
    }
    engine::Object* copy = anchor->world().instantiate(preview, anchor);
    if (!copy) return nullptr;
    if (auto* rect = copy->getComponent<engine::UiRect>()) {
        rect->stretch();
        // Canvas y grows upwards, hence the minus sign.
        rect->anchoredPosition = {0, -below};
    }
    previous = copy;
    return copy;
}

void placeMarker(engine::Object* marker, engine::Object* target, engine::Vec2 offset) {
    if (!marker || !target) return;
    // The parent comes first, because the anchors and the local position set next are measured
    // against it.
    marker->setParent(target, false);
    if (auto* rect = marker->getComponent<engine::UiRect>()) {
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = offset;
    }
    marker->transform().setLocalPosition({0, 0, 0});
    marker->setActive(true);
}

}  // namespace game::menu
