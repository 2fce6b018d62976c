#pragma once
// The full-screen video of the built-in house ads: a recorded ride of one of our levels, the
// seconds left until the reward, and the close button (closing early earns nothing). It lives
// below the AdsController, so it survives scene loads, and shows only while a video plays.
//
// Content: the prefab Ads/HouseAdPanel, a root with {"type": "HouseAdPanel", "canvas": <id>,
// "film": <id of a UiFilm>, "textCountdown": <id of a UiText>}; the canvas below it is authored
// hidden, and its button btCloseVideo calls btCloseVideo.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

namespace engine {
class HouseAdScreen;
class UiFilm;
class UiText;
}  // namespace engine

namespace game {

class HouseAdPanel : public engine::Component {
public:
    engine::Ref<engine::Object> canvas;
    engine::Ref<engine::UiFilm> film;
    engine::Ref<engine::UiText> textCountdown;

    void open(double lengthSeconds, std::function<void()> closeRequested);
    void progress(double remainingSeconds);
    void close();
    void btCloseVideo();
    bool showing() const;

    // What the house-ad network shows its videos on; it does nothing once the panel is gone.
    std::shared_ptr<engine::HouseAdScreen> screen();

private:
    void muteGame(bool mute);
    std::function<void()> closeRequested_;
    double length_ = 0;
    bool mutedGame_ = false;  // the game's sound was on when the video opened
};

}  // namespace game
