// The finish: what it records, the finish panel's stars, coins and best time, the two coin
// videos and the way to the next level.
#include "SessionFixture.h"

#include "game/save/ListDataBike.h"
#include "game/session/TimeText.h"

namespace game::test {
namespace {

// Ends levels through Finished() and follows the result from the clock, by way of stars and coins,
// into the save, the analytics events and the finish panel. The win count, the unlock and the
// events are recorded at once; the coins and the panel come two seconds later, or after a rating
// or skin offer that is shown first. Tests that replace stored configuration do so before
// startLevel() builds the scene. A scene counts only one finish, so tests that need another one
// reload or rebuild it.
class FinishTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        writeLevel("A01");
        writeLevel("A02");
        writeLevel("A03");
        // Level numbers pick from this list starting at 1, so level 3 plays A03.
        Data::Map_load_oder("A01_A02_A03");
    }
    // The number is stored before the scene is built, because the scene takes its level from the
    // stored selection.
    void startLevel(int n) {
        Data::levelSelected(n);
        buildScene();
        frames(1);
    }
    // The finish with the clock at `seconds`, then the 2 s to the panel.
    void finishAt(float seconds) {
        // Both clock values are set, since no ticking clock keeps them in step here: 20.5 gives a
        // time of 20.5 and a timeL of 20.
        seamless->time = seconds;
        game->timeL = std::trunc(seconds);
        game->Finished();
        run(2.1f);
    }
};

TEST_F(FinishTest, RecordsTheWinAndOpensThePanelTwoSecondsLater) {
    Data::levelUnlock(1);
    startLevel(1);
    game->StartTime();
    run(0.5f);
    game->Finished();
    EXPECT_TRUE(game->isFinished);
    EXPECT_FALSE(seamless->TimeRunning);
    EXPECT_FALSE(shown(canvas->ListBtControll));
    EXPECT_EQ(Data::levelUnlock(), 2);
    EXPECT_EQ(Data::countCompleteLevel(), 1);
    EXPECT_EQ(played("Sounds/finished"), 1);
    EXPECT_EQ(services.eventCount("level_win"), 1);
    EXPECT_EQ(services.eventCount("first_level_win"), 1);
    // 1.9 s and then 0.2 s more bracket the two-second delay from both sides.
    run(1.9f);
    EXPECT_FALSE(shown(canvas->PanelFinished));
    run(0.2f);
    EXPECT_TRUE(shown(canvas->PanelFinished));
    EXPECT_FALSE(shown(canvas->btPause));
    EXPECT_EQ(textOf(canvas->textLevelFinish), "LEVEL 1");
}

TEST_F(FinishTest, ASecondFinishTriggerCountsNothingMore) {
    startLevel(1);
    game->Finished();
    // The second call comes before the panel, so it could double both the records made at once and
    // the later payment. The clock never ran, which earns three stars and 1500 coins; paying twice
    // would show 3000.
    game->Finished();
    run(2.5f);
    EXPECT_EQ(Data::countCompleteLevel(), 1);
    EXPECT_EQ(services.eventCount("level_win"), 1);
    EXPECT_EQ(Data::countCoin(), 1500);  // paid once
}

TEST_F(FinishTest, FirstWinIsLoggedOncePerLevelName) {
    startLevel(1);
    game->Finished();
    // The reload gives a scene that has not finished yet, so the next Finished() counts: level_win
    // reaches 2 while first_level_win stays at 1 for the same level.
    game->ActionAfterRestart();
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    game->Finished();
    EXPECT_EQ(services.eventCount("level_win"), 2);
    EXPECT_EQ(services.eventCount("first_level_win"), 1);
}

TEST_F(FinishTest, MilestoneEveryFifthFinish) {
    Data::countCompleteLevel(4);
    startLevel(1);
    game->Finished();
    EXPECT_EQ(services.eventCount("campaign_complete_level_5"), 1);
    // This finish makes 55, again a multiple of five, but no event is expected: the milestones end
    // below that count.
    Data::countCompleteLevel(54);
    game->ActionAfterRestart();
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    game->Finished();
    EXPECT_EQ(Data::countCompleteLevel(), 55);
    EXPECT_EQ(services.eventCount("campaign_complete_level_55"), 0);
}

