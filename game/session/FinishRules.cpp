/*
 * Pure arithmetic for scoring a finish, with no stored state: results depend on the arguments
 * alone.
 */
#include "game/session/FinishRules.h"

#include <cmath>

namespace game {

// With limits 40, 30 and 20.9, a clock of 20 misses three stars, because 20 is not below
// trunc(20.9) = 20, and gets two.
int starsFor(float clock, float timeStart1, float timeStart2, float timeStart3) {
    if (clock < std::trunc(timeStart3)) return 3;
    if (clock < std::trunc(timeStart2)) return 2;
    if (clock < std::trunc(timeStart1)) return 1;
    return 0;
}

int coinsForStars(int stars, int coins0, int coins1, int coins2, int coins3) {
    switch (stars) {
        case 3: return coins3;
        case 2: return coins2;
        case 1: return coins1;
        default: return coins0;
    }
}

// With 7 unlocked, finishing 3 keeps 7 and finishing 7 gives 8; at levelMax nothing rises.
int levelUnlockAfterFinish(int level, int levelUnlock, int levelMax) {
    return level >= levelUnlock && levelUnlock < levelMax ? levelUnlock + 1 : levelUnlock;
}

int levelUnlockAfterSkip(int level, int levelUnlock) { return level == levelUnlock ? level + 1 : levelUnlock; }

std::optional<int> finishMilestone(int finishes) {
    constexpr int kEvery = 5, kLast = 50;
    if (finishes > 0 && finishes <= kLast && finishes % kEvery == 0) return finishes;
    return std::nullopt;
}

// A credit of 0.6 takes off 1 second: 30 becomes 29.
float runTimeAfterFlips(float clock, float timeBonus) {
    // The credit is shown per flip in seconds but taken off at 100/60 of it.
    const float t = clock - timeBonus * 100.0f / 60.0f;
    return t > 0 ? t : 0.0f;
}

}  // namespace game
