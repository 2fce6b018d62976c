// The real mixer over SDL2_mixer. Channels are numbered mixer channels, grown on demand; the
// device and the channel table are shared by every audio module of the process (SDL_mixer has
// one device).
//
// SDL_mixer is opened, not linked: with its codec libraries it would add ~6 ms of linking
// before main. A window run opens it, and the device, on another thread while the window opens
// (openSdlDeviceEarly); headless runs, silent, never open it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <mutex>
#include <type_traits>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SharedLibrary.h"

namespace engine {
namespace {

struct MixerLibrary {
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_QuerySpec) querySpec = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
    decltype(&Mix_Paused) paused = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    std::string error;  // why it cannot be used
};

MixerLibrary loadMixer() {
    MixerLibrary l;
    SharedLibrary file("libSDL2_mixer-2.0.so.0");
    file.find(l.init, "Mix_Init");
    file.find(l.openAudio, "Mix_OpenAudio");
    file.find(l.closeAudio, "Mix_CloseAudio");
    file.find(l.querySpec, "Mix_QuerySpec");
    file.find(l.allocateChannels, "Mix_AllocateChannels");
    file.find(l.loadWavRw, "Mix_LoadWAV_RW");
    file.find(l.freeChunk, "Mix_FreeChunk");
    file.find(l.playChannelTimed, "Mix_PlayChannelTimed");
    file.find(l.haltChannel, "Mix_HaltChannel");
    file.find(l.pause, "Mix_Pause");
    file.find(l.resume, "Mix_Resume");
    file.find(l.paused, "Mix_Paused");
    file.find(l.playing, "Mix_Playing");
    file.find(l.volume, "Mix_Volume");
    l.error = file.error();
    return l;
}

// Loaded once; a caller that comes while another thread loads it waits for it. Never freed: a
// thread that preloads it may still be at it when the program ends.
const MixerLibrary& mix() {
    static const MixerLibrary* library = new MixerLibrary(loadMixer());
    return *library;
}

constexpr int kMaxChannels = 256;
constexpr int kChannelGrowth = 16;

// Which mixer channels some module holds; shared because the mixer's channels are.
std::vector<bool>& channelsInUse() {
    static std::vector<bool> used;
    return used;
}
int deviceUsers = 0;  // modules holding the device open

int toMixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

class SdlBackend final : public AudioBackend {
public:
    SdlBackend() { open_.reserve(kMaxChannels); }  // sources open channels all ride long
    ~SdlBackend() override {
        for (int ch : open_) {
            mix().haltChannel(ch);
            channelsInUse()[size_t(ch)] = false;
        }
        for (Mix_Chunk* chunk : chunks_) mix().freeChunk(chunk);
        if (--deviceUsers == 0) channelsInUse().clear();  // the mixer drops its channels on close
        mix().closeAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL_mixer"; }

    int loadClip(const std::string& file, double& seconds, std::string& error) override {
        Mix_Chunk* chunk = mix().loadWavRw(SDL_RWFromFile(file.c_str(), "rb"), 1);
        if (!chunk) {
            error = concat("SDL_mixer: ", Mix_GetError());
            return -1;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        mix().querySpec(&frequency, &format, &channels);
        const double bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        seconds = bytesPerSecond > 0 ? chunk->alen / bytesPerSecond : -1;
        chunks_.push_back(chunk);
        return int(chunks_.size()) - 1;
    }

    int openChannel() override {
        auto& used = channelsInUse();
        auto freeSlot = std::find(used.begin(), used.end(), false);
        int channel = int(freeSlot - used.begin());
        if (freeSlot == used.end()) {
            if (int(used.size()) >= kMaxChannels) return -1;
            int grown = std::min(kMaxChannels, int(used.size()) + kChannelGrowth);
            mix().allocateChannels(grown);
            used.resize(size_t(grown), false);
        }
        used[size_t(channel)] = true;
        open_.push_back(channel);
        mix().volume(channel, MIX_MAX_VOLUME);
        return channel;
    }

    void closeChannel(int channel) override {
        auto it = std::find(open_.begin(), open_.end(), channel);
        assert(it != open_.end() && "audio channel not open");
        if (it == open_.end()) return;
        mix().haltChannel(channel);
        open_.erase(it);
        channelsInUse()[size_t(channel)] = false;
    }

    void play(int channel, int clip, bool loop, float volume) override {
        if (!owns(channel) || clip < 0 || clip >= int(chunks_.size())) return;
        mix().haltChannel(channel);
        mix().volume(channel, toMixVolume(volume));
        if (mix().playChannelTimed(channel, chunks_[size_t(clip)], loop ? -1 : 0, -1) < 0)
            log::error("sound: channel ", channel, ": ", Mix_GetError());
    }

    void stop(int channel) override {
        if (owns(channel)) mix().haltChannel(channel);
    }
    void pause(int channel) override {
        if (owns(channel) && isPlaying(channel)) mix().pause(channel);
    }
    void resume(int channel) override {
        if (owns(channel)) mix().resume(channel);
    }
    void setVolume(int channel, float volume) override {
        if (owns(channel)) mix().volume(channel, toMixVolume(volume));
    }
    float volume(int channel) const override {
        return owns(channel) ? float(mix().volume(channel, -1)) / MIX_MAX_VOLUME : 0;
    }
    bool isPlaying(int channel) const override {
        return owns(channel) && mix().playing(channel) && !mix().paused(channel);
    }
    bool isPaused(int channel) const override { return owns(channel) && mix().playing(channel) && mix().paused(channel); }

private:
    bool owns(int channel) const {
        bool mine = std::find(open_.begin(), open_.end(), channel) != open_.end();
        assert(mine && "audio channel not open");
        return mine;
    }

    std::vector<Mix_Chunk*> chunks_;
    std::vector<int> open_;
};

// Starts SDL's audio and opens the mixer's device; false with the reason in `error`.
bool openDevice(std::string& error) {
    if (!mix().error.empty()) {
        error = mix().error;
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    mix().init(MIX_INIT_OGG);
    if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Stopping the subsystem waits for SDL's device watcher to wake (up to 0.1 s), which a
        // machine without a sound device would pay at every start. It stays up, one reference
        // for the process, and the next module tries the device again.
        static bool keptUp = false;
        if (keptUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        keptUp = true;
        return false;
    }
    return true;
}

// A device opened ahead by openSdlDeviceEarly, for the first backend to take. The lock is held
// while it opens, so that a backend opening meanwhile waits for it.
struct EarlyDevice {
    std::mutex lock;
    bool waiting = false;  // opened ahead (or failed to) and not taken yet
    bool late = false;     // a backend opened its own: one opened now would go unused
    bool open = false;
    std::string error;
};
EarlyDevice& early() {
    static EarlyDevice device;
    return device;
}

}  // namespace

void openSdlDeviceEarly() {
    EarlyDevice& e = early();
    std::lock_guard<std::mutex> hold(e.lock);
    if (e.waiting || e.late) return;
    e.error.clear();
    e.open = openDevice(e.error);
    e.waiting = true;
}

std::unique_ptr<AudioBackend> openSdlBackend(std::string& error) {
    bool open = false;
    {
        EarlyDevice& e = early();
        std::lock_guard<std::mutex> hold(e.lock);
        if (e.waiting) {
            e.waiting = false;
            open = e.open;
            error = e.error;
            if (!open) return nullptr;
        } else {
            e.late = true;
        }
    }
    if (!open && !openDevice(error)) return nullptr;
    // The mixer opens with its own small set of channels; ours grow as sources ask.
    if (deviceUsers++ == 0) {
        mix().allocateChannels(kChannelGrowth);
        channelsInUse().assign(kChannelGrowth, false);
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace engine
