/*
 * Renders pitched notes and drum hits, each call into a fresh mono buffer. The buffer length is
 * fixed first, then a loop computes the samples in order from local oscillator, filter and noise
 * state. Nothing carries over between calls, so equal arguments and seeds give equal sound.
 * Because filters and phases depend on the previous sample, the loops cannot be split or
 * reordered.
 */
#include "Voices.h"

#include <algorithm>

namespace soundgen {
namespace {

// The extra sample means a buffer is never empty, even for a zero or negative time.
size_t samplesFor(double seconds, double sampleRate) { return size_t(std::max(0.0, seconds) * sampleRate) + 1; }

}  // namespace

Mono tone(const ToneSpec& s, double hz, double held, double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(s.env.length(held), sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    const int voices = std::max(1, s.unison);
    std::vector<Osc> oscs;
    std::vector<double> detune;
    for (int v = 0; v < voices; ++v) {
        oscs.emplace_back(s.wave, rng.uniform(), seed + v);
        // Spreads the voices evenly across the detune range: three voices at 10 cents sit at -10,
        // 0 and +10. A single voice is handled apart, since the formula would divide by zero.
        double spread = voices == 1 ? 0 : (double(v) / (voices - 1) * 2 - 1) * s.detuneCents;
        detune.push_back(std::pow(2.0, spread / 1200.0));
    }
    Osc subOsc(Wave::Square);
    Osc lfo(Wave::Sine);
    Svf filter;
    // Detuned voices drift in and out of phase and add up by power rather than by amplitude, so
    // four voices are each halved, not quartered.
    const double gain = velocity / std::sqrt(double(voices));
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        double f = hz;
        // The glide is linear in semitones and ends on the note: with -12 it starts an octave low
        // and is 6 semitones low at half the glide time.
        if (s.glideSemis != 0 && t < s.glideTime) f *= std::pow(2.0, s.glideSemis * (1 - t / s.glideTime) / 12.0);
        if (s.vibratoCents > 0 && t > s.vibratoDelay) {
            // Vibrato grows from nothing over 0.3 s once the delay has passed, so the pitch does
            // not jump when it sets in.
            const double depth = std::min(1.0, (t - s.vibratoDelay) / 0.3) * s.vibratoCents;
            f *= std::pow(2.0, lfo.next(s.vibratoHz, sr) * depth / 1200.0);
        }
        double x = 0;
        for (int v = 0; v < voices; ++v) x += oscs[size_t(v)].next(f * detune[size_t(v)], sr);
        x *= gain;
        if (s.sub > 0) x += s.sub * velocity * subOsc.next(f * 0.5, sr);
        if (s.filter) {
            // With keyTrack 1 the cutoff doubles for each octave above middle C; with 0 it ignores
            // pitch. The decaying part scales with velocity, so harder notes open brighter.
            const double fc = s.cutoff * std::pow(f / 261.6, s.keyTrack) + s.cutoffEnv * velocity * std::exp(-t / s.filterDecay);
            x = filter.lowpass(x, fc, s.q, sr);
        }
        // The division maps an input of 1 back to 1, so drive changes the tone more than the peak.
        // Running before the envelope, the saturation does not fade as the note dies away.
        if (s.drive > 0) x = softClip(x * (1 + s.drive * 4)) / softClip(1 + s.drive * 4);
        out[i] = float(x * s.env.at(t, held));
    }
    return out;
}

Mono fm(const FmSpec& s, double hz, double held, double velocity, double sr) {
    const size_t n = samplesFor(s.env.length(held), sr);
    Mono out(n, 0.0f);
    double carrier = 0, modulator = 0, last = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // Velocity also scales the modulation, so soft notes are duller as well as quieter.
        const double index = s.index * velocity * std::exp(-t / s.indexDecay);
        const double m = std::sin(kTau * modulator + s.feedback * last) * index;
        last = m;
        const double y = std::sin(kTau * carrier + m);
        carrier += hz / sr;
        modulator += hz * s.ratio / sr;
        // Whole turns do not change the sine, and dropping them keeps the phase small and precise
        // on long notes.
        carrier -= std::floor(carrier);
        modulator -= std::floor(modulator);
        out[i] = float(y * velocity * s.env.at(t, held));
    }
    return out;
}

// Fills a delay line about one period long with noise, then reads it round and round, writing back
// a damped average. Brightness sets both the initial noise filter, 1500 to 12000 Hz, and the loss
// per pass.
Mono pluck(double hz, double seconds, double velocity, double brightness, double sr, uint64_t seed) {
    const size_t n = samplesFor(seconds, sr);
    const double period = sr / hz;
    const size_t len = std::max<size_t>(2, size_t(period));
    const double frac = period - double(len);  // fractional delay keeps the tuning
    Rng rng(seed);
    std::vector<double> line(len);
    OnePole shape;
    for (double& v : line) v = shape.lowpass(rng.bipolar(), lerp(1500, 12000, brightness), sr);
    Mono out(n, 0.0f);
    size_t pos = 0;
    double prev = 0;
    const double decay = 0.996 + 0.0035 * brightness;
    for (size_t i = 0; i < n; ++i) {
        const double cur = line[pos];
        const double next = line[(pos + 1) % len];
        const double delayed = cur + (next - cur) * frac;
        // Averaging neighbours removes high harmonics faster than low ones, as on a real string.
        // The loss applies on each trip round the line, so high notes, with their shorter lines,
        // die away sooner.
        const double y = 0.5 * (delayed + prev) * decay;
        prev = delayed;
        line[pos] = y;
        pos = (pos + 1) % len;
        const double fadeOut = i + 200 > n ? double(n - i) / 200 : 1;  // no click at the buffer's end
        out[i] = float(cur * velocity * fadeOut);
    }
    return out;
}

