/*
 * Switches the replay's bar and end card, and passes each button press to the current
 * ReplayPlayer. It keeps no playing state of its own, and with no player a press does nothing.
 */
#include "game/replay/ReplayOverlay.h"

#include "engine/ui/UiText.h"
#include "game/replay/ReplayPlayer.h"
#include "game/session/SessionUi.h"

namespace game {

void ReplayOverlay::showPlaying(const std::string& levelName) {
    ui::setText(title, "REPLAY " + levelName);
    ui::show(playing);
    ui::hide(ended);
}

void ReplayOverlay::showEnded(bool watchedInGame) {
    ui::hide(playing);
    ui::show(ended);
    ui::show(inGame, watchedInGame);
    ui::show(standalone, !watchedInGame);
}

void ReplayOverlay::btReplayStop() {
    if (ReplayPlayer* player = ReplayPlayer::instance.get()) player->skipToEnd();
}
void ReplayOverlay::btReplayAgain() {
    if (ReplayPlayer* player = ReplayPlayer::instance.get()) player->again();
}
// Makes the same call as btReplayQuit: leave() decides by the player's mode whether the game is
// handed back or the playing ends.
void ReplayOverlay::btReplayRide() {
    if (ReplayPlayer* player = ReplayPlayer::instance.get()) player->leave(false);
}
void ReplayOverlay::btReplayNext() {
    if (ReplayPlayer* player = ReplayPlayer::instance.get()) player->leave(true);
}
void ReplayOverlay::btReplayQuit() {
    if (ReplayPlayer* player = ReplayPlayer::instance.get()) player->leave(false);
}

// The content binds fields and buttons by these names, so a rename must be made there too.
MOTOFLIP_COMPONENT(ReplayOverlay, FIELD(title), FIELD(playing), FIELD(ended), FIELD(inGame), FIELD(standalone),
                   OPERATION(btReplayStop), OPERATION(btReplayAgain), OPERATION(btReplayRide), OPERATION(btReplayNext),
                   OPERATION(btReplayQuit));

}  // namespace game
