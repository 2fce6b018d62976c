/*
 * Composes the game's looping music in code and offers it as a table of recipes. Each track
 * function sets up a Track with tempo, beats per bar and bar count, writes chords, bass, melody
 * and drums onto named buses, and hands it to finish(), which applies the bus effects and sets the
 * final level. Instruments and drums are closures that already hold their sound settings and the
 * sample rate, so the pattern writers supply only pitch, length, velocity and seed. Chord lists
 * hold one symbol per bar and match the track's bar count; a part that enters later gets both a
 * shortened list and the matching first bar.
 */
#include "Music.h"

#include <cmath>

#include "AudioFile.h"
#include "Melody.h"
#include "Sequencer.h"
#include "Voices.h"

namespace soundgen {
namespace {

// ---- instrument makers -------------------------------------------------------------------

Instrument synth(ToneSpec spec, double sr) {
    // The spec is copied into the closure, so a caller may go on to change its own spec without
    // altering an instrument already made.
    return [spec, sr](double hz, double held, double velocity, uint64_t seed) {
        return tone(spec, hz, held, velocity, sr, seed);
    };
}
Instrument fmInst(FmSpec spec, double sr) {
    // The seed is dropped because fm() takes none.
    return [spec, sr](double hz, double held, double velocity, uint64_t) { return fm(spec, hz, held, velocity, sr); };
}
Instrument pluckInst(double brightness, double ring, double sr) {
    return [=](double hz, double held, double velocity, uint64_t seed) {
        // The ring time is added to the held time so that short notes still die away: held 0.02
        // with ring 0.6 asks for 0.65.
        return pluck(hz, std::max(held, 0.05) + ring, velocity, brightness, sr, seed);
    };
}
Drum kickDrum(KickSpec spec, double sr) {
    // This and the drum makers below fix the sound's character up front and leave only velocity
    // and seed to be given for each hit.
    return [spec, sr](double v, uint64_t seed) { return kick(spec, v, sr, seed); };
}
Drum snareDrum(double toneHz, double decay, double snappy, double sr) {
    return [=](double v, uint64_t seed) { return snare(toneHz, decay, snappy, v, sr, seed); };
}
Drum hatDrum(double decay, double sr) {
    return [=](double v, uint64_t seed) { return hat(decay, v, sr, seed); };
}
Drum clapDrum(double sr) {
    return [=](double v, uint64_t seed) { return clap(v, sr, seed); };
}
Drum tomDrum(double hz, double sr) {
    return [=](double v, uint64_t seed) { return tom(hz, v, sr, seed); };
}
Drum shakerDrum(double sr) {
    return [=](double v, uint64_t seed) { return shaker(v, sr, seed); };
}
// Chip noise drum: a burst of coarse noise, short or long.
Drum chipNoise(double decay, double hold, double sr) {
    return [=](double v, uint64_t seed) {
        Rng rng(seed);
        // The buffer lasts four decay times plus 10 ms, so a longer decay also makes a longer hit.
        Mono out(size_t((decay * 4 + 0.01) * sr));
        double level = 0;
        for (size_t i = 0; i < out.size(); ++i) {
            // The added 1 keeps the divisor above zero for very short holds. At 48000 Hz, a hold
            // of 0.0004 gives a new level every 20 samples and 0.00005 every 3; the longer the
            // hold, the coarser the noise.
            if (i % size_t(hold * sr + 1) == 0) level = rng.bipolar();  // sample-and-hold: the chip colour
            out[i] = float(level * percussive(double(i) / sr, 0.0005, decay) * v);
        }
        return out;
    };
}

// Sets just the wave and envelope; the other fields keep ToneSpec's own defaults until the track
// changes them.
ToneSpec spec(Wave wave, Adsr env) {
    ToneSpec s;
    s.wave = wave;
    s.env = env;
    return s;
}
// Works on a copy, so the spec passed in stays unfiltered.
ToneSpec filtered(ToneSpec s, double cutoff, double envAmount, double decay, double q) {
    s.filter = true;
    s.cutoff = cutoff;
    s.cutoffEnv = envAmount;
    s.filterDecay = decay;
    s.q = q;
    return s;
}

std::vector<std::string> repeat(const std::vector<std::string>& bars, int times) {
    std::vector<std::string> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), bars.begin(), bars.end());
    return out;
}
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> out;
    // Elements of an initializer_list are const, so the symbols are copied rather than moved.
    for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Drums written once per bar, repeated over a range of bars.
