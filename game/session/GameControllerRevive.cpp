// The ways out of a dead (or paused) level: revive, restart, skip, back to the level
// selection; and the notice that no video is ready.
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/ui/UiRect.h"
#include "game/ads/AdsController.h"
#include "game/analytics/EventController.h"
#include "game/bike/newBikeController.h"
#include "game/replay/Replay.h"
#include "game/replay/ReplayPlayer.h"
#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/FinishRules.h"
#include "game/session/GameController.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionUi.h"

namespace game {
namespace {
// Leads the player out of a level by setting the shared state and then loading a scene. Each way
// out tells the recorder whether the attempt goes on or ends, puts the time scale back to 1 and
// picks its scene. The deciding state is touchCheckPoint in SeamlessData: LevelController reads it
// at the next level start, so leaving it set means a respawn and clearing it means a fresh start.
// The video variants do the same work from a callback once the reward is earned.
constexpr int kStartScene = 0;
constexpr int kGameplayScene = 1;
constexpr int kBackToLevelSelection = 1;
constexpr const char* kRevivePlace = "screen_revive";
constexpr const char* kSkipRequestPlace = "popup_pause";
// The no-video notice: down to the middle of the view, a second there, back up (real time).
constexpr float kPopupDownSeconds = 1.2f;
constexpr float kPopupShownSeconds = 1.0f;
constexpr float kPopupUpSeconds = 1.0f;

void clearCheckPoint() {
    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->touchCheckPoint = false;
}
// A missing SeamlessData counts as no checkpoint, so the callers then treat the attempt as
// starting over.
bool checkPointTouched() {
    SeamlessData* seamless = SeamlessData::instance.get();
    return seamless && seamless->touchCheckPoint;
}
}  // namespace

void GameController::btRevive() {
    // At a checkpoint the attempt goes on; without one the level starts over.
    if (checkPointTouched()) record(ReplayInput::Revive);
    else recordLeaving(ReplayEnd::FreshRevive);
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    if (CanvasController* canvas = CanvasController::instance.get()) {
        ui::hide(canvas->PanelRevive);
        ui::hide(canvas->ListBtControll);
    }
    ActionRevive();
}

// At a checkpoint the clock is left alone, because the same attempt continues. Without one it is
// stopped here, and LevelController resets it when the level starts.
void GameController::ActionRevive() {
    if (!checkPointTouched()) StopTime();
    engine::Time::setTimeScale(1);  // the panel may have been reached through the pause
    world().loadScene(kGameplayScene);
}

void GameController::btWatchVideoToRevive() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    if (EventController* events = EventController::instance.get())
        events->LogEvent1ParamValueString("gameplay_revive", "level_name", levelNameForEvents());
    AdsController* ads = AdsController::instance.get();
    // A replay shows no video: it plays what happened, and the reward comes as it came.
    const ReplayPlayer* replay = ReplayPlayer::instance.get();
    // During a replay the answer comes from the player, not from the ads of the moment; in live
    // play it needs both a controller and a loaded video.
    const bool ready = replay ? replay->videoWasReady() : ads && ads->videoIsLoaded;
    // Noted for a no as well as a yes, as 0 or 1, since the two answers lead to different screens.
    record(ReplayInput::VideoReviveAsked, ready ? 1 : 0);
    if (!ready) {
        PopupErrorDown();
        // A replay must not ask for real videos, so the request is limited to live play.
        if (ads && !replay) ads->RequestRewarded(kRevivePlace);
        return;
    }
    if (CanvasController* canvas = CanvasController::instance.get()) {
        ui::hide(canvas->PanelRevive);
        ui::show(canvas->ListBtControll);
    }
    // The panels have been switched by now, which is all a replay needs from this press. In live
    // play ads is set here, because ready could not be true without it.
    if (replay || !ads) return;
    const engine::Ref<GameController> self(this);
    ads->showVideo(
        [self] {
            if (GameController* game = self.get()) game->ReviveAfterVideo();
        },
        kRevivePlace, "revive");
}

// Unlike ActionRevive, this stops the clock at a checkpoint too. The checkpoint itself stays set,
// so the level start still respawns there.
void GameController::ReviveAfterVideo() {
    if (checkPointTouched()) record(ReplayInput::VideoRevive);
    else recordLeaving(ReplayEnd::FreshRevive);
    StopTime();
    engine::Time::setTimeScale(1);
    world().loadScene(kGameplayScene);
}

void GameController::btRestart() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    ActionAfterRestart();
}

