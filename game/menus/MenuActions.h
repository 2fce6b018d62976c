#pragma once
// What every menu screen does the same way: the click and coin sounds, the calling protocol of a
// rewarded video, the coin count-up and the preview of a bike skin.
#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"

namespace engine {
class Object;
}

namespace game::menu {

void playClick();
void playCoin();

// The calling protocol: with a video loaded, show it (the reward runs on the main thread once
// earned); otherwise show the screen's no-video notice and ask for a video for this place.
// True when a video was shown.
bool offerVideo(const std::string& position, const std::string& rewardType, std::function<void()> reward,
                const std::function<void()>& noVideoNotice);

// The steps of a count-up from `from` by `amount`: step `step`, but never more than 200 steps.
int countStep(int amount, int step);
inline constexpr float kCountStepWait = 0.01f;  // scaled seconds between two steps

// Removes `previous` (if any) and shows `preview` in `anchor`: a copy placed at the anchor's
// middle, `below` canvas units lower, filling it. The copy, or nullptr when it could not be made.
engine::Object* showPreview(engine::Ref<engine::Object>& previous, const engine::PrefabRef& preview,
                            engine::Object* anchor, float below = 0);

// Places a marker on `target`: made its child, at its middle plus `offset` (canvas units), shown.
void placeMarker(engine::Object* marker, engine::Object* target, engine::Vec2 offset);

}  // namespace game::menu
