#include "Effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "AudioFile.h"
#include "Dsp.h"
#include "Vocal.h"

namespace soundgen {
namespace {

size_t samples(double seconds, double sr) { return size_t(seconds * sr); }

void mixInto(Mono& dst, const Mono& src, double atSeconds, double gain, double sr) {
    const size_t start = samples(atSeconds, sr);
    if (dst.size() < start + src.size()) dst.resize(start + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[start + i] += float(src[i] * gain);
}

// A button press: a short bright tick over a soft wooden body.
Mono click(double sr) {
    Mono out(samples(0.07, sr));
    Rng rng(11);
    OnePole hp;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        double x = std::sin(kTau * 2400 * t) * percussive(t, 0.0003, 0.004) * 0.8;
        x += std::sin(kTau * 1250 * t) * percussive(t, 0.0005, 0.009) * 0.6;
        x += std::sin(kTau * 520 * t) * percussive(t, 0.001, 0.014) * 0.5;
        x += hp.highpass(rng.bipolar(), 3000, sr) * percussive(t, 0.0002, 0.0015) * 0.7;
        out[i] = float(x);
    }
    return out;
}

// The pick-up: two square notes a fourth apart, the second ringing out.
Mono coin(double sr) {
    Mono out(samples(0.55, sr));
    Osc a(Wave::Square), b(Wave::Square);
    OnePole soft;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        double x = t < 0.075 ? a.next(midiToHz(83), sr) * 0.6 : b.next(midiToHz(88), sr) * 0.6 * percussive(t - 0.075, 0.002, 0.16);
        out[i] = float(soft.lowpass(x, 7000, sr));
    }
    reverb(out, 0.3, 0.5, 0.25, sr);
    return out;
}

// A bright two-note bell chime.
Mono checkPoint(double sr) {
    FmSpec bell{3.5, 2.2, 0.35, 0, {0.002, 0.6, 0.0, 0.6}};
    FmSpec glass{1.0, 1.2, 0.2, 0.2, {0.002, 0.3, 0.0, 0.3}};
    Mono out;
    mixInto(out, fm(bell, midiToHz(79), 0.3, 0.9, sr), 0.0, 0.7, sr);    // G5
    mixInto(out, fm(glass, midiToHz(79), 0.15, 0.8, sr), 0.0, 0.4, sr);
    mixInto(out, fm(bell, midiToHz(86), 0.6, 1.0, sr), 0.11, 0.8, sr);   // D6
    mixInto(out, fm(glass, midiToHz(91), 0.4, 0.7, sr), 0.11, 0.35, sr); // G6 shimmer
    out.resize(samples(1.3, sr), 0.0f);
    reverb(out, 0.55, 0.4, 0.35, sr);
    return out;
}

// Fanfare at the finish: pickup triplet into a held major chord, timpani roll and a crash.
Mono finished(double sr) {
    ToneSpec brass;
    brass.wave = Wave::Saw;
    brass.unison = 3;
    brass.detuneCents = 9;
    brass.env = {0.03, 0.25, 0.75, 0.45};
    brass.filter = true;
    brass.cutoff = 900;
    brass.cutoffEnv = 3500;
    brass.filterDecay = 0.35;
    brass.vibratoHz = 5;
    brass.vibratoCents = 12;
    brass.vibratoDelay = 0.4;
    Mono out;
    const double trip = 0.11;
    int seed = 1;
    for (int k = 0; k < 3; ++k) {
        const int notes[] = {67, 72, 76};  // G4 C5 E5
        mixInto(out, tone(brass, midiToHz(notes[k]), trip * 0.8, 0.85, sr, uint64_t(seed++)), trip * k, 0.5, sr);
    }
    const double hit = trip * 3;
    for (int n : {60, 64, 67, 72, 76, 79})
        mixInto(out, tone(brass, midiToHz(n), 1.4, 1.0, sr, uint64_t(seed++)), hit, n < 64 ? 0.45 : 0.32, sr);
    FmSpec bell{3.5, 1.8, 0.4, 0, {0.002, 0.5, 0.0, 0.5}};
    const int sparkle[] = {84, 88, 91, 96};
    for (int k = 0; k < 4; ++k) mixInto(out, fm(bell, midiToHz(sparkle[k]), 0.3, 0.8, sr), hit + 0.06 * k, 0.18, sr);
    for (int k = 0; k < 6; ++k) mixInto(out, tom(65 + k % 2 * 3, 0.5 + k * 0.08, sr, uint64_t(100 + k)), 0.05 * k, 0.35, sr);
    mixInto(out, tom(55, 1.0, sr, 120), hit, 0.6, sr);
    mixInto(out, hat(0.55, 0.9, sr, 130), hit, 0.55, sr);
    out.resize(samples(3.0, sr), 0.0f);
    reverb(out, 0.7, 0.35, 0.3, sr);
    return out;
}

// An explosion: a crack, a falling roar of noise, a low boom and a rumble, with debris crackle.
Mono explosion(double sr, double size, uint64_t seed) {
    const double seconds = 1.6 + size;
    Mono out(samples(seconds, sr), 0.0f);
    Rng rng(seed);
    Svf roar, rumbleFilter, crackFilter;
    OnePole brown;
    double phase = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        const double noise = rng.bipolar();
        const double crack = noise * percussive(t, 0.0005, 0.012);
        const double roarCut = 180 + 6500 * std::exp(-t / (0.18 + 0.1 * size));
        const double body = roar.lowpass(noise, roarCut, 0.9, sr) * percussive(t, 0.004, 0.28 + 0.2 * size);
        phase += (38 + 55 * std::exp(-t / 0.09)) / sr;
        const double boom = std::sin(kTau * phase) * percussive(t, 0.002, 0.3 + 0.15 * size);
        const double rumble = rumbleFilter.lowpass(brown.lowpass(noise, 200, sr) * 4, 140, 0.7, sr) *
                              percussive(t, 0.05, 0.7 + 0.5 * size);
        double x = crack * 0.8 + body * 1.1 + boom * 1.2 + rumble * 1.4;
        out[i] = float(softClip(x * 1.4));
    }
    // Debris: sparse clicks thinning out.
    for (int k = 0; k < int(40 * (0.6 + size)); ++k) {
        const double t = 0.05 + std::pow(rng.uniform(), 1.8) * (0.9 + size);
        const size_t at = samples(t, sr);
        const double level = 0.25 * rng.range(0.3, 1.0) * std::exp(-t / 0.8);
        for (size_t j = 0; j < samples(0.004, sr) && at + j < out.size(); ++j)
            out[at + j] += float(crackFilter.highpass(rng.bipolar(), 2500, 0.8, sr) * level *
                                 std::exp(-double(j) / (0.0008 * sr)));
    }
    reverb(out, 0.6, 0.5, 0.25, sr);
    return out;
}

