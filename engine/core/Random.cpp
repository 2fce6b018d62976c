/*
 * Turns the output of a 64-bit Mersenne Twister into bounded ints and floats, and hands callers
 * the generator they share, which belongs to the current world whenever there is one.
 */
#include "engine/core/Random.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both its ends, hence the minus one: range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(engine_);
}

// Over 2^53 - 1 steps rather than 2^53: 0 and 1 are both reachable, so both bounds are.
double Random::unitInclusive(uint64_t bits53) {
    constexpr uint64_t kTop = (uint64_t{1} << 53) - 1;
    bits53 &= kTop;
    return bits53 == kTop ? 1.0 : static_cast<double>(bits53) / static_cast<double>(kTop);
}

float Random::range(float minInclusive, float maxInclusive) {
    // Negated so that a NaN bound also ends here.
    if (!(maxInclusive > minInclusive)) return minInclusive;
    double u = unitInclusive(engine_() >> 11);
    if (u == 1.0) return maxInclusive;
    double v = minInclusive + (static_cast<double>(maxInclusive) - minInclusive) * u;
    return std::clamp(static_cast<float>(v), minInclusive, maxInclusive);
}

Random& random() {
    if (World::hasCurrent()) return World::current().random();
    static Random fallback;  // before any world exists (tools, early boot)
    return fallback;
}

}  // namespace engine