void drumBars(Track& t, const Drum& d, const std::string& hits, int fromBar, int toBar, double gain, double pan,
              double stepBeats = 0.25) {
    // toBar is exclusive. At the default quarter-beat step, sixteen step symbols fill a four-beat
    // bar.
    for (int bar = fromBar; bar < toBar; ++bar) t.drums("drums", d, hits, bar * t.beatsPerBar(), stepBeats, gain, pan);
}

// The common end of every track: effects per bus, the sum, rumble removed, peaks at -6 dBFS.
struct BusFx {
    // The tracks fill this by position, so field order matters: {"lead", 0.75, 0.3, 0.25, 0.6,
    // 0.25} is a 0.75-beat delay with feedback 0.3 and mix 0.25, then room 0.6 with reverb mix
    // 0.25. A mix of zero skips that effect.
    std::string bus;
    double delayBeats = 0, feedback = 0, delayMix = 0;
    double room = 0, reverbMix = 0;
};
Stereo finish(Track& t, const std::vector<BusFx>& fx) {
    const double sr = t.sampleRate();
    // A bus that isn't listed goes into the mix dry, as the bass does in these tracks.
    for (const BusFx& f : fx) {
        // Taken by reference, so the effects change the bus itself and must run before the
        // mixdown. The delay comes first, which puts its echoes through the reverb as well.
        Stereo& b = t.bus(f.bus);
        if (f.delayMix > 0)
            loopDelay(b, t.sampleAt(f.delayBeats), f.feedback, f.delayMix, 0.5, true, sr);
        if (f.reverbMix > 0) loopReverb(b, f.room, 0.45, f.reverbMix, sr);
    }
    Stereo mix = t.mixdown();
    // Done before the levels are measured, so that inaudible rumble doesn't use up the peak.
    loopHighpass(mix, 28, sr);
    // A gentle limiter: loud moments are rounded rather than the whole track turned down.
    normalise(mix, -1);
    // The curve depends on the level going in, which is why the mix is normalised first. A sample
    // of 0.1 becomes about 0.15, while a peak at -1 dB (0.89) only rises to about 0.95, so quiet
    // parts gain more than loud ones.
    for (std::vector<float>* side : {&mix.left, &mix.right})
        for (float& s : *side) s = float(std::tanh(s * 1.3) / std::tanh(1.3));
    // The curve has moved the peak, so the level is set once more.
    normalise(mix, -6);
    return mix;
}

// ---- menu tracks ---------------------------------------------------------------------------

// "Garage morning": 100 bpm, C major. Electric piano, plucked arpeggio, whistle lead, brushed kit.
Stereo introOne(double sr) {
    Track t(100, 4, 16, sr);
    const std::vector<std::string> verse = {"C", "Am", "F", "G"}, turn = {"F", "G", "Em", "G"};
    // Four blocks of four bars make the 16 bars of the track.
    const auto chords = join({verse, verse, verse, turn});
    auto epiano = fmInst({1.0, 1.6, 0.6, 0.0, {0.004, 1.2, 0.35, 0.5}}, sr);
    auto tine = fmInst({14.0, 0.5, 0.08, 0.0, {0.001, 0.2, 0.0, 0.2}}, sr);
    chordHits(t, "keys", epiano, chords, 0, 4, {0, 1.5, 2.5}, 1.2, 0.55, 0);
    // A quiet layer an octave above the keys, on beat 0 only, adds a bright attack to the first
    // hit. It shares their bus and so their reverb.
    chordHits(t, "keys", tine, chords, 0, 5, {0}, 0.2, 0.12, 0);
    auto harp = pluckInst(0.55, 0.6, sr);
    // Skipping four chords goes with the first bar of 4; change one without the other and the harp
    // plays against the wrong harmony. On a triad, index 3 is the root an octave up and 4 the note
    // above it.
    arpeggio(t, "arp", harp, std::vector<std::string>(chords.begin() + 4, chords.end()), 4, 5, {0, 1, 2, 3, 2, 1, 3, 4},
             0.5, 0.32, 0.35);
    ToneSpec bassSpec = filtered(spec(Wave::Triangle, {0.005, 0.3, 0.6, 0.1}), 900, 600, 0.15, 0.8);
    bassSpec.sub = 0.3;
    // Eight tokens of half a beat fill the bar. The bass enters with the harp and snare at bar 4,
    // and the lead follows at bar 8.
    bassLine(t, "bass", synth(bassSpec, sr), std::vector<std::string>(chords.begin() + 4, chords.end()), 4, 2,
             "0 . . 0 7 . 12 .", 0.5, 0.55, 0);
    ToneSpec whistle = spec(Wave::Sine, {0.03, 0.1, 0.85, 0.15});
    whistle.vibratoHz = 5.2;
    whistle.vibratoCents = 25;
    whistle.glideSemis = -1;
    whistle.glideTime = 0.06;
    // The style is filled by position: tonic 72, scale, range 67 to 86, half-beat grid, density
    // 0.45, leap chance 0.2, gain 0.36, pan -0.1. The last argument is the seed. Eight bars give
    // two full phrases, so the tune ends on a cadence.
    melody(t, "lead", synth(whistle, sr), std::vector<std::string>(chords.begin() + 8, chords.end()), 8,
           {72, scale("major"), 67, 86, 0.5, 0.45, 0.2, 0.36, -0.1}, 101);
    drumBars(t, kickDrum({120, 50, 0.03, 0.3, 0.1, 0.2}, sr), "x... .... x.x. ....", 0, 16, 0.5, 0);
    drumBars(t, snareDrum(190, 0.18, 0.9, sr), ".... x... .... x..o", 4, 16, 0.22, 0.1);
    drumBars(t, shakerDrum(sr), "x.x. x.xx x.x. x.x.", 0, 16, 0.18, -0.3);
    return finish(t, {{"keys", 0, 0, 0, 0.6, 0.25}, {"arp", 0.75, 0.35, 0.3, 0.5, 0.2}, {"lead", 0.75, 0.3, 0.25, 0.6, 0.25}});
}

