// After a death: the revive panel, the ways out of the level and what each one sets, and the
// notice that no video is ready.
#include "SessionFixture.h"

namespace game::test {
namespace {

class ReviveTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        Data::levelSelected(5);
        buildScene();
        frames(1);
    }
    // A death, then the 2 s to the revive panel.
    void die() {
        game->StopTime();
        LevelController::instance->panelReviveTrue();
        run(2.1f);
    }
    bool offersFreeRevive() { return shown(canvas->btRevive) && !shown(canvas->btWatchVideoToRevive); }
    bool offersVideoRevive() { return !shown(canvas->btRevive) && shown(canvas->btWatchVideoToRevive); }
};

TEST_F(ReviveTest, PanelComesTwoSecondsAfterTheDeath) {
    game->StopTime();
    LevelController::instance->panelReviveTrue();
    run(1.9f);
    EXPECT_FALSE(shown(canvas->PanelRevive));
    EXPECT_EQ(Data::countRevive(), 0);
    run(0.2f);
    EXPECT_TRUE(shown(canvas->PanelRevive));
    EXPECT_FALSE(shown(canvas->ListBtControll));
    EXPECT_EQ(Data::countRevive(), 1);
}

// The panel says where the revive starts: from the checkpoint once one is reached, else from
// the beginning.
TEST_F(ReviveTest, PanelSaysWhereTheReviveStarts) {
    canvas->textReviveHint = text("Hint");
    for (bool checkpoint : {false, true}) {
        seamless->touchCheckPoint = checkpoint;
        die();
        const std::string hint = canvas->textReviveHint->text;
        EXPECT_EQ(hint.find("checkpoint") != std::string::npos, checkpoint) << hint;
        EXPECT_EQ(hint.find("beginning") != std::string::npos, !checkpoint) << hint;
        canvas->PanelRevive->setActive(false);
    }
}

// The pause waits while another panel shows: over the crash panel it would freeze the revive.
TEST_F(ReviveTest, PauseDoesNothingOverTheRevivePanel) {
    die();
    game->btPause();
    EXPECT_FALSE(shown(canvas->PanelPause));
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    game->btRevive();
    EXPECT_EQ(sceneAfterFrame(), 1);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ReviveTest, FreeRevivesUntilTheConfiguredCountThenVideo) {
    Data::Free_respawns(3);
    game->ActionAfterRestart();  // the tuning is read at the level start
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    for (int death = 1; death <= 4; ++death) {
        die();
        EXPECT_EQ(offersFreeRevive(), death <= 3) << "death " << death;
        EXPECT_EQ(offersVideoRevive(), death > 3) << "death " << death;
        game->btRevive();
        ASSERT_EQ(sceneAfterFrame(), 1);
        frames(1);
    }
    game->btRestart();  // a restart gives the free revives back
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    die();
    EXPECT_TRUE(offersFreeRevive());
}

TEST_F(ReviveTest, WithNoFreeRevivesEveryPanelOffersTheVideo) {
    die();
    EXPECT_TRUE(offersVideoRevive());
}

TEST_F(ReviveTest, EachWayOutSetsWhatItShouldBeforeTheLoad) {
    struct Case {
        const char* path;
        std::function<void(GameController&)> press;
        bool clockStopped, touchCheckPoint;
        int countRevive, levelSelected;
        bool timeScaleReset;
        int scene;
    };
    auto videoReward = [this](GameController& g, void (GameController::*button)()) {
        videoReady();
        (g.*button)();
        watchVideo();
    };
    const Case cases[] = {
        // Every way out runs the next scene at normal speed, the revives too: a revive reached
        // through the pause would otherwise load a frozen ride.
        {"free revive", [](GameController& g) { g.btRevive(); }, false, true, 2, 5, true, 1},
        {"video revive", [&](GameController& g) { videoReward(g, &GameController::btWatchVideoToRevive); }, true, true,
         2, 5, true, 1},
        {"restart", [](GameController& g) { g.btRestart(); }, true, false, 0, 5, true, 1},
        {"ReviveRestart", [](GameController& g) { g.ReviveRestart(); }, false, true, 2, 5, true, 1},
        {"skip by video",
         [this](GameController& g) {
             videoReady();
             g.skipLevel("popup_pause");
             watchVideo();
         },
         true, false, 0, 6, true, 1},
        {"back to level select", [](GameController& g) { g.btBackToSelect(); }, true, false, 0, 5, true, 0},
        {"shop", [](GameController& g) { g.OpenShop(); }, false, false, 0, 5, true, 0},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        game->StartTime();
        run(0.2f);
        seamless->touchCheckPoint = true;
        Data::countRevive(2);
        game->btPause();  // time scale 0
        c.press(*game);
        EXPECT_EQ(seamless->stopRunTime, c.clockStopped) << c.path;
        EXPECT_EQ(seamless->touchCheckPoint, c.touchCheckPoint) << c.path;
        EXPECT_EQ(Data::countRevive(), c.countRevive) << c.path;
        EXPECT_EQ(Data::levelSelected(), c.levelSelected) << c.path;
        EXPECT_EQ(engine::Time::timeScale(), c.timeScaleReset ? 1.0f : 0.0f) << c.path;
        EXPECT_EQ(sceneAfterFrame(), c.scene) << c.path;
        engine::Time::setTimeScale(1);
    }
}

