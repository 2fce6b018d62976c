#pragma once
// The bar over a playing replay ("REPLAY A01" and a button to stop) and the card at its end
// (watch again; when watched from the finish panel, ride the level again or go on to the next;
// else quit). Its canvas is the only one that takes the player's touches and keys meanwhile.
//
// Content (UI/ReplayOverlay, wired by id): a root with a Canvas and this; `title` a UiText;
// `playing` the bar's stop button; `ended` the end card, hidden as authored; `inGame` its
// buttons for the game (ride again, next), `standalone` its quit button. Buttons bind
// btReplayStop, btReplayAgain, btReplayRide, btReplayNext, btReplayQuit.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"

namespace engine {
class UiText;
}

namespace game {

class ReplayOverlay : public engine::Component {
public:
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::Object> playing, ended, inGame, standalone;

    void showPlaying(const std::string& levelName);
    void showEnded(bool watchedInGame);

    void btReplayStop();
    void btReplayAgain();
    void btReplayRide();
    void btReplayNext();
    void btReplayQuit();
};

}  // namespace game