// "Night lights": 84 bpm swung, A minor. Rhodes sevenths, sub bass, soft pad, muted pluck, lazy kit
// and a crackle bed.
Stereo introTwo(double sr) {
    Track t(84, 4, 12, sr);
    t.setSwing(0.18, 0.25);
    const std::vector<std::string> prog = {"Am7", "Dm7", "Fmaj7", "E7"};
    const auto chords = repeat(prog, 3);
    auto rhodes = fmInst({1.0, 2.2, 0.4, 0.05, {0.006, 1.8, 0.3, 0.6}}, sr);
    // The second hit starts at beat 2.75 and is held for 2.2, so it rings 0.95 beats into the next
    // bar, over the new chord.
    chordHits(t, "keys", rhodes, chords, 0, 3, {0, 2.75}, 2.2, 0.6, 0);
    ToneSpec pad = filtered(spec(Wave::Saw, {1.2, 0.5, 0.8, 1.5}), 700, 0, 1, 0.6);
    pad.unison = 4;
    pad.detuneCents = 14;
    chordHits(t, "pad", synth(pad, sr), std::vector<std::string>(chords.begin() + 4, chords.end()), 4, 4, {0}, 3.6, 0.22, 0);
    ToneSpec sub = spec(Wave::Sine, {0.01, 0.4, 0.7, 0.2});
    // Sixteen tokens of a quarter beat. The opening root with its three holds covers the first
    // beat, less the short gap that bassLine leaves.
    bassLine(t, "bass", synth(sub, sr), chords, 0, 2, "0 - - - . . . 0 7 - - - . . 5 .", 0.25, 0.7, 0);
    auto muted = pluckInst(0.3, 0.3, sr);
    melody(t, "lead", muted, std::vector<std::string>(chords.begin() + 4, chords.end()), 4,
           {69, scale("dorian"), 64, 81, 0.5, 0.5, 0.3, 0.5, 0.25}, 202);
    drumBars(t, kickDrum({100, 45, 0.04, 0.4, 0.05, 0.1}, sr), "x... .... ..x. ....", 0, 12, 0.55, 0);
    drumBars(t, snareDrum(170, 0.14, 0.8, sr), ".... x... .... x...", 0, 12, 0.25, 0.05);
    drumBars(t, hatDrum(0.035, sr), "x.x. x.xo x.x. x.xx", 0, 12, 0.12, 0.3);
    // Vinyl crackle: sparse soft ticks over the whole loop, written as a drum part of clicks.
    Drum tick = [sr](double v, uint64_t seed) {
        Rng rng(seed);
        // 3 ms is six times the 0.5 ms decay constant, so the click has faded to about 0.25% when
        // the buffer ends and doesn't stop with an edge.
        Mono m(size_t(0.003 * sr));
        for (size_t i = 0; i < m.size(); ++i) m[i] = float(rng.bipolar() * v * std::exp(-double(i) / (0.0005 * sr)));
        return m;
    };
    // A generator of its own keeps the crackle's draws apart from those that shape the melody.
    Rng crackle(7);
    // Each tick is a one-hit pattern at its own random beat, gain and pan. 260 of them over 48
    // beats come to between five and six per beat.
    for (int k = 0; k < 260; ++k) t.drums("drums", tick, "x", crackle.range(0, t.totalBeats()), 1, 0.05 * crackle.uniform(), crackle.bipolar());
    return finish(t, {{"keys", 0, 0, 0, 0.6, 0.2}, {"pad", 0, 0, 0, 0.8, 0.3}, {"lead", 0.75, 0.45, 0.35, 0.7, 0.3}});
}

