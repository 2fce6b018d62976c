/*
 * Turns a running phase into a smooth, repeatable wobble of position and angle. advance() moves
 * the phase, while offset() and rotation() only read it, so reads between two advances agree. The
 * slopes are hashed from index, channel and seed, so no table is kept.
 */
#include "engine/render/CameraNoise.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Registry.h"

namespace engine {
namespace {

uint64_t mix(uint64_t z) {
    z += 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The gradient at lattice point i: a slope in [-1, 1].
double gradient(int64_t i, int channel, int seed) {
    uint64_t h = mix(static_cast<uint64_t>(i) ^ mix(static_cast<uint64_t>(channel) * 0x632be59bd9b4e019ull ^
                                                    static_cast<uint64_t>(static_cast<uint32_t>(seed))));
    // The top 53 bits fill a double exactly: a hash of 0 gives -1, the largest gives just under 1.
    return static_cast<double>(h >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

// One-dimensional gradient noise: smooth, zero at whole numbers, within [-1, 1].
double gradientNoise(double t, int channel, int seed) {
    const double cell = std::floor(t);
    const double f = t - cell;
    const auto i = static_cast<int64_t>(cell);
    const double a = gradient(i, channel, seed) * f, b = gradient(i + 1, channel, seed) * (f - 1);
    const double fade = f * f * f * (f * (f * 6 - 15) + 10);
    // Doubling restores the full range: slopes 1 and -1 at f = 0.5 give a = b = 0.5, so the result
    // is 1.
    return 2 * (a + (b - a) * fade);
}

}  // namespace

float CameraNoise::sample(double t, int channel, int seed) {
    // Two octaves, the second offset so that it does not share the first one's zeros.
    double v = 0.7 * gradientNoise(t, channel, seed) + 0.3 * gradientNoise(t * 2.13 + 17.31, channel + 101, seed);
    return static_cast<float>(std::clamp(v, -1.0, 1.0));
}

void CameraNoise::advance(float dt) {
    double step = static_cast<double>(dt) * frequency * frequencyGain;
    // A step that is not finite would spoil phase_ for every later frame, so it is dropped, as are
    // backward steps.
    if (std::isfinite(step) && step > 0) phase_ += step;
}

Vec2 CameraNoise::offset() const {
    if (amplitudeGain == 0 || !std::isfinite(amplitudeGain)) return {};
    return {amplitude.x * amplitudeGain * sample(phase_, 0, seed), amplitude.y * amplitudeGain * sample(phase_, 1, seed)};
}

float CameraNoise::rotation() const {
    if (amplitudeGain == 0 || !std::isfinite(amplitudeGain)) return 0;
    return rotationAmplitude * amplitudeGain * sample(phase_, 2, seed);
}

MOTOFLIP_COMPONENT(CameraNoise, FIELD(amplitudeGain), FIELD(frequencyGain), FIELD(amplitude), FIELD(rotationAmplitude),
                   FIELD(frequency), FIELD(seed));

}  // namespace engine
