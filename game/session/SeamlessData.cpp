/*
 * Runs the attempt's clock as a single sequence that adds frame time, splits it into parts and
 * writes the text of the current GameController. RunTime starts the sequence, stopWatch ticks once
 * a frame, and StopTime only raises stopRunTime for the sequence to see. clockAlive_ guards
 * against a second clock, while TimeRunning tells whether time is being counted. RestartTime is
 * the one method here that clears stopRunTime, so a RunTime after StopTime ends at its first check
 * unless the flag is cleared.
 */
#include "game/session/SeamlessData.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"
#include "game/session/GameController.h"
#include "game/session/SessionUi.h"
#include "game/session/TimeText.h"
#include "game/session/CanvasController.h"

namespace game {

engine::Ref<SeamlessData> SeamlessData::instance;

namespace {
constexpr const char* kZeroClock = "00:00:00";

TimeParts partsOf(const SeamlessData& s) {
    return {static_cast<int>(s.min), static_cast<int>(s.sec), static_cast<int>(s.msec)};
}
}  // namespace

void SeamlessData::awake() {
    // The first copy keeps the role. A later one returns before touching instance, so the time and
    // checkpoint already recorded stay in use.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
}

void SeamlessData::RunTime() {
    // An empty clockOwner_ alone is ambiguous: clockHadOwner_ tells a clock whose controller has
    // gone from one started without any controller.
    if (clockAlive_ && clockHadOwner_ && !clockOwner_) {
        // Still timing a scene that is gone: it would end at its next tick anyway.
        stopSequence(clock_);
        clockAlive_ = false;
    }
    if (clockAlive_) return;  // one clock at a time
    // Set before startSequence so that a first step that ends at once can clear it; set
    // afterwards, it would mark a finished clock as alive and block later starts.
    clockAlive_ = true;
    clockOwner_ = GameController::instance;
    clockHadOwner_ = bool(clockOwner_);
    clock_ = startSequence(stopWatch());
    if (!clock_) clockAlive_ = false;  // could not start (inactive object)
}

engine::Sequence SeamlessData::stopWatch() {
    // The first tick comes at once, in the frame the clock was started.
    const engine::Ref<GameController> owner = GameController::instance;
    // A clock started without a controller never gains one: it idles, adding no time, until
    // stopRunTime ends it.
    const bool hadOwner = bool(owner);
    for (;;) {
        if (stopRunTime || (hadOwner && !owner)) {
            // Stopped, or the scene it was timing is gone.
            TimeRunning = false;
            clockAlive_ = false;
            co_return;
        }
        if (GameController* game = owner.get()) tick(*game);
        co_await engine::nextFrame();
    }
}

void SeamlessData::tick(GameController& game) {
    // Without a clock text no time is added either.
    if (!game.textTime) return;
    time += engine::Time::deltaTime();
    // Whole seconds only: a time of 75.9 gives 75.
    game.timeL = std::trunc(time);
    const TimeParts parts = splitTime(time);
    msec = static_cast<float>(parts.hundredths);
    sec = static_cast<float>(parts.seconds);
    min = static_cast<float>(parts.minutes);
    game.textTime->setText(timeText(parts));
    TimeRunning = true;
}

// The sequence lives on until its next check, so clockAlive_ stays true and a RunTime before then
// starts nothing.
void SeamlessData::StopTime() {
    stopRunTime = true;
    TimeRunning = false;
}

void SeamlessData::showClock(const std::string& text) {
    if (GameController* game = GameController::instance.get()) ui::setText(game->textTime, text);
}

void SeamlessData::ResetTime() {
    time = 0;
    msec = sec = min = 0;
    showClock(kZeroClock);
}

void SeamlessData::RestartTime() {
    // A sequence stopped from outside does not reach its own cleanup, so both flags are cleared by
    // hand. stopRunTime must also be false before RunTime, or the new clock would end at its first
    // check.
    if (clockAlive_) stopSequence(clock_);
    clockAlive_ = false;
    TimeRunning = false;
    time = 0;
    msec = sec = min = 0;
    showClock(kZeroClock);
    stopRunTime = false;
    RunTime();
}

void SeamlessData::setTextTimeRevive() {
    GameController* game = GameController::instance.get();
    if (!game || !game->textTime) return;
    game->timeL = std::trunc(time);
    // The text comes from the parts stored at the last tick, not from a new split of time.
    game->textTime->setText(timeText(partsOf(*this)));
}

void SeamlessData::saveTime() {
    GameController* game = GameController::instance.get();
    if (game) ui::show(game->newBest);
    if (CanvasController* canvas = CanvasController::instance.get())
        ui::setText(canvas->textBestTime, timeText(partsOf(*this)));
}

MOTOFLIP_COMPONENT(SeamlessData, FIELD(vtCreatePlayer), FIELD(touchCheckPoint), FIELD(time), FIELD(msec), FIELD(sec),
                   FIELD(min), FIELD(stopRunTime), FIELD(TimeRunning), FIELD(saveDay), OPERATION(RunTime), OPERATION(StartTime),
                   OPERATION(StopTime), OPERATION(ResetTime), OPERATION(RestartTime), OPERATION(setTextTimeRevive),
                   OPERATION(saveTime));

}  // namespace game
