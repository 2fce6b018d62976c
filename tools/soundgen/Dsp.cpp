/*
 * Generates and shapes sound one sample at a time. Oscillators, filters and delay lines keep their
 * state between calls, so each instance should serve a single signal and be stepped once per
 * sample, in order. The loop effects run such units twice round a buffer: the first round only
 * charges their state, and the second produces the output, so that the tail of the end is already
 * sounding at the start. The one-off reverb makes a single pass from silence.
 */
#include "Dsp.h"

#include <algorithm>
#include <array>

namespace soundgen {
namespace {

// Correction around a step of the naive waveform, so that edges do not alias.
double polyBlep(double t, double dt) {
    // Here t is the phase since the step and dt the phase advance per sample. Only the sample on
    // each side of the step is altered: at t = 0 the result is -1, which brings a pulse's +1 to 0,
    // the middle of the edge. With dt = 0 neither branch is taken, so nothing is divided by zero.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

double pulse(double phase, double dt, double width) {
    double v = phase < width ? 1 : -1;
    v += polyBlep(phase, dt);
    // Shifts the phase so that the falling edge at `width` lands on 0; the correction is
    // subtracted because this step goes down.
    v -= polyBlep(std::fmod(phase + 1 - width, 1.0), dt);
    return v;
}

class Comb {
public:
    explicit Comb(size_t n) : buffer_(std::max<size_t>(n, 1), 0.0f) {}
    double process(double x, double feedback, double damping) {
        // Reading before overwriting makes the delay exactly the buffer's length. The low-pass in
        // store_ sits inside the feedback path, so each repeat is duller than the last; a damping
        // of 0 turns it off.
        double y = buffer_[pos_];
        store_ = y * (1 - damping) + store_ * damping;
        buffer_[pos_] = float(x + store_ * feedback);
        pos_ = (pos_ + 1) % buffer_.size();
        return y;
    }
private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
    double store_ = 0;
};

class Allpass {
public:
    explicit Allpass(size_t n) : buffer_(std::max<size_t>(n, 1), 0.0f) {}
    double process(double x) {
        double b = buffer_[pos_];
        // A single 1 comes out as -1 at once, then as 1 after one buffer length, 0.5 after two,
        // and halves from there.
        double y = -x + b;
        buffer_[pos_] = float(x + b * 0.5);
        pos_ = (pos_ + 1) % buffer_.size();
        return y;
    }
private:
    std::vector<float> buffer_;
    size_t pos_ = 0;
};

// One side of the reverb: eight combs in parallel, four allpasses in series.
class ReverbSide {
public:
    ReverbSide(double sampleRate, size_t spread) {
        // The lengths are in samples at 44100 Hz, scaled to keep the same times at other rates:
        // 1116 becomes 1214 at 48000 Hz. A different spread per side keeps the two tails from
        // being identical.
        const double scale = sampleRate / 44100.0;
        for (size_t n : {1116u, 1188u, 1277u, 1356u, 1422u, 1491u, 1557u, 1617u})
            combs_.emplace_back(size_t((n + spread) * scale));
        for (size_t n : {556u, 441u, 341u, 225u}) allpasses_.emplace_back(size_t((n + spread) * scale));
    }
    double process(double x, double roomSize, double damping) {
        double out = 0;
        // A room size of 0 to 1 maps to 0.7 to 0.98. Feedback must stay below 1, or the tail would
        // never die away.
        const double feedback = 0.7 + 0.28 * roomSize;
        for (Comb& c : combs_) out += c.process(x * 0.015, feedback, damping);
        for (Allpass& a : allpasses_) out = a.process(out);
        return out;
    }
private:
    std::vector<Comb> combs_;
    std::vector<Allpass> allpasses_;
};

}  // namespace

double Osc::next(double hz, double sampleRate) {
    // Capped at half a cycle per sample, the highest frequency the sample rate can represent.
    const double dt = std::min(hz / sampleRate, 0.5);
    double v = 0;
    switch (wave_) {
        case Wave::Sine: v = std::sin(kTau * phase_); break;
        case Wave::Saw: v = 2 * phase_ - 1 - polyBlep(phase_, dt); break;
        case Wave::Square: v = pulse(phase_, dt, 0.5); break;
        case Wave::Pulse25: v = pulse(phase_, dt, 0.25); break;
        case Wave::Triangle: v = 1 - 4 * std::fabs(phase_ - 0.5); break;
        case Wave::Noise: v = rng_.bipolar(); break;
    }
    // The phase is advanced after the value is taken and carried over, so a change of frequency
    // bends the wave without a jump.
    phase_ += dt;
    if (phase_ >= 1) phase_ -= std::floor(phase_);
    return v;
}

double Adsr::at(double t, double held) const {
    auto holding = [this](double u) {
        if (u < attack) return u / attack;
        u -= attack;
        if (u < decay) return 1 - (1 - sustain) * (u / decay);
        return sustain;
    };
    if (t < 0) return 0;
    if (t < held) return holding(t);
    // The release starts from the level actually reached, so a short note does not jump. With an
    // attack of 0.1 held for 0.05, it falls from 0.5 and is at 0.125 halfway through the release.
    const double level = holding(held);
    const double r = (t - held) / std::max(release, 1e-4);
    if (r >= 1) return 0;
    return level * (1 - r) * (1 - r);
}

double OnePole::lowpass(double x, double hz, double sampleRate) {
    // The share of the distance to the input covered per sample, always below 1: about 0.12 for
    // 1000 Hz at 48000 Hz.
    const double a = 1 - std::exp(-kTau * std::min(hz, sampleRate * 0.49) / sampleRate);
    y_ += a * (x - y_);
    return y_;
}

Svf::Out Svf::process(double x, double hz, double q, double sampleRate) {
    // Keeps the tangent below finite, since it grows without bound towards half the sample rate.
    hz = std::clamp(hz, 10.0, sampleRate * 0.45);
    const double g = std::tan(kTau * 0.5 * hz / sampleRate);
    const double k = 1 / std::max(q, 0.05);
    const double a1 = 1 / (1 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Both integrator states move on with every call, so taking two outputs of one sample needs a
    // single call to process, not two of the wrappers.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

void loopDelay(Stereo& buffer, size_t delaySamples, double feedback, double mix, double damping, bool pingPong,
               double sampleRate) {
    const size_t n = buffer.size();
    // A zero delay would make the modulo below divide by zero; the buffer is left as it is.
    if (n == 0 || delaySamples == 0) return;
    std::vector<float> lineL(delaySamples, 0.0f), lineR(delaySamples, 0.0f);
    OnePole toneL, toneR;
    // Damping of 0.5 gives a cutoff of 6750 Hz.
    const double cutoff = lerp(12000, 1500, clamp01(damping));
    Stereo out(n);
    size_t pos = 0;
    // Two rounds: the first fills the line with the echoes of the loop's end, the second keeps them.
    for (size_t i = 0; i < 2 * n; ++i) {
        const size_t at = i % n;
        const double inL = buffer.left[at], inR = buffer.right[at];
        const double echoL = toneL.lowpass(lineL[pos], cutoff, sampleRate);
        const double echoR = toneR.lowpass(lineR[pos], cutoff, sampleRate);
        if (pingPong) {
            // Both inputs enter the left line only, and each line feeds the other. The first echo
            // is heard on the left, the next on the right scaled by `feedback`, and so on
            // alternately.
            lineL[pos] = float((inL + inR) * 0.5 + echoR * feedback);
            lineR[pos] = float(echoL * feedback);
        } else {
            lineL[pos] = float(inL + echoL * feedback);
            lineR[pos] = float(inR + echoR * feedback);
        }
        pos = (pos + 1) % delaySamples;
        if (i >= n) {
            out.left[at] = float(inL + echoL * mix);
            out.right[at] = float(inR + echoR * mix);
        }
    }
    buffer = std::move(out);
}

void loopReverb(Stereo& buffer, double roomSize, double damping, double mix, double sampleRate) {
    const size_t n = buffer.size();
    if (n == 0) return;
    ReverbSide left(sampleRate, 0), right(sampleRate, 23);
    for (size_t i = 0; i < 2 * n; ++i) {
        const size_t at = i % n;
        const double in = (buffer.left[at] + buffer.right[at]) * 0.5;
        const double wl = left.process(in, roomSize, damping);
        const double wr = right.process(in, roomSize, damping);
        if (i >= n) {
            // Adding in place is fine because the first round writes nothing and the second reads
            // each sample before changing it, so the reverb is fed only the dry signal.
            buffer.left[at] += float(wl * mix);
            buffer.right[at] += float(wr * mix);
        }
    }
}

void reverb(std::vector<float>& mono, double roomSize, double damping, double mix, double sampleRate) {
    ReverbSide side(sampleRate, 0);
    // The vector keeps its length, so any tail still ringing at the end is cut off.
    for (float& s : mono) s = float(s + side.process(s, roomSize, damping) * mix);
}

}  // namespace soundgen