// ---- in-game tracks ------------------------------------------------------------------------

// "Dirt rock": 140 bpm, E minor. Driven power chords, palm-muted chugs, rock kit, saw lead.
Stereo inGameOne(double sr) {
    Track t(140, 4, 24, sr);
    const std::vector<std::string> riff = {"E5", "E5", "G5", "A5"}, lift = {"C5", "D5", "E5", "E5"};
    // Six blocks of four bars. The lead, crashes and fills below are placed on eight-bar sections
    // of this plan, so reordering the blocks affects them too.
    const auto chords = join({riff, riff, riff, lift, riff, lift});
    ToneSpec guitar = filtered(spec(Wave::Saw, {0.003, 0.2, 0.8, 0.08}), 2600, 1500, 0.1, 0.9);
    guitar.unison = 2;
    guitar.detuneCents = 12;
    guitar.drive = 0.8;
    // The hits at 0 and 1.5 end shortly before the next one, while the hit at 3 runs 0.3 beats
    // over the bar line. The chords sit left and the chugs right, which leaves the middle to bass
    // and drums.
    chordHits(t, "guitar", synth(guitar, sr), chords, 0, 2, {0, 1.5, 3}, 1.3, 0.55, -0.35);
    // Copied after the detune and drive are set, so the chug keeps the guitar's colour, and later
    // changes to those guitar settings reach both. Only the envelope and the cutoff differ.
    ToneSpec chug = guitar;
    chug.env = {0.002, 0.08, 0.0, 0.05};
    chug.cutoff = 1200;
    // Uses the bass writer to play single roots on the guitar bus, so both guitar parts get the
    // same reverb. The rest falls on beat 2.
    bassLine(t, "guitar", synth(chug, sr), chords, 0, 2, "0 0 0 0 . 0 0 0", 0.5, 0.35, 0.4);
    ToneSpec bass = filtered(spec(Wave::Saw, {0.003, 0.1, 0.7, 0.06}), 500, 800, 0.08, 0.8);
    bass.sub = 0.4;
    // The offset of 12 plays each root an octave above the one chosen by octave 1.
    bassLine(t, "bass", synth(bass, sr), chords, 0, 1, "12 12 12 12 12 12 12 12", 0.5, 0.5, 0);
    ToneSpec lead = filtered(spec(Wave::Saw, {0.01, 0.2, 0.8, 0.15}), 3000, 1500, 0.2, 1.0);
    lead.drive = 0.5;
    lead.vibratoHz = 6;
    lead.vibratoCents = 30;
    lead.glideSemis = -2;
    melody(t, "lead", synth(lead, sr), std::vector<std::string>(chords.begin() + 8, chords.end()), 8,
           {64, scale("minorPentatonic"), 64, 88, 0.5, 0.55, 0.3, 0.34, 0.15}, 303);
    auto kickD = kickDrum({150, 50, 0.03, 0.28, 0.4, 0.6}, sr);
    drumBars(t, kickD, "x... ..x. x.x. ....", 0, 24, 0.6, 0);
    drumBars(t, snareDrum(200, 0.16, 0.85, sr), ".... X... .... X...", 0, 24, 0.45, 0.05);
    drumBars(t, hatDrum(0.04, sr), "x.x. x.x. x.x. x.x.", 0, 24, 0.16, 0.3);
    // A hat with a long decay stands in for the crash at the start of each eight-bar section.
    for (int bar : {0, 8, 16}) t.drums("drums", hatDrum(0.6, sr), "X", bar * 4, 1, 0.35, -0.2);  // crash
    // The fill starts on beat 2, and its eight quarter-beat steps end exactly at the bar line. The
    // one in bar 23 leads back to the loop's start.
    for (int bar : {7, 15, 23})
        t.drums("drums", tomDrum(140, sr), "x.x.x.x.", bar * 4 + 2, 0.25, 0.4, 0.2);  // fill into the next section
    return finish(t, {{"guitar", 0, 0, 0, 0.4, 0.12}, {"lead", 0.75, 0.3, 0.22, 0.5, 0.2}, {"drums", 0, 0, 0, 0.3, 0.08}});
}

