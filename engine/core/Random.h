#pragma once
// The game's one seedable random generator.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : engine_(seed) {}
    void seed(uint64_t s) { engine_.seed(s); }
    // [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // [minInclusive, maxInclusive], both bounds reachable.
    float range(float minInclusive, float maxInclusive);
    float value() { return range(0.0f, 1.0f); }
    // 53 random bits onto [0, 1] with both ends reachable (the float range is built on it).
    static double unitInclusive(uint64_t bits53);
    std::mt19937_64& engine() { return engine_; }
private:
    std::mt19937_64 engine_;
};

Random& random();  // the current World's generator

}  // namespace engine