TEST_F(FinishTest, UnlockFollowsTheLevelPlayedAndTheLastLevel) {
    struct Case { int level, unlock, after; };
    // Finishing the highest open level, 3, opens 4; replaying level 2 with 3 already open changes
    // nothing.
    const Case cases[] = {{3, 3, 4}, {2, 3, 3}};
    for (const Case& c : cases) {
        Data::levelUnlock(c.unlock);
        startLevel(c.level);
        game->Finished();
        EXPECT_EQ(Data::levelUnlock(), c.after) << c.level << "/" << c.unlock;
        // Gives each case a fresh fixture and, after the last one, leaves a fresh one for the part
        // below.
        TearDown();
        SetUp();
    }
    Data::levelUnlock(15);
    // Fifteen entries make level 15 the last; they can all name the same level, because only their
    // number matters here.
    Data::Map_load_oder("A01_A01_A01_A01_A01_A01_A01_A01_A01_A01_A01_A01_A01_A01_A01");
    startLevel(15);
    ASSERT_EQ(game->LevelMax, 15);
    game->Finished();
    EXPECT_EQ(Data::levelUnlock(), 15);
}

TEST_F(FinishTest, FinishEndsASkinTrial) {
    // A trial is kept in two places, this name and the TrySkin flag in the skin table. The finish
    // has to clear both; "_" is the name that stands for no trial.
    Data::nameSkinTry("2");
    ListDataBike skins = ListDataBike::load();
    skins.bike[2].TrySkin = true;
    ListDataBike::save(skins);
    startLevel(1);
    EXPECT_EQ(spawnedBike()->name, "Skin2");
    game->Finished();
    EXPECT_EQ(Data::nameSkinTry(), "_");
    EXPECT_FALSE(ListDataBike::load().bike[2].TrySkin);
}

TEST_F(FinishTest, StarsAndCoinsFromTheClockAndTheTable) {
    struct Case { float clock; int stars; int coins; };
    // Limits 30, 20, 10 and the built-in coin table.
    const Case cases[] = {{9.99f, 3, 1500}, {10.0f, 2, 1000}, {20.5f, 1, 700}, {30, 0, 500}};
    // A limit has to be beaten, not just met: 9.99 is under 10 and earns three stars, exactly 10
    // earns two, and exactly 30 earns none but still pays 500.
    for (const Case& c : cases) {
        // A balance that is not zero keeps the three texts apart: for 9.99 the win shows +1500,
        // the double offer 3000 and the balance 1600.
        Data::countCoin(100);
        startLevel(1);
        finishAt(c.clock);
        EXPECT_EQ(game->starLevel, c.stars) << c.clock;
        EXPECT_EQ(shown(canvas->start1), c.stars >= 1) << c.clock;
        EXPECT_EQ(shown(canvas->start2), c.stars >= 2) << c.clock;
        EXPECT_EQ(shown(canvas->start3), c.stars >= 3) << c.clock;
        EXPECT_EQ(Data::countCoin(), 100 + c.coins) << c.clock;
        EXPECT_EQ(textOf(game->textCoinLC), engine::concat("+", c.coins));
        EXPECT_EQ(textOf(game->textCoinBTBonusLC), std::to_string(2 * c.coins));
        EXPECT_EQ(textOf(game->textCoinNomal), std::to_string(100 + c.coins));
        EXPECT_EQ(Data::GetSaveStarLevel(1), c.stars);
        EXPECT_EQ(textOf(game->textTimeStart1), "00:30:00");
        TearDown();
        SetUp();
    }
}

TEST_F(FinishTest, FlipsShortenTheTimeButNotTheStars) {
    startLevel(1);
    game->timeBonus = 0.4f;
    finishAt(10.87f);
    // The bonus comes off the whole seconds: 10 less 0.4 is 9.6, hence the 9 s shown below. That
    // would be under the three-star limit of 10, but the stars go by the clock without the bonus.
    EXPECT_EQ(game->starLevel, 2);
    EXPECT_EQ(textOf(canvas->textYourTime), "00:09:33");
}

TEST_F(FinishTest, StoredStarsOnlyRise) {
    Data::SetSaveStarLevel(1, 3);
    startLevel(1);
    // 25 s is under 30 but not under 20, so this run earns one star; the panel shows that while
    // the save keeps its three.
    finishAt(25);
    EXPECT_EQ(game->starLevel, 1);
    EXPECT_EQ(Data::GetSaveStarLevel(1), 3);
}