// "Pixel jump": 150 bpm, G major. Chiptune: pulse lead, square arpeggios, triangle bass, noise kit.
Stereo inGameTwo(double sr) {
    Track t(150, 4, 24, sr);
    const std::vector<std::string> a = {"G", "D", "Em", "C"}, b = {"G", "D", "C", "D"};
    const auto chords = join({a, b, a, b, a, b});
    ToneSpec lead = spec(Wave::Pulse25, {0.002, 0.05, 0.7, 0.04});
    lead.vibratoHz = 7;
    lead.vibratoCents = 20;
    lead.vibratoDelay = 0.15;
    // The lead bus carries one tune at a time: this one in bars 0 to 7, the counter melody in 8 to
    // 15 and a new lead from 16. All three share the same echo.
    melody(t, "lead", synth(lead, sr), std::vector<std::string>(chords.begin(), chords.begin() + 8), 0,
           {79, scale("major"), 71, 91, 0.25, 0.5, 0.2, 0.3, 0}, 404);
    // Another seed and a higher range make this a new tune rather than a repeat of the first.
    melody(t, "lead", synth(lead, sr), std::vector<std::string>(chords.begin() + 16, chords.end()), 16,
           {79, scale("major"), 74, 93, 0.25, 0.55, 0.3, 0.3, 0}, 405);
    ToneSpec square = spec(Wave::Square, {0.001, 0.05, 0.5, 0.02});
    // Steps of 0.125 beats last 50 ms at 150 bpm, fast enough for the four notes to blur into a
    // chord. Index 3 on a triad is the root an octave up.
    arpeggio(t, "arp", synth(square, sr), chords, 0, 5, {0, 1, 2, 3}, 0.125, 0.15, -0.3);
    ToneSpec triangle = spec(Wave::Triangle, {0.001, 0.05, 0.9, 0.02});
    bassLine(t, "bass", synth(triangle, sr), chords, 0, 2, "0 12 0 12 0 12 7 12", 0.5, 0.6, 0);
    ToneSpec counter = spec(Wave::Square, {0.002, 0.1, 0.6, 0.05});
    melody(t, "lead", synth(counter, sr), std::vector<std::string>(chords.begin() + 8, chords.begin() + 16), 8,
           {67, scale("pentatonic"), 62, 79, 0.5, 0.6, 0.25, 0.3, 0.3}, 406);
    // The short burst with finer noise serves as the hat; the longer, coarser one below takes the
    // snare's place on beats 1 and 3.
    drumBars(t, chipNoise(0.02, 0.00005, sr), "x.x. x.x. x.x. x.xx", 0, 24, 0.25, 0.2);
    drumBars(t, chipNoise(0.09, 0.0004, sr), ".... x... .... x...", 0, 24, 0.45, 0);
    auto chipKick = kickDrum({300, 60, 0.02, 0.12, 0.0, 0.0}, sr);
    drumBars(t, chipKick, "x... ..x. x... ....", 0, 24, 0.6, 0);
    // The arp entry has zero mixes, so it changes nothing and the arpeggio stays dry.
    return finish(t, {{"lead", 0.375, 0.25, 0.2, 0, 0}, {"arp", 0, 0, 0, 0, 0}});
}

