// The session's side of the replays: what the recording of the attempt is told, and the finish
// panel's "watch replay".
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/session/GameController.h"
#include "game/session/MusicBackground.h"

namespace game {

// Passes the attempt's inputs and its ending to the ReplayRecorder, and starts playback of the
// last run. Without a recorder the notes are dropped and play goes on as usual.
void GameController::record(ReplayInput input, uint32_t arg) {
    if (ReplayRecorder* recorder = ReplayRecorder::instance.get()) recorder->noteInput(input, arg);
}

void GameController::recordLeaving(ReplayEnd why) {
    if (ReplayRecorder* recorder = ReplayRecorder::instance.get()) recorder->noteLeaving(why);
}

void GameController::btWatchReplay() {
    // A player that already exists means a replay is running, and a second one must not start on
    // top of it.
    if (ReplayPlayer::instance) return;
    ReplayRecorder* recorder = ReplayRecorder::instance.get();
    if (!recorder) return;
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    // The attempt is closed before lastRun is asked for, and an unfinished run is refused.
    recorder->noteLeaving(ReplayEnd::Watch);
    std::shared_ptr<const Replay> run = recorder->lastRun();
    if (!run || !run->finished) {
        engine::log::error("watch replay: no finished run of this level was recorded");
        return;
    }
    ReplayPlayer::play(world(), run, ReplayPlayer::Mode::Watch);
}

}  // namespace game
