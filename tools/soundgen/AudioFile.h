#pragma once
// Level and file output: peak normalisation, 16-bit WAV, Ogg Vorbis (when the tool was built
// with libvorbisenc), and a check that a loop joins without a jump.
#include <string>

#include "Dsp.h"
#include "Voices.h"

namespace soundgen {

// Scales so that the highest peak is at `peakDb` dBFS (for example -1). Returns the gain used.
double normalise(Mono& sound, double peakDb);
double normalise(Stereo& sound, double peakDb);

// Removes DC and rumble below `hz` over a loop (run twice round so that the end meets the start).
void loopHighpass(Stereo& loop, double hz, double sampleRate);

// Short fades at both ends of a one-off sound, so that it starts and stops at zero.
void fadeEnds(Mono& sound, double fadeInSeconds, double fadeOutSeconds, double sampleRate);

bool writeWav(const std::string& path, const Mono& sound, int sampleRate);
bool writeWav(const std::string& path, const Stereo& sound, int sampleRate);
bool writeWavMono(const std::string& path, const Stereo& sound, int sampleRate);  // the two sides summed

bool canWriteOgg();
bool writeOgg(const std::string& path, const Stereo& sound, int sampleRate, double quality);

// How the join of a loop compares with its ordinary sample-to-sample movement: the jump from
// the last sample to the first, and the largest step anywhere else.
struct SeamReport {
    double jump = 0, largestStep = 0, typicalStep = 0, peak = 0;  // typical: the 99th percentile
};
SeamReport seam(const Stereo& loop);

}  // namespace soundgen