// "Neon highway": 118 bpm, D minor. Synthwave: rolling filtered saw bass, wide detuned pad,
// gated snare with a big room, four-on-the-floor, vibrato lead with echoes.
Stereo inGameThree(double sr) {
    Track t(118, 4, 16, sr);
    const std::vector<std::string> a = {"Dm", "Bb", "F", "C"}, b = {"Gm", "Bb", "C", "A"};
    const auto chords = join({a, a, b, a});
    ToneSpec bass = filtered(spec(Wave::Saw, {0.002, 0.12, 0.4, 0.05}), 350, 1400, 0.09, 1.6);
    // The octave jumps group the sixteen steps as 3+3+3+3+2+2, which pulls against the four even
    // kicks before landing on the bar line again.
    bassLine(t, "bass", synth(bass, sr), chords, 0, 2, "0 0 12 0 0 12 0 0 12 0 0 12 0 12 0 12", 0.25, 0.45, 0);
    ToneSpec pad = filtered(spec(Wave::Saw, {0.6, 0.8, 0.8, 1.0}), 1400, 0, 1, 0.7);
    pad.unison = 5;
    pad.detuneCents = 18;
    chordHits(t, "pad", synth(pad, sr), chords, 0, 4, {0}, 3.8, 0.35, 0);
    ToneSpec lead = filtered(spec(Wave::Square, {0.02, 0.3, 0.7, 0.3}), 2200, 1800, 0.25, 0.9);
    lead.unison = 2;
    lead.detuneCents = 6;
    lead.vibratoHz = 5.5;
    lead.vibratoCents = 35;
    // Twelve bars from bar 4 make three whole phrases, so the last cadence falls in the track's
    // final bar.
    melody(t, "lead", synth(lead, sr), std::vector<std::string>(chords.begin() + 4, chords.end()), 4,
           {74, scale("minor"), 69, 86, 0.5, 0.4, 0.25, 0.3, 0.1}, 505);
    drumBars(t, kickDrum({140, 45, 0.035, 0.35, 0.2, 0.3}, sr), "x... x... x... x...", 0, 16, 0.6, 0);
    drumBars(t, snareDrum(180, 0.25, 0.8, sr), ".... X... .... X...", 0, 16, 0.4, 0);
    drumBars(t, hatDrum(0.03, sr), "..x. ..x. ..x. ..xx", 0, 16, 0.15, 0.35);
    // The big room covers the whole drum bus, kick and hat included, so its mix is kept lower than
    // that of the pad and lead.
    return finish(t, {{"pad", 0, 0, 0, 0.8, 0.3}, {"lead", 0.75, 0.45, 0.35, 0.7, 0.3}, {"drums", 0, 0, 0, 0.85, 0.18}});
}

// "Funk wheels": 124 bpm, Bb. Syncopated plucky bass, clav, brass stabs, disco kit with claps.
Stereo inGameFour(double sr) {
    Track t(124, 4, 20, sr);
    const std::vector<std::string> a = {"Bb7", "Bb7", "Eb7", "Eb7"}, b = {"Bb7", "Bb7", "F7", "Eb7"};
    const auto chords = join({a, b, a, b, b});
    ToneSpec slap = filtered(spec(Wave::Saw, {0.001, 0.15, 0.3, 0.05}), 300, 2400, 0.06, 2.2);
    slap.sub = 0.3;
    // Octave 1 with offsets from 12 to 24 keeps the line within one octave: 12 is the root, 17 the
    // fourth, 19 the fifth, 22 the minor seventh and 24 the upper root.
    bassLine(t, "bass", synth(slap, sr), chords, 0, 1, "12 . . 12 . . 24 . 12 . 22 . 19 . 17 .", 0.25, 0.5, 0);
    ToneSpec clav = filtered(spec(Wave::Pulse25, {0.001, 0.12, 0.0, 0.04}), 1200, 2500, 0.05, 2.0);
    for (size_t bar = 0; bar < chords.size(); ++bar) {
        const double start = double(bar) * 4;
        // The hits are 0.75 beats apart, three sixteenths, so they drift across the beat and touch
        // it only at 2.0.
        for (double hit : {0.5, 1.25, 2.0, 2.75, 3.5}) {
            const std::vector<int> notes = chord(chords[bar], 4);
            // Written out by hand because chordHits plays every chord note and spreads them in the
            // stereo field. Starting at k = 1 leaves the root to the bass, and all the notes share
            // one pan.
            for (size_t k = 1; k < notes.size(); ++k) t.note("clav", synth(clav, sr), notes[k], start + hit, 0.15, 0.8, 0.18, 0.4);
        }
    }
    ToneSpec brass = filtered(spec(Wave::Saw, {0.01, 0.15, 0.6, 0.08}), 900, 3000, 0.12, 0.8);
    brass.unison = 3;
    brass.detuneCents = 10;
    // The brass joins at bar 8 while the lead still has four bars to play, then carries on alone
    // to the end.
    chordHits(t, "brass", synth(brass, sr), std::vector<std::string>(chords.begin() + 8, chords.end()), 8, 4,
              {0, 1.75}, 0.35, 0.5, -0.2);
    ToneSpec organ = spec(Wave::Triangle, {0.02, 0.1, 0.9, 0.1});
    organ.vibratoHz = 6.5;
    organ.vibratoCents = 15;
    melody(t, "lead", synth(organ, sr), std::vector<std::string>(chords.begin() + 4, chords.begin() + 12), 4,
           {70, scale("mixolydian"), 65, 84, 0.25, 0.45, 0.2, 0.35, 0}, 606);
    drumBars(t, kickDrum({130, 50, 0.03, 0.25, 0.3, 0.4}, sr), "x... x... x... x...", 0, 20, 0.55, 0);
    drumBars(t, clapDrum(sr), ".... x... .... x...", 0, 20, 0.35, 0);
    // Two hats on opposite sides: a long one on the half beats to the right, and below it a short,
    // quicker pattern to the left.
    drumBars(t, hatDrum(0.2, sr), "..x. ..x. ..x. ..x.", 0, 20, 0.14, 0.3);
    drumBars(t, hatDrum(0.025, sr), "x.ox x.ox x.ox x.ox", 0, 20, 0.1, -0.3);
    return finish(t, {{"brass", 0, 0, 0, 0.5, 0.15}, {"lead", 0.5, 0.3, 0.2, 0.5, 0.2}, {"clav", 0, 0, 0, 0.3, 0.1}});
}

