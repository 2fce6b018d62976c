// The run clock: how it starts, ticks, stops, pauses and carries over a reload.
#include "SessionFixture.h"

#include "game/bike/newBikeController.h"
#include "game/session/TimeText.h"

namespace game::test {
namespace {

class ClockTest : public SessionTest {
protected:
    void SetUp() override {
        SessionTest::SetUp();
        writeLevel("A00");
        buildScene();
        frames(1);
    }
};

TEST_F(ClockTest, IdleUntilStartedThenCountsScaledTime) {
    run(1.0f);
    EXPECT_FALSE(seamless->TimeRunning);
    EXPECT_FLOAT_EQ(seamless->time, 0);
    EXPECT_EQ(textOf(game->textTime), "00:00:00");

    game->StartTime();
    EXPECT_TRUE(seamless->TimeRunning);  // the first tick is in the frame it started
    run(2.0f);
    EXPECT_NEAR(seamless->time, 2.0f, 0.05f);
    // Only minutes and seconds are compared: the clock may be up to 0.05 s off, so the last two
    // digits are not fixed.
    EXPECT_EQ(textOf(game->textTime).substr(0, 5), "00:02");
    EXPECT_FLOAT_EQ(game->timeL, 2);
}

TEST_F(ClockTest, StartingTwiceKeepsOneClock) {
    game->StartTime();
    game->StartTime();
    seamless->StartTime();  // e.g. a wall that starts the clock as the bike leaves it
    run(1.0f);
    // Three starts adding to one clock would read about 3 here.
    EXPECT_NEAR(seamless->time, 1.0f, 0.05f);
}

TEST_F(ClockTest, PauseFreezesItAndResumeGoesOn) {
    game->StartTime();
    run(1.0f);
    game->btPause();
    const float atPause = seamless->time;
    run(3.0f);
    EXPECT_FLOAT_EQ(seamless->time, atPause);
    // A pause is not a stop: the clock still counts as running, so btPlay() needs no new start.
    EXPECT_TRUE(seamless->TimeRunning);
    game->btPlay();
    run(1.0f);
    EXPECT_NEAR(seamless->time, atPause + 1.0f, 0.05f);
}

TEST_F(ClockTest, StopEndsItAndAStartWhileStoppedStaysStopped) {
    game->StartTime();
    run(1.0f);
    game->StopTime();
    EXPECT_FALSE(seamless->TimeRunning);
    const float stopped = seamless->time;
    run(0.5f);
    // A stop outlasts this start; RestartTime() is the call that clears stopRunTime, as the next
    // test checks.
    game->StartTime();
    run(1.0f);
    EXPECT_FLOAT_EQ(seamless->time, stopped);
    EXPECT_FALSE(seamless->TimeRunning);
}

TEST_F(ClockTest, RestartRunsFromZeroAsOneClock) {
    game->StartTime();
    run(2.0f);
    game->StopTime();
    game->RestartTime();
    EXPECT_FALSE(seamless->stopRunTime);
    run(1.0f);
    EXPECT_NEAR(seamless->time, 1.0f, 0.05f);
    // Restarting a running clock twice must leave a single count from zero; without the reset it
    // would read about 2.
    game->RestartTime();
    game->RestartTime();
    run(1.0f);
    EXPECT_NEAR(seamless->time, 1.0f, 0.05f);
}

TEST_F(ClockTest, WithoutAClockTextItDoesNotAdvance) {
    game->textTime.reset();
    game->StartTime();
    run(1.0f);
    EXPECT_FLOAT_EQ(seamless->time, 0);
    EXPECT_FALSE(seamless->TimeRunning);
}

TEST_F(ClockTest, DeathAtACheckpointCarriesTheClockIntoTheRevive) {
    game->StartTime();
    run(1.0f);
    seamless->touchCheckPoint = true;
    seamless->vtCreatePlayer = {25, 0};
    game->StopTime();  // the death
    const float atDeath = seamless->time;
    game->btRevive();
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(1);
    EXPECT_EQ(textOf(game->textTime), timeText(atDeath));
    run(1.0f);
    EXPECT_FLOAT_EQ(seamless->time, atDeath);  // idle until the first press

    // The new scene needs its own bike, because gas does nothing without one.
    engine::Object* rider = world().createObject("bike");
    rider->addComponent<newBikeController>();
    game->btGasDown();
    run(1.0f);
    EXPECT_NEAR(seamless->time, atDeath + 1.0f, 0.05f);
}

TEST_F(ClockTest, ReloadWithoutAStopLeavesTheNewSceneIdle) {
    game->StartTime();
    run(1.0f);
    game->ReviveRestart();
    ASSERT_EQ(sceneAfterFrame(), 1);
    frames(2);
    EXPECT_FALSE(seamless->TimeRunning);
    EXPECT_EQ(textOf(game->textTime), "00:00:00");
    game->StartTime();
    run(1.0f);
    EXPECT_NEAR(seamless->time, 1.0f, 0.05f);
}

}  // namespace
}  // namespace game::test
