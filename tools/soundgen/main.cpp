// soundgen: writes the game's sound effects (assets/Sounds) and music (assets/Music) from the
// recipes in Effects.cpp and Music.cpp.
//
//   soundgen [--assets DIR] [--only NAME]... [--wav-music] [--list]
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "AudioFile.h"
#include "Effects.h"
#include "Music.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

constexpr int kEffectRate = 44100;
constexpr double kEffectPeakDb = -1;

struct Options {
    std::string assets = "assets";
    // Effects and music share this set of names; when it is empty, everything is rendered.
    std::set<std::string> only;
    bool wavMusic = false;
    bool list = false;
};

// An option that needs a value but comes last fails its test and falls through to the usage
// message. Repeated --only options add up, while a later --assets replaces the earlier one.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) o.assets = argv[++i];
        else if (a == "--only" && i + 1 < argc) o.only.insert(argv[++i]);
        else if (a == "--wav-music") o.wavMusic = true;
        else if (a == "--list") o.list = true;
        else {
            std::fprintf(stderr, "usage: soundgen [--assets DIR] [--only NAME]... [--wav-music] [--list]\n");
            return false;
        }
    }
    return true;
}

// The game finds "Sounds/x" as x.wav before x.ogg: never leave the other one behind.
void removeOther(const fs::path& keep) {
    fs::path other = keep;
    other.replace_extension(keep.extension() == ".wav" ? ".ogg" : ".wav");
    // Passing an error code keeps remove() from throwing; usually there is no other file to
    // delete, which is not an error.
    std::error_code ec;
    fs::remove(other, ec);
}

bool writeEffect(const EffectRecipe& r, const fs::path& dir) {
    Mono sound = r.render(kEffectRate);
    // Fading a loop's ends would put a dip at its join, so only one-shot sounds are faded. The
    // peak is set afterwards, so that it holds for the samples actually written.
    if (!r.loop) fadeEnds(sound, 0.0005, 0.01, kEffectRate);
    normalise(sound, kEffectPeakDb);
    const fs::path file = dir / (r.name + ".wav");
    if (!writeWav(file.string(), sound, kEffectRate)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    // Runs only after a successful write, so a failed one does not cost the existing file in the
    // other format.
    removeOther(file);
    std::printf("  %-14s %5.2f s%s\n", r.name.c_str(), double(sound.size()) / kEffectRate, r.loop ? "  loop" : "");
    if (r.loop) {
        Stereo asLoop;
        asLoop.left = sound;
        asLoop.right = sound;
        const SeamReport s = seam(asLoop);
        std::printf("  %-14s join %.4f; steps elsewhere: 99%% below %.4f, largest %.4f\n", "", s.jump, s.typicalStep,
                    s.largestStep);
    }
    return true;
}

struct Rendered {
    // Points into the list returned by musicRecipes(), so that list must stay unchanged until the
    // track is written.
    const MusicRecipe* recipe;
    Stereo loop;
    int rate;
};

bool writeMusic(const Rendered& m, const fs::path& dir, bool ogg) {
    const fs::path file = dir / (m.recipe->name + (ogg ? ".ogg" : ".wav"));
    const bool ok = ogg ? writeOgg(file.string(), m.loop, m.rate, 0.2) : writeWavMono(file.string(), m.loop, m.rate);
    if (!ok) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", file.string().c_str());
        return false;
    }
    removeOther(file);
    const SeamReport s = seam(m.loop);
    std::printf("  %-12s %6.2f s %8zu samples  peak %.1f dBFS  join %.4f (99%% of steps < %.4f)\n      %s\n",
                m.recipe->name.c_str(), double(m.loop.size()) / m.rate, m.loop.size(), 20 * std::log10(s.peak), s.jump,
                s.typicalStep, m.recipe->description.c_str());
    return true;
}

}  // namespace

// Returns 2 for bad arguments, 1 if any file could not be written and 0 otherwise.
int main(int argc, char** argv) {
    Options o;
    if (!parse(argc, argv, o)) return 2;
    auto wanted = [&](const std::string& name) { return o.only.empty() || o.only.count(name) > 0; };
    // Listing returns before any directory is made, and it shows all recipes whatever --only says.
    if (o.list) {
        for (auto& r : effectRecipes()) std::printf("Sounds/%s\n", r.name.c_str());
        for (auto& r : musicRecipes()) std::printf("Music/%s  (%s)\n", r.name.c_str(), r.description.c_str());
        return 0;
    }
    const fs::path sounds = fs::path(o.assets) / "Sounds", music = fs::path(o.assets) / "Music";
    // Errors from creating the directories are not checked here; a missing directory shows up when
    // a file in it cannot be written.
    std::error_code ec;
    fs::create_directories(sounds, ec);
    fs::create_directories(music, ec);
    bool ok = true;

    std::printf("effects (mono %d Hz WAV, peak %.0f dBFS):\n", kEffectRate, kEffectPeakDb);
    // The write stands before "&& ok", so the remaining sounds are still written after one fails.
    for (auto& r : effectRecipes())
        if (wanted(r.name)) ok = writeEffect(r, sounds) && ok;

    const bool ogg = canWriteOgg() && !o.wavMusic;
    // The WAV fallback halves the rate and is written as mono, a quarter of the sample data of
    // 44100 Hz stereo.
    const int rate = ogg ? 44100 : 22050;
    std::printf("music (%s, peak -6 dBFS):\n", ogg ? "stereo 44100 Hz Ogg Vorbis" : "mono 22050 Hz WAV");
    // One asynchronous task per wanted track, so renders may overlap and must not share data that
    // they change.
    std::vector<std::future<Rendered>> jobs;
    for (auto& r : musicRecipes())
        if (wanted(r.name))
            jobs.push_back(std::async(std::launch::async, [&r, rate] { return Rendered{&r, r.render(rate), rate}; }));
    // Taking the results in list order keeps files and printed lines in recipe order, whichever
    // render ends first. Writing stays on this thread, and get() rethrows anything a render threw.
    for (auto& j : jobs) ok = writeMusic(j.get(), music, ogg) && ok;
    return ok ? 0 : 1;
}
