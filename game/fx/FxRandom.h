#pragma once
// Random numbers for looks only (puff sizes, spark directions): a generator of their own, so that
// effects never change what the game's seeded generator hands to gameplay.
#include <cstdint>

namespace game::fx {

// Uniform in [-1, 1].
inline float signedUnit() {
    static uint32_t state = 0x9e3779b9u;
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state & 0xffffff) / static_cast<float>(0xffffff) * 2.0f - 1.0f;
}

}  // namespace game::fx