Mono kick(const KickSpec& s, double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(s.decay * 5, sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    double phase = 0;
    OnePole clickTone;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // With the defaults the pitch starts at 160 Hz and after 0.04 s has fallen to 48 + 112 *
        // 0.37, about 89 Hz.
        const double f = s.endHz + (s.startHz - s.endHz) * std::exp(-t / s.sweep);
        // Phase is summed from the current frequency; multiplying a changing frequency by t would
        // bend the pitch wrongly.
        phase += f / sr;
        double x = std::sin(kTau * phase) * percussive(t, 0.001, s.decay);
        x += s.click * clickTone.lowpass(rng.bipolar(), 6000, sr) * percussive(t, 0.0005, 0.004);
        x = softClip(x * (1 + s.drive * 2)) / softClip(1 + s.drive * 2);
        // Velocity comes after the saturation, so a soft hit keeps the tone of a hard one.
        out[i] = float(x * velocity);
    }
    return out;
}

Mono snare(double toneHz, double decay, double snappy, double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(decay * 5, sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    Svf band;
    OnePole low;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // The body starts at 1.5 times its pitch and settles with a 10 ms time constant.
        phase += toneHz * (1 + 0.5 * std::exp(-t / 0.01)) / sr;
        const double body = std::sin(kTau * phase) * percussive(t, 0.001, 0.06);
        const double noise = band.bandpass(rng.bipolar(), 3500, 0.6, sr) * percussive(t, 0.001, decay);
        // Snappy 0 leaves the body alone; 1 halves the body and adds noise at 1.6. Only the noise
        // follows the decay argument.
        const double x = body * (1 - snappy * 0.5) + noise * snappy * 1.6;
        out[i] = float(softClip(low.lowpass(x, 11000, sr) * 1.5) * velocity);
    }
    return out;
}

Mono hat(double decay, double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(decay * 5 + 0.01, sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    // Six detuned squares make the metallic colour of a cymbal; noise adds the hiss.
    const double ratios[] = {2.0, 3.0, 4.16, 5.43, 6.79, 8.21};
    std::vector<Osc> metal;
    for (size_t k = 0; k < 6; ++k) metal.emplace_back(Wave::Square, rng.uniform());
    Svf high;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        double m = 0;
        // The squares lie between 660 and about 2709 Hz, below the 7500 Hz high-pass, so mainly
        // their upper harmonics are heard.
        for (size_t k = 0; k < 6; ++k) m += metal[k].next(330 * ratios[k], sr);
        const double x = m * 0.12 + rng.bipolar() * 0.6;
        out[i] = float(high.highpass(x, 7500, 0.9, sr) * percussive(t, 0.0005, decay) * velocity);
    }
    return out;
}

Mono clap(double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(0.5, sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    Svf band;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // Three quick slaps, then the room.
        double env = 0;
        // Taking the maximum instead of the sum keeps overlapping slaps from piling up in level.
        for (double start : {0.0, 0.011, 0.023}) env = std::max(env, percussive(t - start, 0.0005, 0.006));
        env = std::max(env, 0.7 * percussive(t - 0.03, 0.001, 0.09));
        out[i] = float(band.bandpass(rng.bipolar(), 1300, 1.2, sr) * env * velocity * 2.2);
    }
    return out;
}

Mono tom(double hz, double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(0.9, sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    OnePole low;
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // A 100 Hz tom starts at 160 Hz and is near 122 Hz after 30 ms.
        phase += hz * (1 + 0.6 * std::exp(-t / 0.03)) / sr;
        const double x = std::sin(kTau * phase) * percussive(t, 0.001, 0.22) +
                         low.lowpass(rng.bipolar(), 3000, sr) * percussive(t, 0.0005, 0.02) * 0.5;
        out[i] = float(softClip(x * 1.3) * velocity);
    }
    return out;
}

Mono shaker(double velocity, double sr, uint64_t seed) {
    const size_t n = samplesFor(0.12, sr);
    Mono out(n, 0.0f);
    Rng rng(seed);
    Svf band;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / sr;
        // The linear rise and the decay both equal 1 at 20 ms, so they meet without a step. At the
        // buffer's end, 0.12 s, the level is down to about 2 percent.
        const double env = t < 0.02 ? t / 0.02 : std::exp(-(t - 0.02) / 0.025);
        out[i] = float(band.bandpass(rng.bipolar(), 8000, 1.0, sr) * env * velocity);
    }
    return out;
}

}  // namespace soundgen
