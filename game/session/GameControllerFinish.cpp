// The finish, the finish panel's stars and coins, the two coin videos and the next level.
#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UiButton.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/SkinOperations.h"
#include "game/ads/AdsController.h"
#include "game/analytics/EventController.h"
#include "game/replay/ReplayRecorder.h"
#include "game/session/CanvasController.h"
#include "game/session/FinishRules.h"
#include "game/session/GameController.h"
#include "game/session/LevelController.h"
#include "game/session/MusicBackground.h"
#include "game/session/SeamlessData.h"
#include "game/session/SessionUi.h"

namespace game {
namespace {
// Closes an attempt and pays for it in stages. Finished does its work once per attempt: it logs
// the win, raises the saved counters, stops the clock and hands over to LevelController.
// setImageStart fills the panel, taking stars from timeL and coins from the stars, and leaves the
// amount in coinBonusLC for the doubling video. Both videos credit coins through callbacks that
// look the controller up again, then count a text up in a sequence. Coins of the earn video wait
// in pendingEarnCoins_ until they reach the save, and onDestroy pays whatever is still waiting.
constexpr int kGameplayScene = 1;
constexpr float kCountStepWait = 0.01f;  // scaled seconds between count-up steps
constexpr int kDoubleCountStep = 20;
constexpr int kEarnCountStep = 10;
// A count-up never takes more steps than this, however large the configured amount.
constexpr int kMaxCountSteps = 200;
constexpr const char* kFinishPlace = "screen_finish";

// The step is the larger of the given minimum and a 200th of the amount, rounded up. For 100 coins
// with a minimum of 10 the division gives 1, so 10 is used; for 3000 it gives 15, so a large
// reward moves in bigger steps instead of taking longer. The minimum also keeps the step above
// zero for an amount of 0, so the loops advance.
int countStep(int amount, int step) { return std::max(step, (amount + kMaxCountSteps - 1) / kMaxCountSteps); }
}  // namespace

void GameController::Finished() {
    if (finishRun_) return;  // a second finish trigger in the same attempt counts nothing more
    finishRun_ = true;
    // A touchED that is already set skips the sound but not the rest of the finish.
    if (!touchED) {
        touchED = true;
        if (MusicBackground* music = MusicBackground::instance.get()) music->playFinishSound();
    }
    skins::endTrialOnFinish();

    const std::string name = levelNameForEvents();
    EventController* events = EventController::instance.get();
    const std::string day = std::to_string(Data::day()), session = std::to_string(Data::session());
    if (events) events->LogEvent3ParamValue("level_win", "level_name", "day", "session", name, day, session);
    // One save key per level name remembers the first win. A value of 0 means not won yet, so
    // first_level_win is logged for the first finish of a level, while level_win is logged for
    // repeated ones too.
    const std::string firstWinKey = std::string(DataKeyname::firstWinLevel) + name;
    if (Data::getRawInt(firstWinKey, 0) == 0) {
        Data::setRawInt(firstWinKey, 1);
        if (events) events->LogEvent3ParamValue("first_level_win", "level_name", "day", "session", name, day, session);
    }
    // Counts finishes, not distinct levels: playing a finished level again raises it as well. A
    // count for which finishMilestone gives no value sends no campaign event.
    const int finishes = Data::countCompleteLevel() + 1;
    Data::countCompleteLevel(finishes);
    if (auto milestone = finishMilestone(finishes); milestone && events)
        events->LogEvent2ParamValue(engine::concat("campaign_complete_level_", *milestone), "day", "session", day, session);

    isFinished = true;
    const int unlock = Data::levelUnlock();
    if (const int raised = levelUnlockAfterFinish(levelLuu, unlock, LevelMax); raised != unlock) Data::levelUnlock(raised);
    if (CanvasController* canvas = CanvasController::instance.get()) ui::hide(canvas->ListBtControll);
    StopTime();
    LevelController* level = LevelController::instance.get();
    // The stars come from the same call that setImageStart makes, so the recorded run and the
    // panel agree for the same timeL. Without a LevelController there are no limits to compare
    // with, and both use 0.
    if (ReplayRecorder* recorder = ReplayRecorder::instance.get())
        recorder->runFinished(runTimeAfterFlips(timeL, timeBonus),
                              level ? starsFor(timeL, level->timeStart1, level->timeStart2, level->timeStart3) : 0);
    if (level) level->waitFinish();
    else engine::log::error("finish: the scene has no LevelController; the finish panel cannot open");
}

// Each call pays coinBonusLC into the save, so it must run once per finish. The star images add
// up: two stars show start1 and start2, and nothing here hides the third.
void GameController::setImageStart() {
    showTimeSummary();
    CanvasController* canvas = CanvasController::instance.get();
    LevelController* level = LevelController::instance.get();
    starLevel = level ? starsFor(timeL, level->timeStart1, level->timeStart2, level->timeStart3) : 0;
    if (canvas) {
        if (starLevel >= 1) ui::show(canvas->start1);
        if (starLevel >= 2) ui::show(canvas->start2);
        if (starLevel >= 3) ui::show(canvas->start3);
    }
    // With two stars, coint_2_star at 50 and 1000 coins saved, the panel reads "+50", the bonus
    // button reads 100 (the total after doubling, not the extra), and the save holds 1050 straight
    // away.
    coinBonusLC = coinsForStars(starLevel, coint_0_star, coint_1_star, coint_2_star, coint_3_star);
    ui::setText(textCoinLC, engine::concat("+", coinBonusLC));
    ui::setText(textCoinBTBonusLC, std::to_string(2 * coinBonusLC));
    ui::setText(textBtEarnCoin, engine::concat("+", coin_earn_to_video));
    const int balance = Data::countCoin() + coinBonusLC;
    Data::countCoin(balance);
    ui::setText(textCoinNomal, std::to_string(balance));
    // A worse run keeps the earlier result: one star after a saved three leaves three.
    if (Data::GetSaveStarLevel(levelLuu) < starLevel) Data::SetSaveStarLevel(levelLuu, starLevel);
}

void GameController::setBonusButtonsClickable(bool clickable) {
    ui::setClickable(btBonusCoinLC, clickable);
    ui::setClickable(btNextLC, clickable);
}

void GameController::BtBonusCoinLC() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    AdsController* ads = AdsController::instance.get();
    // With no video ready, the player gets the notice and a new one is requested for a later
    // press. The buttons have not been locked yet, so nothing needs undoing.
    if (!ads || !ads->videoIsLoaded) {
        PopupErrorDown();
        if (ads) ads->RequestRewarded(kFinishPlace);
        return;
    }
    // Both buttons are locked before the video starts, so the bonus cannot be asked for twice and
    // the level cannot be left through Next meanwhile. Every reward path must therefore open
    // btNextLC again.
    setBonusButtonsClickable(false);
    // The callbacks hold a Ref rather than this, because the controller may be gone by the time
    // the video reports back.
    const engine::Ref<GameController> self(this);
    ads->showVideo(
        [self] {
            if (GameController* game = self.get()) game->ActionBonusCoinLC();
        },
        kFinishPlace, "x2_coin",
        [self](bool rewarded) {
            // Without the reward the player still needs a way on (and may try again).
            if (GameController* game = self.get(); game && !rewarded) game->setBonusButtonsClickable(true);
        });
}

