#pragma once
// Instruments: each renders one note (or one hit) as a mono buffer at the given sample rate,
// long enough to hold its release.
#include <cstdint>
#include <vector>

#include "Dsp.h"

namespace soundgen {

using Mono = std::vector<float>;

// A subtractive synthesiser voice: oscillators (with unison and a sub), amplitude envelope,
// a filter with its own envelope, vibrato, a glide into the note and drive.
struct ToneSpec {
    Wave wave = Wave::Saw;
    int unison = 1;
    double detuneCents = 0;
    double sub = 0;  // square one octave down
    Adsr env;
    bool filter = false;
    double cutoff = 2000, cutoffEnv = 0, filterDecay = 0.2, q = 0.7, keyTrack = 0;
    double vibratoHz = 0, vibratoCents = 0, vibratoDelay = 0.2;
    double glideSemis = 0, glideTime = 0.05;
    double drive = 0;
};
Mono tone(const ToneSpec& spec, double hz, double held, double velocity, double sampleRate, uint64_t seed);

// Two-operator FM: electric pianos, bells, mallets.
struct FmSpec {
    double ratio = 1, index = 2, indexDecay = 0.5, feedback = 0;
    Adsr env;
};
Mono fm(const FmSpec& spec, double hz, double held, double velocity, double sampleRate);

// Plucked string (Karplus-Strong): guitars, harps, plucks. Brightness 0..1.
Mono pluck(double hz, double seconds, double velocity, double brightness, double sampleRate, uint64_t seed);

// Drums.
struct KickSpec {
    double startHz = 160, endHz = 48, sweep = 0.04, decay = 0.35, click = 0.3, drive = 0.5;
};
Mono kick(const KickSpec& spec, double velocity, double sampleRate, uint64_t seed);
Mono snare(double toneHz, double decay, double snappy, double velocity, double sampleRate, uint64_t seed);
Mono hat(double decay, double velocity, double sampleRate, uint64_t seed);
Mono clap(double velocity, double sampleRate, uint64_t seed);
Mono tom(double hz, double velocity, double sampleRate, uint64_t seed);
Mono shaker(double velocity, double sampleRate, uint64_t seed);

}  // namespace soundgen
