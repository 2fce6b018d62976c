// The arithmetic of a run: time texts, the flip credit, best times, stars, coins, unlocks.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/session/FinishRules.h"
#include "game/session/LevelRecords.h"
#include "game/session/TimeText.h"

namespace game {
namespace {

TEST(TimeText, SplitsTruncatingEachPart) {
    struct Case { float seconds; const char* text; };
    const Case cases[] = {
        {0, "00:00:00"},
        {83.456f, "01:23:45"},
        {3600, "00:00:00"},   // minutes wrap at an hour
        {90, "01:30:00"},     // a level limit of 90 s
        {59.999f, "00:59:99"},
        {3661.5f, "01:01:50"},
    };
    for (const Case& c : cases) EXPECT_EQ(timeText(c.seconds), c.text) << c.seconds;
}

TEST(TimeText, NonFiniteTimeShowsZero) {
    EXPECT_EQ(timeText(std::numeric_limits<float>::infinity()), "00:00:00");
    EXPECT_EQ(timeText(std::numeric_limits<float>::quiet_NaN()), "00:00:00");
}

TEST(RunTime, FlipCreditIsTakenAtHundredSixtieths) {
    struct Case { float clock; float timeBonus; const char* shown; };
    const Case cases[] = {
        {25.87f, 0, "00:25:00"},      // the clock's own hundredths are dropped
        {25.87f, 0.4f, "00:24:33"},   // two flips at 0.2 s take 0.667 s off
        {0.5f, 0.4f, "00:00:00"},     // never below zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeText(runTimeAfterFlips(std::trunc(c.clock), c.timeBonus)), c.shown) << c.clock << " " << c.timeBonus;
}

TEST(BestTime, EarlierComparesMinutesThenSecondsThenHundredths) {
    struct Case { TimeParts run, best; bool earlier; };
    const Case cases[] = {
        {{0, 24, 33}, {0, 24, 33}, false},  // equal is not a new best
        {{0, 24, 32}, {0, 24, 33}, true},
        {{0, 23, 99}, {0, 24, 0}, true},
        {{0, 59, 99}, {1, 0, 0}, true},
        {{1, 0, 0}, {0, 59, 99}, false},
        {{0, 24, 34}, {0, 24, 33}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isEarlier(c.run, c.best), c.earlier) << timeText(c.run) << " vs " << timeText(c.best);
    // A stored best splits as the run that produced it.
    const float best = runTimeAfterFlips(25, 0.4f);
    EXPECT_FALSE(isEarlier(splitTime(best), splitTime(best)));
}

TEST(Stars, StrictAgainstWholeLimits) {
    struct Case { float clock; int stars; };
    // Limits 30, 20, 10; the clock counts in whole seconds.
    const Case cases[] = {{9.99f, 3}, {10.0f, 2}, {19.99f, 2}, {20.5f, 1}, {29.9f, 1}, {30, 0}, {95, 0}};
    for (const Case& c : cases) EXPECT_EQ(starsFor(std::trunc(c.clock), 30, 20, 10), c.stars) << c.clock;
    // Fractional limits count by their whole part: 10.9 s is a 10 s limit.
    EXPECT_EQ(starsFor(10, 30, 20, 10.9f), 2);
}

TEST(Coins, DefaultTablePaysPerStar) {
    const DataCoinLC table;
    const int paid[] = {500, 700, 1000, 1500};
    for (int stars = 0; stars <= 3; ++stars)
        EXPECT_EQ(coinsForStars(stars, table.star_0, table.star_1, table.star_2, table.star_3), paid[stars]) << stars;
    EXPECT_EQ(table.coin_earn_to_video, 1000);
}

TEST(Unlock, FinishRaisesOnlyTheHighestBelowTheLast) {
    struct Case { int level, unlock, levelMax, after; };
    const Case cases[] = {
        {3, 3, 15, 4},    // the highest playable level
        {2, 3, 15, 3},    // a replay unlocks nothing
        {15, 15, 15, 15}, // the last level unlocks nothing
        {14, 14, 15, 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(levelUnlockAfterFinish(c.level, c.unlock, c.levelMax), c.after) << c.level << "/" << c.unlock;
}

TEST(Unlock, SkipRaisesOnlyFromTheHighest) {
    EXPECT_EQ(levelUnlockAfterSkip(5, 8), 8);
    EXPECT_EQ(levelUnlockAfterSkip(8, 8), 9);
    EXPECT_EQ(levelUnlockAfterSkip(15, 15), 16);  // no cap at the last level
}

TEST(Milestones, EveryFifthFinishUpToFifty) {
    for (int n = 1; n <= 60; ++n) {
        const auto milestone = finishMilestone(n);
        const bool expected = n % 5 == 0 && n <= 50;
        EXPECT_EQ(milestone.has_value(), expected) << n;
        if (milestone) {
            EXPECT_EQ(*milestone, n);
        }
    }
}

}  // namespace
}  // namespace game