TEST_F(FinishTest, BestTimeShowsAtOnceTheFirstTimeAndAfterARealPauseWhenBeaten) {
    startLevel(1);
    finishAt(25.87f);
    EXPECT_TRUE(shown(game->newBest));
    EXPECT_EQ(textOf(canvas->textBestTime), "00:25:00");
    EXPECT_EQ(Data::GetFirstPlayLevel(1), 1);
    // The best time is kept from the whole seconds, so 25.87 is stored as 25.
    EXPECT_FLOAT_EQ(Data::GetTimeLLevel(1), 25);

    struct Case { float clock; float bonus; bool best; const char* shownBest; };
    // The time compared is the whole seconds less the bonus. 25.5 with 0.4 gives 24.6 and beats
    // the stored 25; 25.2 with 0.4 gives 24.6 again, which only equals the new best; 30 is slower.
    const Case cases[] = {
        {25.5f, 0.4f, true, "00:24:33"},   // beaten: shown 0.3 s after the panel, in real time
        {25.2f, 0.4f, false, "00:24:33"},  // equal is not better
        {30.0f, 0, false, "00:24:33"},
    };
    for (const Case& c : cases) {
        // The fixture is not rebuilt here: each case is measured against the best time left by the
        // one before, so their order matters.
        game->ActionAfterRestart();
        ASSERT_EQ(sceneAfterFrame(), 1);
        frames(1);
        game->timeBonus = c.bonus;
        seamless->time = c.clock;
        game->timeL = std::trunc(c.clock);
        game->Finished();
        run(2.1f);
        EXPECT_TRUE(shown(canvas->PanelFinished));
        EXPECT_FALSE(shown(game->newBest)) << c.clock;
        engine::Time::setTimeScale(0);  // the wait is in real time
        run(0.3f);
        EXPECT_EQ(shown(game->newBest), c.best) << c.clock;
        EXPECT_EQ(textOf(canvas->textBestTime), c.shownBest) << c.clock;
        engine::Time::setTimeScale(1);
    }
    EXPECT_EQ(timeText(Data::GetTimeLLevel(1)), "00:24:33");
}

TEST_F(FinishTest, DoubleCoinsPaysOnceAndCountsUp) {
    startLevel(1);
    finishAt(20.5f);  // 1 star: 700
    // Read after the finish has paid its own 700, so that any further change comes from the video.
    const int balance = Data::countCoin();
    videoReady();
    game->BtBonusCoinLC();
    EXPECT_EQ(services.count("showVideo(screen_finish,x2_coin)"), 1);
    auto* bonus = game->btBonusCoinLC->getComponent<engine::UiButton>();
    EXPECT_FALSE(bonus->interactable());
    // Both buttons are locked while the video is open. A reward gives back only the next button,
    // after the count; an early close gives back both.
    EXPECT_FALSE(game->btNextLC->interactable());
    watchVideo();
    EXPECT_EQ(Data::countCoin(), balance + 700);  // at once
    EXPECT_EQ(textOf(game->textCoinNomal), std::to_string(balance + 700));
    std::vector<std::string> counted;
    for (int i = 0; i < 60 && !game->btNextLC->interactable(); ++i) {
        frames(1);
        // A text is kept only when it differs from the last one, so `counted` holds the steps of
        // the count: +720 first, then up to 700 + 700 = 1400.
        if (counted.empty() || counted.back() != textOf(game->textCoinLC)) counted.push_back(textOf(game->textCoinLC));
    }
    EXPECT_TRUE(game->btNextLC->interactable());
    EXPECT_FALSE(bonus->interactable());  // once per finish
    ASSERT_GE(counted.size(), 3u);
    EXPECT_EQ(counted[0], "+720");
    EXPECT_EQ(counted.back(), "+1400");
    EXPECT_EQ(played("Sounds/coin"), 1);
}

TEST_F(FinishTest, DoubleCoinsVideoClosedWithoutRewardLetsThePlayerGoOn) {
    startLevel(1);
    finishAt(20.5f);
    const int balance = Data::countCoin();
    videoReady();
    game->BtBonusCoinLC();
    // Nothing was paid, so the offer is not used up either and can be tried again.
    closeVideoEarly();
    EXPECT_TRUE(game->btNextLC->interactable());
    EXPECT_TRUE(game->btBonusCoinLC->getComponent<engine::UiButton>()->interactable());
    EXPECT_EQ(Data::countCoin(), balance);
}