void GameController::ActionBonusCoinLC() {
    // Adds the same amount a second time, 1050 becoming 1100 for a bonus of 50. The save is
    // written before the count-up starts, so leaving during the animation costs no coins.
    const int balance = Data::countCoin() + coinBonusLC;
    Data::countCoin(balance);
    ui::setText(textCoinNomal, std::to_string(balance));
    startSequence(waitUpdateTextCoinLC());
}

engine::Sequence GameController::waitUpdateTextCoinLC() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->PlaySoundCoin();
    const int step = countStep(coinBonusLC, kDoubleCountStep);
    // Starts from the amount already on the panel: a bonus of 400 has a step of 20 and runs 400,
    // 420 and so on up to 800.
    for (int shown = coinBonusLC; shown <= 2 * coinBonusLC; shown += step) {
        ui::setText(textCoinLC, engine::concat("+", shown));
        co_await engine::wait(kCountStepWait);
    }
    // The bonus button stays locked here, so one finish cannot be doubled twice.
    ui::setClickable(btNextLC, true);
}

void GameController::OpenPopupEarnCoin() {
    if (CanvasController* canvas = CanvasController::instance.get()) ui::show(canvas->popupEarnCoin);
}

void GameController::ClosePopupEarnCoin() {
    if (CanvasController* canvas = CanvasController::instance.get()) ui::hide(canvas->popupEarnCoin);
}

