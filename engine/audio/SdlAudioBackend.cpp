// The real mixer over SDL2_mixer. Channels are numbered mixer channels, grown on demand; the
// device and the channel table are shared by every audio module of the process (SDL_mixer has
// one device).
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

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
    SdlBackend() = default;
    ~SdlBackend() override {
        for (int ch : open_) {
            Mix_HaltChannel(ch);
            channelsInUse()[size_t(ch)] = false;
        }
        for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
        if (--deviceUsers == 0) channelsInUse().clear();  // the mixer drops its channels on close
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    const char* name() const override { return "SDL_mixer"; }

    int loadClip(const std::string& file, double& seconds, std::string& error) override {
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        if (!chunk) {
            error = concat("SDL_mixer: ", Mix_GetError());
            return -1;
        }
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&frequency, &format, &channels);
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
            Mix_AllocateChannels(grown);
            used.resize(size_t(grown), false);
        }
        used[size_t(channel)] = true;
        open_.push_back(channel);
        Mix_Volume(channel, MIX_MAX_VOLUME);
        return channel;
    }

    void closeChannel(int channel) override {
        auto it = std::find(open_.begin(), open_.end(), channel);
        assert(it != open_.end() && "audio channel not open");
        if (it == open_.end()) return;
        Mix_HaltChannel(channel);
        open_.erase(it);
        channelsInUse()[size_t(channel)] = false;
    }

    void play(int channel, int clip, bool loop, float volume) override {
        if (!owns(channel) || clip < 0 || clip >= int(chunks_.size())) return;
        Mix_HaltChannel(channel);
        Mix_Volume(channel, toMixVolume(volume));
        if (Mix_PlayChannel(channel, chunks_[size_t(clip)], loop ? -1 : 0) < 0)
            log::error("sound: channel ", channel, ": ", Mix_GetError());
    }

    void stop(int channel) override {
        if (owns(channel)) Mix_HaltChannel(channel);
    }
    void pause(int channel) override {
        if (owns(channel) && isPlaying(channel)) Mix_Pause(channel);
    }
    void resume(int channel) override {
        if (owns(channel)) Mix_Resume(channel);
    }
    void setVolume(int channel, float volume) override {
        if (owns(channel)) Mix_Volume(channel, toMixVolume(volume));
    }
    float volume(int channel) const override {
        return owns(channel) ? float(Mix_Volume(channel, -1)) / MIX_MAX_VOLUME : 0;
    }
    bool isPlaying(int channel) const override {
        return owns(channel) && Mix_Playing(channel) && !Mix_Paused(channel);
    }
    bool isPaused(int channel) const override { return owns(channel) && Mix_Playing(channel) && Mix_Paused(channel); }

private:
    bool owns(int channel) const {
        bool mine = std::find(open_.begin(), open_.end(), channel) != open_.end();
        assert(mine && "audio channel not open");
        return mine;
    }

    std::vector<Mix_Chunk*> chunks_;
    std::vector<int> open_;
};

}  // namespace

std::unique_ptr<AudioBackend> openSdlBackend(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = Mix_GetError();
        // Stopping the subsystem waits for SDL's device watcher to wake (up to 0.1 s), which a
        // machine without a sound device would pay at every start. It stays up, one reference
        // for the process, and the next module tries the device again.
        static bool keptUp = false;
        if (keptUp) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        keptUp = true;
        return nullptr;
    }
    // The mixer opens with its own small set of channels; ours grow as sources ask.
    if (deviceUsers++ == 0) {
        Mix_AllocateChannels(kChannelGrowth);
        channelsInUse().assign(kChannelGrowth, false);
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace engine