TEST_F(ReviveTest, FreeReviveWithoutACheckpointStopsTheClockAndRestartsAtTheMarker) {
    game->StartTime();
    run(1.0f);
    Data::countRevive(1);
    game->btRevive();
    EXPECT_TRUE(seamless->stopRunTime);
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    EXPECT_EQ(textOf(game->textTime), "00:00:00");
    EXPECT_EQ(spawnedBike()->transform().position(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(Data::countRevive(), 1);
}

TEST_F(ReviveTest, RestartAndBackLogAndFlagWhatTheyShould) {
    game->btRestart();
    EXPECT_EQ(services.eventCount("gameplay_restart"), 1);
    EXPECT_TRUE(Data::isRestarted());
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    const size_t before = playCount();
    game->btBackToSelect();
    EXPECT_EQ(Data::backToSelectLv(), 1);
    // The ride's players go quiet first; the click still sounds.
    EXPECT_TRUE(player("bikeSound").mute());
    EXPECT_EQ(playsSince(before), (std::vector<std::string>{"Sounds/clickSound"}));
}

TEST_F(ReviveTest, VideoReviveWithoutAVideoKeepsThePanel) {
    die();
    game->btWatchVideoToRevive();
    EXPECT_EQ(services.eventCount("gameplay_revive"), 1);
    EXPECT_EQ(services.count("RequestRewarded(screen_revive)"), 1);
    EXPECT_TRUE(shown(canvas->PanelRevive));
    EXPECT_EQ(sceneAfterFrame(), -1);
}

TEST_F(ReviveTest, SkipUnlocksTheNextLevelOnlyFromTheHighest) {
    struct Case { int level, unlock, selectedAfter, unlockAfter; };
    const Case cases[] = {{5, 8, 6, 8}, {8, 8, 9, 9}, {15, 15, 16, 16}};
    for (const Case& c : cases) {
        Data::levelSelected(c.level);
        Data::levelUnlock(c.unlock);
        game->skipLevelAfterVideo();
        EXPECT_EQ(Data::levelSelected(), c.selectedAfter) << c.level;
        EXPECT_EQ(Data::levelUnlock(), c.unlockAfter) << c.level;
        ASSERT_EQ(sceneAfterFrame(), 1);
        frames(1);
    }
    game->skipLevel("popup_pause");
    EXPECT_EQ(services.count("RequestRewarded(popup_pause)"), 1);
}

TEST_F(ReviveTest, ErrorPopupMovesOnceForTwoQuickPresses) {
    auto y = [this] { return game->popupError->anchoredPosition.y; };
    game->PopupErrorDown();
    run(0.3f);
    const float moving = y();
    game->PopupErrorDown();  // already on its way: nothing restarts
    run(0.1f);
    EXPECT_LT(y(), moving);
    run(0.9f);
    EXPECT_NEAR(y(), 0, 1e-3);  // in the middle of the view after 1.2 s
    EXPECT_TRUE(game->notMove);
    run(0.8f);
    EXPECT_NEAR(y(), 0, 1e-3);  // one second there
    run(1.2f);
    EXPECT_NEAR(y(), 900, 1e-3);  // back at its resting place
    EXPECT_FALSE(game->notMove);
    game->PopupErrorDown();
    run(0.3f);
    EXPECT_LT(y(), 900);  // free to come again
}

TEST_F(ReviveTest, PauseStopsScaledWaitsButNotTheErrorPopup) {
    game->StartTime();
    run(0.5f);
    LevelController::instance->panelReviveTrue();
    game->btPause();
    const float clock = seamless->time;
    game->PopupErrorDown();
    run(3.5f);
    EXPECT_FLOAT_EQ(seamless->time, clock);
    EXPECT_FALSE(shown(canvas->PanelRevive));  // its 2 s wait stands still
    EXPECT_NEAR(game->popupError->anchoredPosition.y, 900, 1e-3);  // went and came back
    EXPECT_FALSE(game->notMove);
    game->btPlay();
    run(2.1f);
    EXPECT_TRUE(shown(canvas->PanelRevive));
}

}  // namespace
}  // namespace game::test
