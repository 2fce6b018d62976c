#pragma once
// A small formant voice for shouts and cries: a glottal buzz with breath, shaped by three
// formant filters that glide between vowels. Pitch, vowel, loudness and breath are keyframed.
#include <vector>

#include "Voices.h"

namespace soundgen {

struct Key {
    double t;
    double value;
};

struct VowelKey {
    double t;
    char vowel;  // 'a' (father) 'o' (law) 'u' (boot) 'e' (bed) 'i' (beet) 'x' (but) 'y' (bat) 'h' (breath only)
};

struct VocalSpec {
    double seconds = 0.6;
    std::vector<Key> pitch;      // MIDI note over time
    std::vector<VowelKey> vowels;
    std::vector<Key> loudness;   // 0..1
    std::vector<Key> breath;     // noise in the source, 0..1
    double vibratoHz = 5.5, vibratoCents = 30;
    double jitter = 0.02;        // random pitch wobble, fraction of a semitone
    double roughness = 0.3;      // drive: a strained shout
    double formantScale = 1.0;   // > 1 for a smaller, younger voice
    uint64_t seed = 1;
};

Mono vocal(const VocalSpec& spec, double sampleRate);

}  // namespace soundgen