// The bike blowing up: a bigger blast, a metallic clang of the frame and parts landing.
Mono explosionBike(double sr) {
    Mono out = explosion(sr, 0.8, 23);
    FmSpec clang{1.41, 3.0, 0.25, 0.3, {0.001, 0.9, 0.0, 0.9}};
    mixInto(out, fm(clang, 170, 0.1, 1.0, sr), 0.02, 0.25, sr);
    mixInto(out, fm(clang, 410, 0.1, 0.9, sr), 0.03, 0.15, sr);
    Rng rng(29);
    for (int k = 0; k < 7; ++k) {  // parts hitting the ground
        const double t = 0.35 + k * 0.17 + rng.range(-0.05, 0.05);
        FmSpec part{rng.range(1.3, 2.9), 2.0, 0.06, 0.2, {0.001, 0.15, 0.0, 0.15}};
        mixInto(out, fm(part, rng.range(300, 900), 0.05, 0.8, sr), t, 0.12 * std::exp(-k * 0.25), sr);
        mixInto(out, snare(200, 0.05, 0.9, 0.6, sr, uint64_t(40 + k)), t, 0.15 * std::exp(-k * 0.25), sr);
    }
    return out;
}

// Wood giving way: a sharp crack, the ring of the plank, then pieces knocking as they fall.
Mono woods(double sr) {
    Mono out(samples(0.8, sr), 0.0f);
    Rng rng(31);
    struct Knock {
        double at, level;
        std::array<double, 4> modes;
    };
    const Knock knocks[] = {{0.0, 1.0, {420, 1130, 1850, 2900}},
                            {0.16, 0.55, {380, 960, 1720, 2650}},
                            {0.29, 0.4, {460, 1240, 2010, 3100}},
                            {0.37, 0.3, {400, 1050, 1900, 2800}}};
    const double decays[] = {0.05, 0.03, 0.02, 0.012};
    for (const Knock& k : knocks) {
        Svf crackBand;
        const size_t start = samples(k.at, sr);
        for (size_t i = 0; start + i < out.size(); ++i) {
            const double t = double(i) / sr;
            if (t > 0.3) break;
            double x = 0;
            for (size_t m = 0; m < 4; ++m) x += std::sin(kTau * k.modes[m] * t) * std::exp(-t / decays[m]) / (1 + m * 0.5);
            x += crackBand.bandpass(rng.bipolar(), 2500, 0.7, sr) * percussive(t, 0.0003, 0.006) * 2.5;
            out[start + i] += float(x * k.level * percussive(t, 0.0004, 1.0));
        }
    }
    reverb(out, 0.35, 0.6, 0.2, sr);
    return out;
}

