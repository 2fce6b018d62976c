#pragma once
// Building blocks of the synthesiser: a seeded noise source, band-limited oscillators, envelopes,
// filters, delays and a small reverb. Everything is deterministic for a given seed, so the
// generated files only change when a recipe does.
#include <cmath>
#include <cstdint>
#include <vector>

namespace soundgen {

constexpr double kTau = 6.283185307179586;

inline double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }
inline double dbToGain(double db) { return std::pow(10.0, db / 20.0); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double clamp01(double x) { return x < 0 ? 0 : (x > 1 ? 1 : x); }

// xorshift64*: fast, seedable, the same on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    uint64_t next() {
        s_ ^= s_ >> 12;
        s_ ^= s_ << 25;
        s_ ^= s_ >> 27;
        return s_ * 0x2545F4914F6CDD1Dull;
    }
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double bipolar() { return uniform() * 2 - 1; }                                    // [-1, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
private:
    uint64_t s_;
};

enum class Wave { Sine, Square, Saw, Triangle, Pulse25, Noise };

// Band-limited oscillator (polyBLEP for the edges), phase-continuous under frequency changes.
class Osc {
public:
    explicit Osc(Wave wave = Wave::Sine, double phase = 0, uint64_t seed = 1) : wave_(wave), phase_(phase), rng_(seed) {}
    double next(double hz, double sampleRate);
    void setWave(Wave w) { wave_ = w; }
private:
    Wave wave_;
    double phase_;  // 0..1
    double triState_ = 0;
    Rng rng_;
};

// Attack, decay, sustain level, release, in seconds. Value at time t of a note held for `held`.
struct Adsr {
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;
    double at(double t, double held) const;
    double length(double held) const { return held + release; }
};

// Exponential decay envelope with a short linear attack: drums, plucks, impacts.
inline double percussive(double t, double attack, double decay) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

class OnePole {
public:
    double lowpass(double x, double hz, double sampleRate);
    double highpass(double x, double hz, double sampleRate) { return x - lowpass(x, hz, sampleRate); }
    void reset(double v = 0) { y_ = v; }
private:
    double y_ = 0;
};

// State-variable filter (trapezoidal): stable under fast cutoff sweeps.
class Svf {
public:
    struct Out { double low, band, high; };
    Out process(double x, double hz, double q, double sampleRate);
    double lowpass(double x, double hz, double q, double sr) { return process(x, hz, q, sr).low; }
    double bandpass(double x, double hz, double q, double sr) { return process(x, hz, q, sr).band; }
    double highpass(double x, double hz, double q, double sr) { return process(x, hz, q, sr).high; }
private:
    double ic1_ = 0, ic2_ = 0;
};

inline double softClip(double x) { return std::tanh(x); }

// Stereo buffer of float samples.
struct Stereo {
    std::vector<float> left, right;
    explicit Stereo(size_t n = 0) : left(n, 0.0f), right(n, 0.0f) {}
    size_t size() const { return left.size(); }
};

// Feedback delay over a buffer treated as a loop (the echo of the end lands on the start), with
// the echo darkened each time round. Ping-pong when `pingPong`.
void loopDelay(Stereo& buffer, size_t delaySamples, double feedback, double mix, double damping, bool pingPong,
               double sampleRate);

// A small Schroeder reverb (combs then allpasses per side), run over the buffer as a loop.
void loopReverb(Stereo& buffer, double roomSize, double damping, double mix, double sampleRate);

// The same for a one-off sound: the tail runs past the end into the buffer's own padding.
void reverb(std::vector<float>& mono, double roomSize, double damping, double mix, double sampleRate);

}  // namespace soundgen
