// The clock forwarders and the time summary of the finish panel.
#include <cmath>

#include "game/save/Data.h"
#include "game/session/CanvasController.h"
#include "game/session/FinishRules.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionUi.h"
#include "game/session/TimeText.h"

namespace game {
namespace {
// Turns the run's time into the finish panel's texts and keeps the best time per level.
// showTimeSummary calls SearchTimeLive, which leaves the flip-adjusted time in timeAf and its
// parts in a, b and c, then compares it with the save. The clock methods pass calls on to
// SeamlessData and do nothing without it.
constexpr float kNewBestDelay = 0.3f;  // real seconds

engine::Ref<engine::UiText> bestTimeText() {
    CanvasController* canvas = CanvasController::instance.get();
    return canvas ? canvas->textBestTime : engine::Ref<engine::UiText>{};
}
}  // namespace

void GameController::StartTime() {
    SeamlessData* seamless = SeamlessData::instance.get();
    // A clock that is already running is not started again, so repeated calls are harmless.
    if (seamless && !seamless->TimeRunning) seamless->RunTime();
}

void GameController::StopTime() {
    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->StopTime();
}

void GameController::RestartTime() {
    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->RestartTime();
}

void GameController::saveTime() {
    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->saveTime();
}

void GameController::SearchTimeLive() {
    // A result of 83.5 seconds gives 50 in a, 23 in b and 1 in c. TimeParts takes them the other
    // way round, minutes first.
    timeAf = runTimeAfterFlips(timeL, timeBonus);
    const TimeParts parts = splitTime(timeAf);
    a = static_cast<float>(parts.hundredths);
    b = static_cast<float>(parts.seconds);
    c = static_cast<float>(parts.minutes);
}

void GameController::showTimeSummary() {
    if (LevelController* level = LevelController::instance.get()) {
        ui::setText(textTimeStart1, timeText(level->timeStart1));
        ui::setText(textTimeStart2, timeText(level->timeStart2));
        ui::setText(textTimeStart3, timeText(level->timeStart3));
    }
    const int firstPlay = Data::GetFirstPlayLevel(levelLuu);
    const float best = Data::GetTimeLLevel(levelLuu);
    SearchTimeLive();
    const TimeParts run{static_cast<int>(c), static_cast<int>(b), static_cast<int>(a)};
    if (firstPlay != 0) {
        // Compares the split times, the same form the panel shows, rather than the raw floats.
        if (isEarlier(run, splitTime(best))) {
            // Saved at once; the sequence delays just the display, so leaving early keeps the
            // record.
            Data::SetTimeLLevel(levelLuu, timeAf);
            startSequence(waitSaveTime());
        } else {
            ui::setText(bestTimeText(), timeText(best));
        }
    } else {
        // A first play has no earlier time to beat, so the run becomes the best without a
        // comparison.
        Data::SetFirstPlayLevel(levelLuu, 1);
        Data::SetTimeLLevel(levelLuu, timeAf);
        ui::show(newBest);
        ui::setText(bestTimeText(), timeText(run));
    }
    if (CanvasController* canvas = CanvasController::instance.get()) ui::setText(canvas->textYourTime, timeText(run));
}

engine::Sequence GameController::waitSaveTime() {
    co_await engine::waitRealtime(kNewBestDelay);
    ui::show(newBest);
    // Reads a, b and c after the wait, so they must still hold this run's time.
    ui::setText(bestTimeText(), timeText(TimeParts{static_cast<int>(c), static_cast<int>(b), static_cast<int>(a)}));
}

}  // namespace game