// A full restart: the checkpoint is cleared and the revive count goes back to 0, so the bike
// starts at the level's spawn marker with a reset clock. The recorder is told first, while the
// attempt is still as the player left it.
void GameController::ActionAfterRestart() {
    recordLeaving(ReplayEnd::Restart);
    StopTime();
    clearCheckPoint();
    if (EventController* events = EventController::instance.get())
        events->LogEvent1ParamValueString("gameplay_restart", "level_name", levelNameForEvents());
    engine::Time::setTimeScale(1);
    Data::countRevive(0);
    Data::isRestarted(true);
    world().loadScene(kGameplayScene);
}

// Keeps the checkpoint and the revive count, unlike ActionAfterRestart. With a checkpoint the
// recording goes on with a ReviveRestart input; without one it ends as a restart.
void GameController::ReviveRestart() {
    if (checkPointTouched()) record(ReplayInput::ReviveRestart);
    else recordLeaving(ReplayEnd::Restart);
    engine::Time::setTimeScale(1);
    world().loadScene(kGameplayScene);
    Data::isRestarted(true);
}

// The caller's position names the place for the video shown, while a request for a missing video
// uses kSkipRequestPlace whatever the caller passed.
void GameController::skipLevel(const std::string& position) {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    AdsController* ads = AdsController::instance.get();
    if (!ads || !ads->videoIsLoaded) {
        PopupErrorDown();
        if (ads) ads->RequestRewarded(kSkipRequestPlace);
        return;
    }
    const engine::Ref<GameController> self(this);
    ads->showVideo(
        [self] {
            if (GameController* game = self.get()) game->skipLevelAfterVideo();
        },
        position, "skiplevel");
}

void GameController::skipLevelAfterVideo() {
    recordLeaving(ReplayEnd::Left);
    StopTime();
    // Must be cleared before the next level loads, or that level would spawn its bike at a point
    // taken from this one.
    clearCheckPoint();
    engine::Time::setTimeScale(1);
    const int n = Data::levelSelected();
    // The rule works from the level being skipped and the current unlock. The save is written only
    // when the result differs.
    if (const int unlock = Data::levelUnlock(), raised = levelUnlockAfterSkip(n, unlock); raised != unlock)
        Data::levelUnlock(raised);
    Data::levelSelected(n + 1);
    Data::countRevive(0);
    world().loadScene(kGameplayScene);
}

// Also serves as the end of the campaign, when ActiveAfterInterNextLevel finds no further level.
// The bike's sound is muted first, and checkpoint and revive count are cleared so that the next
// level chosen starts fresh.
void GameController::btBackToSelect() {
    recordLeaving(ReplayEnd::Left);
    if (newBikeController* bike = newBikeController::instance.get(); bike && bike->soundBG) bike->soundBG->setMute(true);
    if (MusicBackground* music = MusicBackground::instance.get()) {
        music->setSoundStart();
        music->playbtClickSound();
    }
    StopTime();
    clearCheckPoint();
    Data::countRevive(0);
    engine::Time::setTimeScale(1);
    world().loadScene(kStartScene);
    Data::backToSelectLv(kBackToLevelSelection);
}

void GameController::PopupErrorDown() {
    // notMove is the busy flag of the notice. It stays set for the whole trip, about 3.2 seconds
    // (1.2 down, 1 waiting, 1 up), because a second call midway would put two tweens on the same
    // position.
    if (notMove) return;
    engine::UiRect* popup = popupError.get();
    if (!popup) return;
    notMove = true;
    // The place to return to comes from positionT; without it, the popup's height at the time of
    // the call is used. A popup resting at 600 moves from 600 to 0 and back to 600.
    const float rest = positionT ? positionT->anchoredPosition.y : popup->anchoredPosition.y;
    const float from = popup->anchoredPosition.y;
    constexpr float kMiddleOfView = 0;
    const engine::Ref<engine::UiRect> rect(popup);
    const engine::Ref<GameController> self(this);
    auto setY = [rect](float y) {
        if (engine::UiRect* r = rect.get()) r->anchoredPosition.y = y;
    };
    // Runs in real time so that the notice still moves when the game's time scale is 0, as in a
    // pause.
    engine::tween::value(this, from, kMiddleOfView, kPopupDownSeconds, setY)
        .ease(engine::Ease::OutBack)
        .realtime()
        .onComplete([self, setY, rest] {
            // The way back up is started from the completion of the way down and belongs to the
            // controller, so it is dropped if the controller has gone.
            GameController* game = self.get();
            if (!game) return;
            engine::tween::value(game, kMiddleOfView, rest, kPopupUpSeconds, setY)
                .ease(engine::Ease::OutBack)
                .realtime()
                .delay(kPopupShownSeconds)
                .onComplete([self] {
                    if (GameController* g = self.get()) g->notMove = false;
                });
        });
}

}  // namespace game
