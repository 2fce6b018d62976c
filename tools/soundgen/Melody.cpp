/*
 * Turns a list of chord symbols, one per bar, into timed notes on a Track. Each writer works out a
 * bar's start in beats, converts that bar's chord to MIDI notes and places its events from there,
 * so the first symbol in the list must belong to the bar given as firstBar. The melody writer is
 * the one that uses chance, drawing its rhythms and then its pitches from one seeded generator;
 * the others follow the patterns handed to them.
 */
#include "Melody.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace soundgen {
namespace {

int pitchOfDegree(const MelodyStyle& s, int degree) {
    // Floor rather than integer division keeps the index in range below the tonic: with seven
    // notes, degree -1 gives octave -1 and index 6, the top scale note one octave down. The scale
    // must not be empty.
    const int len = int(s.scale.size());
    const int octave = int(std::floor(double(degree) / len));
    return s.keyRoot + 12 * octave + s.scale[size_t(degree - octave * len)];
}

// The scale degree whose pitch is nearest to `midi`.
int degreeNear(const MelodyStyle& s, int midi) {
    int best = 0, bestDistance = 1000;
    for (int d = -30; d < 40; ++d) {
        const int distance = std::abs(pitchOfDegree(s, d) - midi);
        // The strict comparison lets the lower degree win a tie: in C major from 60, MIDI 61 lies
        // midway between degrees 0 and 1 and gives 0.
        if (distance < bestDistance) {
            best = d;
            bestDistance = distance;
        }
    }
    return best;
}

bool isChordTone(int midi, const std::vector<int>& chordNotes) {
    // Octaves don't matter here, and the remainder is also zero for negative multiples of 12, as
    // with 48 against 60.
    for (int c : chordNotes)
        if ((midi - c) % 12 == 0) return true;
    return false;
}

std::vector<std::string> tokens(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

}  // namespace

void melody(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
            int firstBar, const MelodyStyle& s, uint64_t seed) {
    // Draw order is part of the result: one extra draw anywhere shifts every later choice for the
    // same seed.
    Rng rng(seed);
    const int steps = int(std::lround(track.beatsPerBar() / s.stepBeats));
    // Two rhythms of one bar: A and its variant B.
    auto rhythm = [&] {
        std::vector<bool> on(size_t(steps), false);
        for (int i = 0; i < steps; ++i) {
            const bool beat = std::fmod(i * s.stepBeats, 1.0) < 1e-9;
            const bool strong = std::fmod(i * s.stepBeats, 2.0) < 1e-9;
            // In a four-beat bar, beats 0 and 2 use 0.9, beats 1 and 3 use 0.7, and the steps
            // between use the style's density.
            const double p = strong ? 0.9 : beat ? 0.7 : s.density;
            on[size_t(i)] = rng.uniform() < p;
        }
        // Forcing the first step means no bar is left without a note.
        on[0] = true;
        return on;
    };
    const std::vector<bool> a = rhythm(), b = rhythm();
    int degree = degreeNear(s, (s.low + s.high) / 2);
    std::vector<int> motifDegrees;  // offsets of bar A's notes, reused when A comes back
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const int inPhrase = int(bar % 4);
        const std::vector<int> chordNotes = chord(chords[bar], 4);
        // Bars 0, 1 and 3 of a phrase share rhythm A, so the motif stored in bar 0 has exactly one
        // entry for each note of bar 1.
        const std::vector<bool>& on = inPhrase == 2 ? b : a;
        const bool cadence = inPhrase == 3;
        std::vector<std::pair<int, int>> notes;  // step, midi
        size_t motifIndex = 0;
        const bool reuse = inPhrase == 1 && !motifDegrees.empty();
        if (inPhrase == 0) motifDegrees.clear();
        for (int i = 0; i < steps; ++i) {
            if (cadence && i > steps / 2) break;  // the phrase ends on a held note
            if (!on[size_t(i)]) continue;
            if (reuse && motifIndex < motifDegrees.size()) {
                // Offsets count from the tonic's degree, so the motif returns at its old pitches
                // however far the line has wandered since. The chord-tone step below may still
                // bend it to the new chord.
                degree = degreeNear(s, s.keyRoot) + motifDegrees[motifIndex++] + 0;
            } else {
                const double r = rng.uniform();
                // With leapChance 0.2, an r of 0.1 leaps, 0.5 moves one degree up or down, and 0.9
                // repeats the previous degree.
                int move = r < s.leapChance ? (rng.uniform() < 0.5 ? -1 : 1) * int(rng.range(2, 4)) : (r < 0.85 ? (rng.uniform() < 0.5 ? -1 : 1) : 0);
                degree += move;
            }
            int midi = pitchOfDegree(s, degree);
            // Keep within range by turning back.
            while (midi > s.high) midi = pitchOfDegree(s, degree -= 2);
            while (midi < s.low) midi = pitchOfDegree(s, degree += 2);
            const bool strong = std::fmod(i * s.stepBeats, 2.0) < 1e-9;
            // On a C chord in C major, a strong D moves up to E, while A moves down to G because B
            // is not in the chord. In a cadence bar of 8 steps, steps 3 and 4 are treated this way
            // too, so the held ending fits the harmony.
            if ((strong || (cadence && i >= steps / 2 - 1)) && !isChordTone(midi, chordNotes)) {
                const int up = pitchOfDegree(s, degree + 1);
                degree += isChordTone(up, chordNotes) ? 1 : -1;
                midi = pitchOfDegree(s, degree);
            }
            // Stored after the corrections above, so the repeat recalls what was really played.
            if (inPhrase == 0) motifDegrees.push_back(degree - degreeNear(s, s.keyRoot));
            notes.emplace_back(i, midi);
        }
        const double barStart = double((firstBar + int(bar)) * track.beatsPerBar());
        for (size_t k = 0; k < notes.size(); ++k) {
            // A note lasts until the next one. The bar's last note gets at most three steps (from
            // step 4 of 8 it ends at 7), except in a cadence, where it fills the bar.
            const int end = k + 1 < notes.size() ? notes[k + 1].first : (cadence ? steps : std::min(steps, notes[k].first + 3));
            const double held = (end - notes[k].first) * s.stepBeats * 0.92;
            const double velocity = std::fmod(notes[k].first * s.stepBeats, 1.0) < 1e-9 ? 0.9 : 0.7;
            track.note(bus, inst, notes[k].second, barStart + notes[k].first * s.stepBeats, held, velocity, s.gain, s.pan);
        }
    }
}