TEST_F(FinishTest, NoVideoMeansTheNoticeAndARequest) {
    startLevel(1);
    finishAt(20.5f);
    game->BtBonusCoinLC();
    game->btWatchVideoToEarnCoin();
    // One request from each of the two video buttons.
    EXPECT_EQ(services.count("RequestRewarded(screen_finish)"), 2);
    EXPECT_TRUE(game->notMove);
    EXPECT_TRUE(game->btNextLC->interactable());
}

TEST_F(FinishTest, EarnCoinsCountsUpThenCredits) {
    Data::Coin_levelcomplete(R"({"coin_earn_to_video":1000})");
    startLevel(1);
    finishAt(40);  // 500
    // Replaces the balance once the finish has paid, so the count runs from exactly 2500 to 3500.
    Data::countCoin(2500);
    game->OpenPopupEarnCoin();
    EXPECT_TRUE(shown(canvas->popupEarnCoin));
    EXPECT_EQ(textOf(game->textBtEarnCoin), "+1000");
    videoReady();
    game->btWatchVideoToEarnCoin();
    EXPECT_FALSE(shown(canvas->popupEarnCoin));
    watchVideo();
    frames(1);
    // The text runs ahead of the save: after one step of 10 it reads 2510, while the stored
    // balance is still the old one until the count ends.
    EXPECT_EQ(textOf(game->textCoinNomal), "2510");
    EXPECT_EQ(Data::countCoin(), 2500);  // credited at the end of the count
    run(2.5f);
    EXPECT_EQ(textOf(game->textCoinNomal), "3500");
    EXPECT_EQ(Data::countCoin(), 3500);
}

TEST_F(FinishTest, EarnedCoinsAreKeptWhenThePlayerLeavesDuringTheCount) {
    Data::Coin_levelcomplete(R"({"coin_earn_to_video":1000})");
    startLevel(1);
    finishAt(40);
    Data::countCoin(2500);
    // Starts the count without going through the video.
    game->ActionAfterVideoEarnCoin();
    frames(3);
    // Three frames in, the count is far from its end, where the credit is normally made. Leaving
    // now must still store the full 1000: 2500 becomes 3500.
    game->btNextLevel();
    ASSERT_EQ(sceneAfterFrame(), 1);
    EXPECT_EQ(Data::countCoin(), 3500);
}

TEST_F(FinishTest, NextLevelGoesOnAndTheLastLevelGoesBackToTheSelection) {
    startLevel(2);
    // The checkpoint and the revives belong to the level being left; carried over, they would
    // affect the start of the next one.
    seamless->touchCheckPoint = true;
    Data::countRevive(2);
    game->btNextLevel();
    EXPECT_EQ(sceneAfterFrame(), 1);
    EXPECT_EQ(Data::levelSelected(), 3);
    EXPECT_EQ(Data::countRevive(), 0);
    EXPECT_FALSE(seamless->touchCheckPoint);
    EXPECT_EQ(services.eventCount("gameplay_next"), 1);
    frames(1);
    EXPECT_EQ(game->cdm, "A03");

    // There is no level after 15: the selection stays as it is and the start scene is loaded
    // instead of the ride.
    Data::levelSelected(15);
    game->btNextLevel();
    EXPECT_EQ(sceneAfterFrame(), 0);
    EXPECT_EQ(Data::levelSelected(), 15);
    EXPECT_EQ(Data::backToSelectLv(), 1);
}

TEST_F(FinishTest, OffersAreWalkedAndTheFinishGoesOnWithoutPopups) {
    // A trial offered at level 2 (the highest playable after finishing level 1).
    Data::Config_level_unlock_skin(R"({"DataUnlock":[{"levelUnlock":1},{"levelUnlock":9},{"levelUnlock":9},)"
                                   R"({"levelUnlock":9},{"levelUnlock":9},{"levelUnlock":9}],)"
                                   R"("DataTry":[{"levelTrySkin":2}],"coinRandomUnlock":1500})");
    startLevel(1);
    finishAt(25);
    // The offer is found and listed, but this test asks for no offer popups, so nothing could
    // close one and the panel has to open by itself.
    EXPECT_FALSE(LevelController::instance->listAdd.empty());
    EXPECT_TRUE(shown(canvas->PanelFinished));
}

