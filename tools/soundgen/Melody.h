#pragma once
// Melodies and bass lines written from a chord progression, so that a track's recipe states
// its harmony and style, and the notes follow from a seed.
#include <string>
#include <vector>

#include "Sequencer.h"

namespace soundgen {

struct MelodyStyle {
    int keyRoot = 60;                 // MIDI note of the key's tonic
    std::vector<int> scale;           // semitone steps of the mode
    int low = 64, high = 84;          // range (MIDI)
    double stepBeats = 0.5;           // grid
    double density = 0.6;             // chance of a note on a weak step
    double leapChance = 0.25;
    double gain = 0.5, pan = 0;
};

// A melody over `chords` (one symbol per bar, from `firstBar`): a one-bar rhythm repeated in
// AABA phrases of four bars, stepwise motion with leaps, chord tones on strong beats, and a held
// note ending each phrase.
void melody(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
            int firstBar, const MelodyStyle& style, uint64_t seed);

// Arpeggio of each bar's chord: `order` indexes chord tones (0 = root; past the top wraps up an
// octave), one per step.
void arpeggio(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
              int firstBar, int octave, const std::vector<int>& order, double stepBeats, double gain, double pan);

// Block chords, one hit per `hitBeats` offsets within the bar, each held `holdBeats`.
void chordHits(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
               int firstBar, int octave, const std::vector<double>& hitBeats, double holdBeats, double gain, double pan);

// Bass line: per bar, the steps of `shape` give an offset from the chord root in semitones
// ("0", "12", "7", "-5"...), "." rest, "-" hold; one token per `stepBeats`.
void bassLine(Track& track, const std::string& bus, const Instrument& inst, const std::vector<std::string>& chords,
              int firstBar, int octave, const std::string& shape, double stepBeats, double gain, double pan);

}  // namespace soundgen
