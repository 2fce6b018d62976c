/*
 * Turns step strings and note names into one loop of audio. Pattern and drum strings are split
 * into steps, an instrument or drum renders each sounding step to a mono voice, and add() mixes
 * that voice into a named stereo bus, wrapping at the loop's end; mixdown() then sums the buses.
 * The seed counter is shared by all rendered voices, so the order of calls decides which noise a
 * note gets. Swing must be set before the notes it is meant to move.
 */
#include "Sequencer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <sstream>
#include <stdexcept>

namespace soundgen {

Track::Track(double bpm, int beatsPerBar, int bars, double sampleRate)
    : bpm_(bpm), beatsPerBar_(beatsPerBar), bars_(bars), sampleRate_(sampleRate) {
    // Rounded once for the whole loop, so no error builds up from beat to beat: 2 bars of 4 at 120
    // bpm and 44100 Hz give 8 * 0.5 * 44100 = 176400 samples.
    length_ = size_t(std::llround(totalBeats() * 60.0 / bpm * sampleRate));
}

size_t Track::sampleAt(double beat) const {
    // Scales by the rounded length instead of by the tempo, so the last beat maps exactly to
    // length_. That index is one past the end; add() wraps it to 0.
    return size_t(std::llround(swung(beat) / totalBeats() * double(length_)));
}

// Delays a beat only when it falls on an odd step of the swing grid. With swing 0.2 and steps of
// 0.5, beat 1.5 is step 3 and moves to 1.6, while beat 1.25 is step 2.5 and stays.
double Track::swung(double beat) const {
    if (swing_ == 0) return beat;
    const double step = beat / swingStep_;
    // The small nudge makes a step that came out as 2.9999999999 count as 3, not 2.
    const double whole = std::floor(step + 1e-9);
    if (std::fabs(step - whole - 0) < 1e-6 && (long long)whole % 2 == 1) return beat + swing_ * swingStep_;
    return beat;
}

Stereo& Track::bus(const std::string& name) {
    auto it = buses_.find(name);
    // A bus starts silent at full loop length on first use. References to it stay valid as further
    // buses are added, because map nodes do not move.
    if (it == buses_.end()) it = buses_.emplace(name, Stereo(length_)).first;
    return it->second;
}

std::vector<std::string> Track::busNames() const {
    std::vector<std::string> names;
    for (auto& [name, _] : buses_) names.push_back(name);
    return names;
}

void Track::add(const std::string& busName, const Mono& voice, double beat, double gain, double pan) {
    Stereo& b = bus(busName);
    // Equal-power pan.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1) * kTau / 8;
    // The root of 2 keeps a centred voice at its given gain: the angle is then an eighth of a
    // turn, and 0.707 * 1.414 = 1 on both sides. Hard left or right reaches 1.414 on one side and
    // 0 on the other.
    const double gl = gain * std::cos(angle) * std::sqrt(2.0), gr = gain * std::sin(angle) * std::sqrt(2.0);
    size_t at = sampleAt(beat) % length_;
    for (float s : voice) {
        b.left[at] += float(s * gl);
        b.right[at] += float(s * gr);
        if (++at == length_) at = 0;
    }
}

void Track::note(const std::string& busName, const Instrument& inst, double midi, double beat, double beats,
                 double velocity, double gain, double pan) {
    // Taking a new seed per note keeps repeated notes from sharing the same noise, while the same
    // sequence of calls still gives the same loop.
    add(busName, inst(midiToHz(midi), beats * secondsPerBeat(), velocity, seed_++), beat, gain, pan);
}

void Track::pattern(const std::string& busName, const Instrument& inst, const std::string& steps, double startBeat,
                    double stepBeats, double gain, double pan, int transpose) {
    std::istringstream in(steps);
    std::vector<std::string> tokens;
    for (std::string t; in >> t;) tokens.push_back(t);
    for (size_t i = 0; i < tokens.size(); ++i) {
        std::string tok = tokens[i];
        // A "-" was already counted by the note before it; one that follows a rest is silent.
        if (tok == "." || tok == "-") continue;
        double velocity = 0.8;
        if (tok[0] == '^') { velocity = 1.0; tok.erase(0, 1); }
        else if (tok[0] == '_') { velocity = 0.5; tok.erase(0, 1); }
        // "E3 - - ." with steps of 0.5 holds 3 steps, so the note lasts 3 * 0.5 * 0.95 = 1.425
        // beats. The 0.95 leaves a short gap before the next step.
        size_t held = 1;
        while (i + held < tokens.size() && tokens[i + held] == "-") ++held;
        std::stringstream parts(tok);
        for (std::string name; std::getline(parts, name, '+');) {
            const int n = noteNumber(name);
            if (n < 0) throw std::runtime_error("bad note '" + name + "' in pattern: " + steps);
            note(busName, inst, n + transpose, startBeat + double(i) * stepBeats, double(held) * stepBeats * 0.95,
                 velocity, gain, pan);
        }
    }
}

void Track::drums(const std::string& busName, const Drum& drum, const std::string& hits, double startBeat,
                  double stepBeats, double gain, double pan) {
    int step = 0;
    for (char c : hits) {
        // Spaces are skipped before the step is counted, so grouping hits by beat does not shift
        // them. An unknown character still takes up a step, silently.
        if (c == ' ') continue;
        double velocity = c == 'X' ? 1.0 : c == 'x' ? 0.8 : c == 'o' ? 0.45 : 0;
        if (velocity > 0) add(busName, drum(velocity, seed_++), startBeat + step * stepBeats, gain, pan);
        ++step;
    }
}

Stereo Track::mixdown() const {
    // The sum is neither scaled nor limited, so it can exceed 1 when buses peak together.
    Stereo out(length_);
    for (auto& [_, b] : buses_)
        for (size_t i = 0; i < length_; ++i) {
            out.left[i] += b.left[i];
            out.right[i] += b.right[i];
        }
    return out;
}

int noteNumber(const std::string& name) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return -1;
    // The first character is taken as the letter in either case, so "bb3" reads as B flat: 11 - 1
    // + (3 + 1) * 12 = 58.
    const char letter = char(std::toupper(static_cast<unsigned char>(name[0])));
    if (letter < 'A' || letter > 'G') return -1;
    int n = base[letter - 'A'];
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) n += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) return -1;
    int octave = 0;
    bool negative = name[i] == '-';
    if (negative) ++i;
    if (i >= name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    for (; i < name.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    // The octave belongs to the letter before its accidentals: "Cb4" is 0 - 1 + 60 = 59, the same
    // key as B3. "C-1" gives 0, the lowest valid result.
    return (octave + 1) * 12 + n;
}

// Splits the symbol into root and quality. "Bbm7" at octave 3 has root 58 and shape 0 3 7 10,
// giving 58, 61, 65, 68. An unknown root or quality throws.
std::vector<int> chord(const std::string& symbol, int octave) {
    size_t rootLen = 1;
    while (rootLen < symbol.size() && (symbol[rootLen] == '#' || symbol[rootLen] == 'b')) ++rootLen;
    const int root = noteNumber(symbol.substr(0, rootLen) + std::to_string(octave));
    if (root < 0) throw std::runtime_error("bad chord '" + symbol + "'");
    const std::string quality = symbol.substr(rootLen);
    static const std::map<std::string, std::vector<int>> shapes = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},         {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},     {"sus4", {0, 5, 7}},      {"5", {0, 7, 12}},
        {"dim", {0, 3, 6}},     {"add9", {0, 4, 7, 14}},  {"m9", {0, 3, 7, 10, 14}}, {"6", {0, 4, 7, 9}},
        {"9", {0, 4, 7, 10, 14}},
    };
    auto it = shapes.find(quality);
    if (it == shapes.end()) throw std::runtime_error("unknown chord quality in '" + symbol + "'");
    std::vector<int> notes;
    for (int interval : it->second) notes.push_back(root + interval);
    return notes;
}

std::vector<int> scale(const std::string& name) {
    static const std::map<std::string, std::vector<int>> scales = {
        {"major", {0, 2, 4, 5, 7, 9, 11}},      {"minor", {0, 2, 3, 5, 7, 8, 10}},
        {"dorian", {0, 2, 3, 5, 7, 9, 10}},     {"mixolydian", {0, 2, 4, 5, 7, 9, 10}},
        {"pentatonic", {0, 2, 4, 7, 9}},        {"minorPentatonic", {0, 3, 5, 7, 10}},
        {"harmonicMinor", {0, 2, 3, 5, 7, 8, 11}}, {"blues", {0, 3, 5, 6, 7, 10}},
    };
    auto it = scales.find(name);
    if (it == scales.end()) throw std::runtime_error("unknown scale '" + name + "'");
    return it->second;
}

}  // namespace soundgen
