/*
 * Synthesises a shout or cry one sample at a time from keyframed curves. Pitch drives a saw buzz,
 * breath mixes in noise, and three parallel band-pass filters tuned by the vowel keys shape the
 * sum. A second pass over the finished buffer scales it to its peak and saturates it, so the final
 * level does not depend on how loud the filters came out.
 */
#include "Vocal.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace soundgen {
namespace {

struct Formants {
    std::array<double, 3> hz;
    std::array<double, 3> gain;
};

// Adult formant frequencies, a little raised as in a shout.
Formants vowelFormants(char v) {
    switch (v) {
        case 'a': return {{760, 1150, 2500}, {1.0, 0.55, 0.3}};
        case 'o': return {{600, 880, 2450}, {1.0, 0.45, 0.2}};
        case 'u': return {{330, 850, 2250}, {1.0, 0.3, 0.12}};
        case 'e': return {{560, 1850, 2500}, {1.0, 0.5, 0.35}};
        case 'i': return {{300, 2300, 3000}, {1.0, 0.45, 0.35}};
        case 'x': return {{650, 1200, 2400}, {1.0, 0.5, 0.25}};
        case 'y': return {{690, 1750, 2450}, {1.0, 0.55, 0.3}};
        default: return {{500, 1500, 2500}, {0.6, 0.5, 0.4}};  // 'h': an open breath
    }
}

// Joins the keys by straight lines and holds the end values outside them; keys must be in time
// order. Between (0, 57) and (0.2, 64), t = 0.05 gives 57 + 7 * 0.25 = 58.75. Two keys at one time
// make a jump.
double keyed(const std::vector<Key>& keys, double t, double fallback) {
    if (keys.empty()) return fallback;
    if (t <= keys.front().t) return keys.front().value;
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const double span = keys[i].t - keys[i - 1].t;
            const double u = span > 0 ? (t - keys[i - 1].t) / span : 1;
            return lerp(keys[i - 1].value, keys[i].value, u);
        }
    return keys.back().value;
}

// Follows the same timing rule as keyed(), gliding frequencies and gains together: halfway from
// 'a' to 'i' the second formant is at 1725 Hz.
Formants formantsAt(const std::vector<VowelKey>& keys, double t) {
    if (keys.empty()) return vowelFormants('a');
    if (t <= keys.front().t) return vowelFormants(keys.front().vowel);
    for (size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].t) {
            const double span = keys[i].t - keys[i - 1].t;
            const double u = span > 0 ? (t - keys[i - 1].t) / span : 1;
            Formants a = vowelFormants(keys[i - 1].vowel), b = vowelFormants(keys[i].vowel), f;
            for (size_t k = 0; k < 3; ++k) {
                f.hz[k] = lerp(a.hz[k], b.hz[k], u);
                f.gain[k] = lerp(a.gain[k], b.gain[k], u);
            }
            return f;
        }
    return vowelFormants(keys.back().vowel);
}

}  // namespace

Mono vocal(const VocalSpec& s, double sr) {
    const size_t n = size_t(s.seconds * sr);
    Mono out(n, 0.0f);
    // Wobble and breath draw from this one generator in turn, so adding or reordering draws
    // changes the sound of a given seed.
    Rng rng(s.seed);
    Osc buzz(Wave::Saw), vibrato(Wave::Sine);
    OnePole tilt, breathTone, wobble;
    std::array<Svf, 3> formant;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        double note = keyed(s.pitch, t, 57);
        note += vibrato.next(s.vibratoHz, sr) * s.vibratoCents / 100.0;
        // The 30 Hz low-pass leaves a slow drift much smaller than the raw noise, which the factor
        // 12 raises again.
        note += wobble.lowpass(rng.bipolar(), 30, sr) * s.jitter * 12;
        const double f0 = midiToHz(note);
        const double loud = keyed(s.loudness, t, 1);
        const double breath = keyed(s.breath, t, 0.1);
        // Voiced buzz with its natural roll-off, plus breath noise.
        const double voiced = tilt.lowpass(buzz.next(f0, sr), 1800, sr) * (1 - breath * 0.7);
        const double noise = breathTone.lowpass(rng.bipolar(), 5000, sr) * breath;
        const double source = voiced + noise * 0.8;
        const Formants f = formantsAt(s.vowels, t);
        double y = 0;
        for (size_t k = 0; k < 3; ++k) {
            const double hz = f.hz[k] * s.formantScale;
            // Dividing by a width in Hz keeps the bands 90, 130 and 170 Hz wide wherever the
            // formant moves; 'a' at scale 1 starts with 760 / 90, about 8.4.
            const double q = hz / (90.0 + 40.0 * double(k));
            y += formant[k].bandpass(source, hz, q, sr) / q * f.gain[k];  // unity gain at each formant peak
        }
        out[i] = float(y * loud);
    }
    // Strain: a shout is driven a little into saturation, a cry more.
    double peak = 0;
    for (float v : out) peak = std::max(peak, double(std::fabs(v)));
    // Dividing by softClip(drive) puts the loudest sample at exactly full scale whatever the
    // roughness. Loudness keys therefore set the shape within the sound, not its final level. A
    // silent buffer is left alone, as it has no peak to divide by.
    const double drive = 1 + 2 * s.roughness;
    if (peak > 0)
        for (float& v : out) v = float(softClip(v / peak * drive) / softClip(drive));
    return out;
}

}  // namespace soundgen