// "Fast lane": 170 bpm, F minor. Breakbeat with ghost notes, detuned reese bass, airy pad, stabs.
Stereo inGameFive(double sr) {
    Track t(170, 4, 24, sr);
    const std::vector<std::string> prog = {"Fm", "Fm", "Db", "Db", "Ab", "Ab", "Eb", "Eb"};
    const auto chords = repeat(prog, 3);
    ToneSpec reese = filtered(spec(Wave::Saw, {0.01, 0.3, 0.8, 0.1}), 420, 300, 0.3, 1.0);
    reese.unison = 2;
    reese.detuneCents = 22;
    reese.sub = 0.6;
    // The holds divide the bar into 6+4+4+2 steps, so four long notes cover it with only small
    // gaps.
    bassLine(t, "bass", synth(reese, sr), chords, 0, 1, "12 - - - - - 12 - - - 15 - - - 10 -", 0.25, 0.5, 0);
    ToneSpec pad = filtered(spec(Wave::Triangle, {1.5, 1.0, 0.8, 2.0}), 2500, 0, 1, 0.5);
    pad.unison = 3;
    pad.detuneCents = 10;
    // The progression holds each chord for two bars, so the pad takes every second entry and
    // sustains 7.5 of the 8 beats. With a chord change inside a pair, the pad would miss it.
    for (size_t bar = 0; bar < chords.size(); bar += 2) {
        const std::vector<int> notes = chord(chords[bar], 4);
        for (int n : notes) t.note("pad", synth(pad, sr), n, double(bar) * 4, 7.5, 0.7, 0.18, 0);
    }
    ToneSpec stab = filtered(spec(Wave::Square, {0.001, 0.1, 0.0, 0.08}), 1800, 2500, 0.06, 1.2);
    chordHits(t, "stab", synth(stab, sr), std::vector<std::string>(chords.begin() + 8, chords.end()), 8, 4, {1.5},
              0.2, 0.35, 0.2);
    auto bell = fmInst({3.0, 1.4, 0.3, 0.0, {0.002, 0.4, 0.0, 0.4}}, sr);
    // The bell enters for the last eight bars, at the point marked by the second crash.
    melody(t, "lead", bell, std::vector<std::string>(chords.begin() + 16, chords.end()), 16,
           {77, scale("minor"), 72, 89, 0.5, 0.45, 0.3, 0.3, -0.2}, 707);
    auto kickD = kickDrum({160, 52, 0.025, 0.22, 0.3, 0.5}, sr);
    auto snareD = snareDrum(220, 0.13, 0.9, sr);
    // Every fourth bar swaps in a busier kick and snare pattern, which turns the bar loop into
    // four-bar phrases.
    for (int bar = 0; bar < 24; ++bar) {
        const double at = bar * 4.0;
        t.drums("drums", kickD, bar % 4 == 3 ? "x.x. .... ..x. .x.." : "x... .... ..x. ....", at, 0.25, 0.6, 0);
        t.drums("drums", snareD, bar % 4 == 3 ? ".... x..o .o.. x.xx" : ".... x..o .o.. x..o", at, 0.25, 0.42, 0.05);
        t.drums("drums", hatDrum(0.025, sr), "xoxo xoxo xoxo xoxo", at, 0.25, 0.1, 0.35);
    }
    t.drums("drums", hatDrum(0.7, sr), "X", 0, 1, 0.3, -0.2);
    // Beat 64 is the start of bar 16 in four-beat bars, so this value must move if the bell's
    // entry does.
    t.drums("drums", hatDrum(0.7, sr), "X", 64, 1, 0.3, -0.2);
    return finish(t, {{"pad", 0, 0, 0, 0.85, 0.35}, {"stab", 0.75, 0.35, 0.3, 0.6, 0.2}, {"lead", 0.75, 0.4, 0.3, 0.7, 0.3}});
}