// Firing pulses of a small two-stroke engine through its exhaust resonances. The caller moves
// the firing phase (0..1), so that a loop can hold an exact number of firings, and supplies the
// noise, so that a loop can repeat it exactly.
struct EngineVoice {
    Svf body, pipe, rasp;
    OnePole intake;
    double step(double phase, double rateHz, double throttle, double popLevel, double noiseA, double noiseB,
                double sr) {
        // A sharp, decaying pop each firing.
        const double pop = (std::exp(-phase * 14) - 0.08) * popLevel;
        const double x = pop + noiseA * (0.05 + 0.15 * throttle);
        double y = body.bandpass(x, 110 + rateHz * 0.8, 1.2, sr) * 1.2;
        y += pipe.bandpass(x, 420 + 300 * throttle, 2.0, sr) * (0.6 + 0.6 * throttle);
        y += rasp.bandpass(x, 1500 + 900 * throttle, 3.0, sr) * (0.15 + 0.35 * throttle);
        y += intake.lowpass(noiseB, 2500, sr) * 0.05 * throttle;
        return softClip(y * (1.5 + throttle));
    }
};

// Revving from idle up and back: the sound of each press of the gas.
Mono bikeGas(double sr) {
    Mono out(samples(1.7, sr), 0.0f);
    EngineVoice engine;
    Rng rng(41);
    double phase = 0, popLevel = 1;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / sr;
        // Firing rate: idle 30 Hz, up to ~100 Hz by 0.35 s, then easing back towards idle.
        const double rate = t < 0.35 ? 30 + 70 * std::pow(t / 0.35, 0.7) : 30 + 70 * std::exp(-(t - 0.35) / 0.45);
        const double throttle = t < 0.4 ? 1.0 : std::exp(-(t - 0.4) / 0.3);
        phase += rate / sr;
        if (phase >= 1) {
            phase -= 1;
            popLevel = rng.range(0.85, 1.15);
        }
        out[i] = float(engine.step(phase, rate, throttle, popLevel, rng.bipolar(), rng.bipolar(), sr));
    }
    fadeEnds(out, 0.002, 0.4, sr);
    return out;
}

// The running engine as a loop: exactly 45 firings in one second, with its noise and the
// firings' variation repeating each round; run three times round so that the filters have
// settled, and the last round kept. Steady and harmonic, so that it bends well when sped up.
Mono bikeEngine(double sr) {
    const size_t firings = 45;
    const size_t n = samples(1.0, sr);
    Rng rng(43);
    std::vector<double> popLevel(firings), noiseA(n), noiseB(n);
    for (double& v : popLevel) v = rng.range(0.85, 1.15);
    for (size_t i = 0; i < n; ++i) {
        noiseA[i] = rng.bipolar();
        noiseB[i] = rng.bipolar();
    }
    EngineVoice engine;
    Mono out(n, 0.0f);
    for (size_t round = 0; round < 3; ++round)
        for (size_t i = 0; i < n; ++i) {
            // Firings so far; the loop starts between two firings, so that it joins in a quiet moment.
            const double position = double(i) * double(firings) / double(n) + 0.5;
            const size_t firing = size_t(position);
            const double y = engine.step(position - double(firing), 45, 0.35, popLevel[firing % firings], noiseA[i],
                                         noiseB[i], sr);
            if (round == 2) out[i] = float(y);
        }
    return out;
}

Mono shout(VocalSpec spec, double sr) {
    Mono out = vocal(spec, sr);
    reverb(out, 0.3, 0.5, 0.12, sr);
    return out;
}