void GameController::btWatchVideoToEarnCoin() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    ClosePopupEarnCoin();
    AdsController* ads = AdsController::instance.get();
    if (!ads || !ads->videoIsLoaded) {
        PopupErrorDown();
        if (ads) ads->RequestRewarded(kFinishPlace);
        return;
    }
    // No handler for an unrewarded video is passed, as no button was locked for this one.
    const engine::Ref<GameController> self(this);
    ads->showVideo(
        [self] {
            if (GameController* game = self.get()) game->ActionAfterVideoEarnCoin();
        },
        kFinishPlace, "earn_coin");
}

void GameController::ActionAfterVideoEarnCoin() {
    // Owed until the count-up ends; paid at once if the scene goes first.
    pendingEarnCoins_ += coin_earn_to_video;
    startSequence(waitUpdateCoin());
}

engine::Sequence GameController::waitUpdateCoin() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->PlaySoundCoin();
    const int amount = coin_earn_to_video;
    // Used for the display alone. The save changes in payEarnedCoins after the loop.
    const int from = Data::countCoin();
    const int step = countStep(amount, kEarnCountStep);
    for (int shown = from; shown <= from + amount; shown += step) {
        ui::setText(textCoinNomal, std::to_string(shown));
        co_await engine::wait(kCountStepWait);
    }
    payEarnedCoins(amount);
}

void GameController::payEarnedCoins(int amount) {
    // Never pays more than is owed. If 100 are owed and onDestroy has paid them, a later call for
    // 100 finds 0 left and returns, so the same coins are not paid twice.
    amount = std::min(amount, pendingEarnCoins_);
    if (amount <= 0) return;
    pendingEarnCoins_ -= amount;
    // Reads the balance afresh instead of using the value the count-up began with, so coins
    // credited in the meantime, such as the doubled bonus, are kept.
    Data::countCoin(Data::countCoin() + amount);
}

void GameController::onDestroy() { payEarnedCoins(pendingEarnCoins_); }

void GameController::btNextLevel() {
    if (MusicBackground* music = MusicBackground::instance.get()) music->playbtClickSound();
    // A checkpoint left set would make LevelController treat the next level as a respawn and keep
    // the old spawn point and clock.
    if (SeamlessData* seamless = SeamlessData::instance.get()) seamless->touchCheckPoint = false;
    ActiveAfterInterNextLevel();
}

void GameController::ActiveAfterInterNextLevel() {
    recordLeaving(ReplayEnd::Left);
    const int n = Data::levelSelected();
    // The last level has no successor: with LevelMax at 40, selecting 40 leads back to the level
    // selection and 39 leads on to 40.
    if (n >= LevelMax) {
        btBackToSelect();
        return;
    }
    Data::levelSelected(n + 1);
    Data::countRevive(0);
    if (EventController* events = EventController::instance.get())
        events->LogEvent1ParamValueString("gameplay_next", "level_name", levelNameForEvents());
    engine::Time::setTimeScale(1);
    world().loadScene(kGameplayScene);
}

}  // namespace game