// "Canyon shuffle": 132 bpm shuffled, A major. Twangy plucked guitar, walking bass, train beat
// with toms, harmonica lead.
Stereo inGameSix(double sr) {
    Track t(132, 4, 20, sr);
    t.setSwing(0.3, 0.5);
    const std::vector<std::string> prog = {"A", "A", "D", "A", "E", "D", "A", "E"};
    // Two rounds of eight bars and a four-bar ending on the E chord, which leads back to the
    // opening A.
    const auto chords = join({prog, prog, {"D", "D", "A", "E"}});
    auto twang = pluckInst(0.8, 0.4, sr);
    // Eight half-beat steps fill the bar. The fourth chord index in the order, 3, lifts the last
    // note to the root an octave up on these triads.
    arpeggio(t, "guitar", twang, chords, 0, 3, {0, 2, 1, 2, 0, 2, 1, 3}, 0.5, 0.4, -0.3);
    auto bassPluck = pluckInst(0.35, 0.2, sr);
    bassLine(t, "bass", bassPluck, chords, 0, 2, "0 . 7 . 12 . 7 .", 0.5, 0.8, 0);
    ToneSpec harmonica = filtered(spec(Wave::Square, {0.03, 0.1, 0.8, 0.1}), 1600, 800, 0.2, 2.5);
    harmonica.vibratoHz = 6;
    harmonica.vibratoCents = 40;
    harmonica.vibratoDelay = 0.1;
    harmonica.glideSemis = -1.5;
    harmonica.glideTime = 0.08;
    melody(t, "lead", synth(harmonica, sr), std::vector<std::string>(chords.begin() + 8, chords.end()), 8,
           {69, scale("blues"), 64, 81, 0.5, 0.5, 0.25, 0.3, 0.25}, 808);
    auto kickD = kickDrum({110, 48, 0.04, 0.3, 0.1, 0.2}, sr);
    // The last argument sets half-beat steps, so these eight symbols fill a bar, with kicks on
    // beats 0 and 2.
    drumBars(t, kickD, "x...x...", 0, 20, 0.5, 0, 0.5);
    // One stroke on every half beat; the capitals stand on the half beats after 1 and 3.
    drumBars(t, snareDrum(210, 0.09, 0.95, sr), "oxoXoxoX", 0, 20, 0.22, 0.1, 0.5);
    // Each hit is a separate one-step pattern because pitch and pan change halfway: two high toms
    // on the right at beats 2 and 2.5, then two low ones on the left at 3 and 3.5. The bars chosen
    // close the two rounds and the ending.
    for (int bar : {7, 15, 19})
        for (int k = 0; k < 4; ++k) t.drums("drums", tomDrum(k < 2 ? 160 : 110, sr), "x", bar * 4 + 2 + k * 0.5, 1, 0.4, k < 2 ? 0.3 : -0.3);
    return finish(t, {{"guitar", 0.5, 0.3, 0.25, 0.5, 0.15}, {"lead", 0, 0, 0, 0.6, 0.2}});
}

}  // namespace

const std::vector<MusicRecipe>& musicRecipes() {
    // Built on the first call and kept for the program's life, so the returned reference stays
    // valid. The descriptions are plain text with no link to the code, so a new tempo, key or
    // instrument has to be changed here as well.
    static const std::vector<MusicRecipe> recipes = {
        {"BG_intro1", "menu: 100 bpm, C major; electric piano, harp arpeggio, whistle, brushed kit", introOne},
        {"BG_intro2", "menu: 84 bpm swung, A minor; Rhodes sevenths, sub bass, pad, muted pluck, crackle", introTwo},
        {"BGingame_1", "ride: 140 bpm, E minor; driven power chords, chugs, rock kit, saw lead", inGameOne},
        {"BGingame_2", "ride: 150 bpm, G major; chiptune pulse lead, square arpeggios, triangle bass, noise kit", inGameTwo},
        {"BGingame_3", "ride: 118 bpm, D minor; synthwave rolling bass, wide pad, gated snare, echo lead", inGameThree},
        {"BGingame_4", "ride: 124 bpm, Bb; funk slap bass, clav, brass stabs, disco kit", inGameFour},
        {"BGingame_5", "ride: 170 bpm, F minor; breakbeat, reese bass, airy pad, stabs, bell lead", inGameFive},
        {"BGingame_6", "ride: 132 bpm shuffle, A major; twang guitar, walking bass, train beat, harmonica", inGameSix},
    };
    return recipes;
}

}  // namespace soundgen