void arpeggio(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
              int firstBar, int octave, const std::vector<int>& order, double stepBeats, double gain, double pan) {
    const int steps = int(std::lround(track.beatsPerBar() / stepBeats));
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const std::vector<int> notes = chord(chords[bar], octave);
        const double barStart = double((firstBar + int(bar)) * track.beatsPerBar());
        for (int i = 0; i < steps; ++i) {
            // The order restarts with each bar and cycles if shorter than the bar. It must not be
            // empty, and a negative entry is a rest.
            const int index = order[size_t(i) % order.size()];
            if (index < 0) continue;
            const int size = int(notes.size());
            // On a three-note chord, index 4 gives the second note an octave up.
            const int midi = notes[size_t(index % size)] + 12 * (index / size);
            track.note(bus, inst, midi, barStart + i * stepBeats, stepBeats * 0.9, i % 2 ? 0.7 : 0.85, gain, pan);
        }
    }
}

void chordHits(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
               int firstBar, int octave, const std::vector<double>& hitBeats, double holdBeats, double gain, double pan) {
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double barStart = double((firstBar + int(bar)) * track.beatsPerBar());
        const std::vector<int> notes = chord(chords[bar], octave);
        // Dividing the gain by the root of the note count keeps large chords from sounding much
        // louder than small ones. Three notes are spread at -0.2, 0 and +0.2 around the given pan.
        for (double hit : hitBeats)
            for (size_t k = 0; k < notes.size(); ++k)
                track.note(bus, inst, notes[k], barStart + hit, holdBeats, 0.8, gain / std::sqrt(double(notes.size())),
                           pan + (double(k) / std::max<size_t>(1, notes.size() - 1) - 0.5) * 0.4);
    }
}

void bassLine(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
              int firstBar, int octave, const std::string& shape, double stepBeats, double gain, double pan) {
    const std::vector<std::string> steps = tokens(shape);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const int root = chord(chords[bar], octave)[0];
        const double barStart = double((firstBar + int(bar)) * track.beatsPerBar());
        for (size_t i = 0; i < steps.size(); ++i) {
            if (steps[i] == "." || steps[i] == "-") continue;
            // Holds are counted within the bar only, so a "-" at the start of a shape extends
            // nothing. "12 - - -" at 0.25 beats sounds for 4 * 0.25 * 0.9 = 0.9 beats.
            size_t held = 1;
            while (i + held < steps.size() && steps[i + held] == "-") ++held;
            std::string tok = steps[i];
            double velocity = 0.8;
            // A leading "^" accents the step and "_" softens it: "_7" plays seven semitones above
            // the root at velocity 0.5. What remains must be a number, or std::stoi throws.
            if (tok[0] == '^') { velocity = 1.0; tok.erase(0, 1); }
            else if (tok[0] == '_') { velocity = 0.5; tok.erase(0, 1); }
            track.note(bus, inst, root + std::stoi(tok), barStart + double(i) * stepBeats, double(held) * stepBeats * 0.9,
                       velocity, gain, pan);
        }
    }
}

}  // namespace soundgen