TEST_F(FinishTest, TheNewSkinOfferComesFirstThenTheTrial) {
    withOfferPopups = true;
    // Skins count from 0 in DataUnlock, so the fourth entry is skin 3. Finishing level 1 opens
    // level 2, which matches its levelUnlock; the trial waits for level 3.
    Data::Config_level_unlock_skin(R"({"DataUnlock":[{"levelUnlock":1},{"levelUnlock":9},{"levelUnlock":9},)"
                                   R"({"levelUnlock":2},{"levelUnlock":9},{"levelUnlock":9}],)"
                                   R"("DataTry":[{"levelTrySkin":3}],"coinRandomUnlock":1500})");
    startLevel(1);
    finishAt(25);
    EXPECT_TRUE(shown(canvas->popupNewSkin));
    EXPECT_EQ(PopupNewSkinInGame::instance->indexBike, 3);
    EXPECT_FALSE(shown(canvas->popupTrySkin));
    EXPECT_FALSE(shown(canvas->PanelFinished));

    // Level 2 finished: the trial named for level 3 comes up, with the locked skins to choose from.
    Data::levelSelected(2);
    game->ActionAfterRestart();
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    finishAt(25);
    EXPECT_TRUE(shown(canvas->popupTrySkin));
    EXPECT_GE(LevelController::instance->listAdd.size(), 2u);
    EXPECT_FALSE(shown(canvas->PanelFinished));
}

TEST_F(FinishTest, ShownOfferHoldsThePanelUntilItCloses) {
    Data::Config_level_unlock_skin(R"({"DataUnlock":[{"levelUnlock":1},{"levelUnlock":2},{"levelUnlock":9},)"
                                   R"({"levelUnlock":9},{"levelUnlock":9},{"levelUnlock":9}]})");
    withOfferPopups = true;
    startLevel(1);
    finishAt(25);
    EXPECT_EQ(PopupNewSkinInGame::instance->indexBike, 1);
    EXPECT_FALSE(shown(canvas->PanelFinished));
    LevelController::instance->FinishedL();  // the popup closes
    EXPECT_TRUE(shown(canvas->PanelFinished));
    // With the panel already open, another close must not fill it again: 25 s pays 700, and a
    // second fill would make it 1400.
    LevelController::instance->FinishedL();
    EXPECT_EQ(Data::countCoin(), 700);  // the panel filled once
}

TEST_F(FinishTest, UnreadableOfferConfigurationGoesStraightToThePanel) {
    Data::Config_level_unlock_skin("{not json");
    // Opened before the scene is built, so the message is caught whether the configuration is read
    // during the build or at the finish.
    engine::log::Capture log;
    startLevel(1);
    finishAt(25);
    EXPECT_TRUE(shown(canvas->PanelFinished));
    EXPECT_TRUE(log.contains("config_level_unlock_skin"));
}

TEST_F(FinishTest, RatingComesFirstOnEveryHundredthLevelUntilRated) {
    Data::Map_load_oder("A01_A02");
    startLevel(100);
    engine::Object* rate = panel("panelRate", false);
    // The rating panel is shown only if it has a button, as the next test checks, so it gets one
    // here.
    panel("btLate", true, rate)->addComponent<engine::UiButton>();
    canvas->panelRate = rate;
    finishAt(25);
    EXPECT_TRUE(shown(canvas->panelRate));
    EXPECT_FALSE(shown(canvas->PanelFinished));
    EXPECT_EQ(services.eventCount("rate_show"), 1);
    LevelController::instance->finishPlush();  // "later"
    EXPECT_TRUE(shown(canvas->PanelFinished));
}

// A rating popup with no button would leave the player with no way on and no coins.
TEST_F(FinishTest, ARatingPanelWithoutButtonsIsSkipped) {
    Data::Map_load_oder("A01_A02");
    startLevel(100);
    // The same panel without a child button; skipping it must also leave rate_show unlogged.
    canvas->panelRate = panel("panelRate", false);
    finishAt(25);
    EXPECT_FALSE(shown(canvas->panelRate));
    EXPECT_TRUE(shown(canvas->PanelFinished));
    EXPECT_EQ(services.eventCount("rate_show"), 0);
}

}  // namespace
}  // namespace game::test
