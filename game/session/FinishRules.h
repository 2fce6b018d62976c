#pragma once
// The arithmetic of a finish: stars, coins, the next level, milestones and the run's time.
#include <optional>

namespace game {

// Stars from the whole seconds of the clock against the whole parts of the three limits, each
// test strict: under limit 3 three stars, under 2 two, under 1 one, else none.
int starsFor(float clockWholeSeconds, float timeStart1, float timeStart2, float timeStart3);

// The coins the table pays for 0 to 3 stars (anything else pays as 0 stars).
int coinsForStars(int stars, int coins0, int coins1, int coins2, int coins3);

// Finishing `level` raises the highest playable level by one when it was the highest and
// is below the last level. Answers the new highest playable level.
int levelUnlockAfterFinish(int level, int levelUnlock, int levelMax);

// Skipping `level` by video unlocks the next one only when it was the highest playable.
int levelUnlockAfterSkip(int level, int levelUnlock);

// The milestone event number of the n-th finish of the installation: 5, 10 ... 50.
std::optional<int> finishMilestone(int finishes);

// The run's time after the flip credit: whole clock seconds minus the summed credit times
// 100/60, never below zero.
float runTimeAfterFlips(float clockWholeSeconds, float timeBonus);

}  // namespace game