VocalSpec hoo(int which) {
    VocalSpec s;
    s.seed = uint64_t(50 + which);
    switch (which) {
        case 1:  // "Whoo!"
            s.seconds = 0.65;
            s.pitch = {{0, 57}, {0.18, 68}, {0.45, 69}, {0.65, 64}};
            s.vowels = {{0, 'u'}, {0.12, 'u'}, {0.3, 'o'}, {0.65, 'o'}};
            s.loudness = {{0, 0}, {0.06, 0.8}, {0.3, 1}, {0.5, 0.7}, {0.65, 0}};
            s.breath = {{0, 0.6}, {0.08, 0.15}, {0.5, 0.2}, {0.65, 0.6}};
            break;
        case 2:  // "Woo-hoo!"
            s.seconds = 0.85;
            s.pitch = {{0, 62}, {0.2, 64}, {0.3, 60}, {0.42, 66}, {0.65, 71}, {0.85, 67}};
            s.vowels = {{0, 'u'}, {0.2, 'o'}, {0.3, 'h'}, {0.36, 'u'}, {0.85, 'o'}};
            // The low first syllable is weaker through the formants: lifted to sit just under the second.
            s.loudness = {{0, 0}, {0.05, 2.2}, {0.22, 2.2}, {0.3, 0.5}, {0.38, 0.9}, {0.65, 1}, {0.85, 0}};
            s.breath = {{0, 0.3}, {0.25, 0.2}, {0.3, 0.9}, {0.38, 0.15}, {0.85, 0.5}};
            break;
        case 3:  // "Yeah!"
            s.seconds = 0.6;
            s.pitch = {{0, 63}, {0.15, 67}, {0.35, 66}, {0.6, 58}};
            s.vowels = {{0, 'i'}, {0.08, 'e'}, {0.2, 'y'}, {0.6, 'a'}};
            s.loudness = {{0, 0}, {0.04, 0.9}, {0.25, 1}, {0.45, 0.6}, {0.6, 0}};
            s.breath = {{0, 0.2}, {0.45, 0.15}, {0.6, 0.5}};
            s.roughness = 0.45;
            break;
        case 4:  // "Yahoo!"
            s.seconds = 0.8;
            s.pitch = {{0, 61}, {0.18, 63}, {0.26, 62}, {0.45, 68}, {0.62, 71}, {0.8, 66}};
            s.vowels = {{0, 'i'}, {0.06, 'a'}, {0.2, 'a'}, {0.26, 'h'}, {0.32, 'u'}, {0.8, 'u'}};
            s.loudness = {{0, 0}, {0.04, 1.2}, {0.2, 1.2}, {0.26, 0.3}, {0.34, 0.9}, {0.6, 1}, {0.8, 0}};
            s.breath = {{0, 0.2}, {0.22, 0.2}, {0.27, 0.9}, {0.34, 0.15}, {0.8, 0.5}};
            break;
        default:  // "Wheee!"
            s.seconds = 0.7;
            s.pitch = {{0, 64}, {0.25, 74}, {0.55, 76}, {0.7, 72}};
            s.vowels = {{0, 'u'}, {0.1, 'i'}, {0.7, 'i'}};
            s.loudness = {{0, 0}, {0.06, 0.7}, {0.3, 1}, {0.55, 0.8}, {0.7, 0}};
            s.breath = {{0, 0.5}, {0.08, 0.15}, {0.7, 0.4}};
            s.formantScale = 1.08;
            s.vibratoCents = 45;
            break;
    }
    return s;
}

VocalSpec dieCry(int which) {
    VocalSpec s;
    s.seed = uint64_t(60 + which);
    if (which == 1) {  // "Aaargh!"
        s.seconds = 1.0;
        s.pitch = {{0, 62}, {0.12, 64}, {0.6, 56}, {1.0, 47}};
        s.vowels = {{0, 'a'}, {0.6, 'a'}, {0.85, 'x'}, {1.0, 'x'}};
        s.loudness = {{0, 0}, {0.03, 1}, {0.5, 0.9}, {0.8, 0.5}, {1.0, 0}};
        s.breath = {{0, 0.15}, {0.7, 0.25}, {1.0, 0.6}};
        s.roughness = 0.8;
        s.jitter = 0.05;
    } else {  // "Ooh-uhh!"
        s.seconds = 0.9;
        s.pitch = {{0, 66}, {0.2, 64}, {0.32, 60}, {0.4, 62}, {0.9, 50}};
        s.vowels = {{0, 'o'}, {0.25, 'o'}, {0.35, 'h'}, {0.42, 'x'}, {0.9, 'x'}};
        s.loudness = {{0, 0}, {0.03, 0.9}, {0.25, 0.9}, {0.34, 0.35}, {0.42, 1}, {0.7, 0.6}, {0.9, 0}};
        s.breath = {{0, 0.2}, {0.3, 0.3}, {0.36, 0.8}, {0.42, 0.2}, {0.9, 0.6}};
        s.roughness = 0.65;
        s.jitter = 0.04;
    }
    return s;
}

}  // namespace

const std::vector<EffectRecipe>& effectRecipes() {
    static const std::vector<EffectRecipe> recipes = {
        {"clickSound", click},
        {"coin", coin},
        {"checkPoint", checkPoint},
        {"finished", finished},
        {"tnt", [](double sr) { return explosion(sr, 0.0, 17); }},
        {"explosionBike", explosionBike},
        {"woods", woods},
        {"BG_bike_gas", bikeGas},
        {"bikeEngine", bikeEngine, true},
        {"dieSound1", [](double sr) { return shout(dieCry(1), sr); }},
        {"dieSound2", [](double sr) { return shout(dieCry(2), sr); }},
        {"hoo1", [](double sr) { return shout(hoo(1), sr); }},
        {"hoo2", [](double sr) { return shout(hoo(2), sr); }},
        {"hoo3", [](double sr) { return shout(hoo(3), sr); }},
        {"hoo4", [](double sr) { return shout(hoo(4), sr); }},
        {"hoo5", [](double sr) { return shout(hoo(5), sr); }},
    };
    return recipes;
}

}  // namespace soundgen
