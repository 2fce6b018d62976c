#pragma once
// A small step sequencer. A Track is a loop of whole bars with an exact length in samples;
// notes are rendered by instruments and written around the loop (a note ringing past the end
// sounds at the start), so that the loop joins without a seam.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Dsp.h"
#include "Voices.h"

namespace soundgen {

// Renders a note: frequency, held seconds, velocity 0..1, a seed for its noise.
using Instrument = std::function<Mono(double hz, double held, double velocity, uint64_t seed)>;
using Drum = std::function<Mono(double velocity, uint64_t seed)>;

class Track {
public:
    Track(double bpm, int beatsPerBar, int bars, double sampleRate);

    double bpm() const { return bpm_; }
    int beatsPerBar() const { return beatsPerBar_; }
    int bars() const { return bars_; }
    double totalBeats() const { return double(beatsPerBar_ * bars_); }
    size_t length() const { return length_; }
    double sampleRate() const { return sampleRate_; }
    double secondsPerBeat() const { return 60.0 / bpm_; }
    // Beats to the sample grid of this loop: whole bars land on exact samples.
    size_t sampleAt(double beat) const;

    // Off-beat eighths (or sixteenths) pushed late by this fraction of a step.
    void setSwing(double amount, double stepBeats) { swing_ = amount; swingStep_ = stepBeats; }

    // Mixes a rendered voice into a bus at a beat, with gain and pan (-1 left .. 1 right).
    void add(const std::string& bus, const Mono& voice, double beat, double gain, double pan);

    // One note. `beats` is how long it is held.
    void note(const std::string& bus, const Instrument& inst, double midi, double beat, double beats, double velocity,
              double gain, double pan);

    // Step patterns, one token per step, spaces between tokens:
    //   notes: "E3", chords "E3+G3+B3", "." rest, "-" holds the previous token one more step;
    //          a leading '^' accents (velocity 1), '_' plays soft (0.5); otherwise 0.8.
    void pattern(const std::string& bus, const Instrument& inst, const std::string& steps, double startBeat,
                 double stepBeats, double gain, double pan, int transpose = 0);
    //   drums: one character per step, spaces ignored: 'X' accent, 'x' hit, 'o' ghost, '.' rest.
    void drums(const std::string& bus, const Drum& drum, const std::string& hits, double startBeat, double stepBeats,
               double gain, double pan);

    Stereo& bus(const std::string& name);
    std::vector<std::string> busNames() const;
    // Sums every bus into one loop.
    Stereo mixdown() const;

private:
    double swung(double beat) const;

    double bpm_;
    int beatsPerBar_, bars_;
    double sampleRate_;
    size_t length_;
    double swing_ = 0, swingStep_ = 0.5;
    uint64_t seed_ = 1;
    std::map<std::string, Stereo> buses_;
};

// "C4" -> 60, "F#2" -> 42, "Bb3" -> 58; -1 when not a note name.
int noteNumber(const std::string& name);

// Chord tones of a symbol above a root octave: "Em", "C", "G7", "Am7", "Fmaj7", "Dsus4", "E5",
// "Bdim", "Cadd9". Root at `octave` (4 is middle C's octave).
std::vector<int> chord(const std::string& symbol, int octave);

// A scale as semitone steps from the root: "major", "minor", "dorian", "mixolydian",
// "pentatonic", "minorPentatonic", "harmonicMinor", "blues".
std::vector<int> scale(const std::string& name);

}  // namespace soundgen
