// What the bike asks of the session (game/session/SessionHooks.h), answered by the session's
// components. Each one is quiet when the component it needs is not there.
#include "game/save/Data.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionHooks.h"
#include "game/session/SessionPorts.h"

namespace game {

// The pointer is tested first, so a missing controller reads as not finished.
bool sessionIsFinished() {
    GameController* game = GameController::instance.get();
    return game && game->isFinished;
}

void sessionSetFinished() {
    if (GameController* game = GameController::instance.get()) game->isFinished = true;
}

void sessionFinished() {
    if (GameController* game = GameController::instance.get()) game->Finished();
}

void sessionStopTime() {
    // The controller goes first. Without one the clock record, which outlives the scene, is asked
    // directly, so the stop still reaches a clock that runs without a controller.
    if (GameController* game = GameController::instance.get()) game->StopTime();
    else if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->StopTime();
}

void sessionSetTextFlip(int count) {
    if (GameController* game = GameController::instance.get()) game->SetTextFlip(count);
}

// Kept in SeamlessData so that the position survives a scene reload. A later checkpoint overwrites
// an earlier one, and touching the same one again changes nothing.
void sessionTouchCheckPoint(float x, float y) {
    if (SeamlessData* seamless = SeamlessData::instance.get()) {
        seamless->touchCheckPoint = true;
        seamless->vtCreatePlayer = {x, y};
    }
}

// Needs no component, since the switch is read from the store on each call.
bool sessionMuteSound() { return Data::muteSound(); }

// Goes through the ports and not straight to the music functions, so a recorder set with
// setSessionPorts sees the bike's sounds too.
void sessionPlayBikeGas() { sessionPorts().playBG_bikeGas(); }

void sessionPlaySoundDie() { sessionPorts().playSoundDie(); }

void sessionShakeCam(float timeShake, float amplitude, float frequency) {
    if (LevelController* level = LevelController::instance.get()) level->ShakeCam(timeShake, amplitude, frequency);
}

void sessionPanelReviveTrue() {
    if (LevelController* level = LevelController::instance.get()) level->panelReviveTrue();
}

// isZoom and isNotZoom are separate fields. Without a level both queries return false, so a caller
// must ask for the one it means.
bool sessionIsZoom() {
    LevelController* level = LevelController::instance.get();
    return level && level->isZoom;
}

bool sessionIsNotZoom() {
    LevelController* level = LevelController::instance.get();
    return level && level->isNotZoom;
}

void sessionZoomCam() {
    if (LevelController* level = LevelController::instance.get()) level->zoomCam();
}

void sessionUnZoomCam() {
    if (LevelController* level = LevelController::instance.get()) level->unZoomCam();
}

}  // namespace game
