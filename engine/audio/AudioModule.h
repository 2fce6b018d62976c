#pragma once
// The world's sound: picks the mixer (SDL_mixer on a device, else the silent one), loads and
// caches clips by resource path, hands channels to the audio sources, applies the master volume
// and mute, and records every play so that tests and headless runs can check what was heard.
//
//   world.module<AudioModule>()            created on first use
//   AudioModule::useSilent();              before the world starts: headless runs and tests
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"

namespace engine {

class AudioBackend;
class AudioSource;
class World;

// One play of a clip, as a source started it. The texts the names point to last as long as the run.
struct PlayRecord {
    std::string_view source;  // name of the source's object
    std::string_view clip;    // resource path
    bool oneShot = false;  // played on top (playOneShot) rather than as the source's clip
    float volume = 1;      // the source's volume, times the one-shot scale
    bool muted = false;    // the source was muted: it plays on, unheard
    float time = 0;        // game time (scaled)
    double realtime = 0;   // time since start, unscaled
};

class AudioModule : public System {
public:
    explicit AudioModule(World& world);
    ~AudioModule() override;
    AudioModule(const AudioModule&) = delete;
    AudioModule& operator=(const AudioModule&) = delete;

    // Modules created from now on use the silent mixer. Also when MOTOFLIP_SILENT_AUDIO is set
    // (to anything but "0").
    static void useSilent(bool silent = true);
    static bool silentRequested();
    // Loads the sound library and opens the device, unless silence is asked for: a window run
    // calls it on another thread while the window opens. The next module made takes that device
    // (or, when it did not open, says so and runs silent; the one after tries again).
    static void openDeviceEarly();

    bool silent() const { return silent_; }
    const char* backendName() const;

    // A clip by resource path ("Sounds/click" is assets/Sounds/click.wav or .ogg), loaded on first
    // use and kept. -1 when it is missing or unreadable: the error names the path, once.
    int clip(std::string_view resourcePath, std::string_view requester = {});
    // Loads a clip ahead of its first play, so that playing it later reads no file. A clip that
    // cannot be loaded is reported when something asks for it with clip().
    void preload(std::string_view resourcePath);
    double clipSeconds(int clip) const;  // negative when unknown
    const std::string& clipPath(int clip) const;

    void setMasterVolume(float volume);  // clamped to 0..1
    float masterVolume() const { return masterVolume_; }
    void setMasterMute(bool mute);
    bool masterMute() const { return masterMute_; }

    // Channels sounding now (muted ones included, paused ones not).
    int playingChannels() const;

    // Every play, oldest first. Long runs keep the most recent plays only.
    const std::vector<PlayRecord>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

private:
    friend class AudioSource;
    // Channels, for the audio sources. Volumes are the source's; the master applies on top.
    int openChannel(std::string_view requester);  // -1 when every channel is taken (logged)
    void closeChannel(int channel);
    void play(int channel, int clip, bool loop, float volume);
    void stop(int channel);
    void pause(int channel);
    void resume(int channel);
    void setVolume(int channel, float volume);
    bool isPlaying(int channel) const;
    bool isPaused(int channel) const;
    float heardVolume(int channel) const;
    void record(PlayRecord play);
    int load(std::string_view resourcePath, std::string& error);  // the clip's index, or -1 with the reason
    void reportFailed(std::string_view resourcePath, std::string_view requester, const std::string& error) const;
    static std::string_view keep(std::string_view text);  // a lasting copy, made once

    float heard(float volume) const { return masterMute_ ? 0 : volume * masterVolume_; }

    struct Clip {
        std::string path;
        int backendClip = -1;
        double seconds = -1;
    };

    World& world_;
    std::unique_ptr<AudioBackend> backend_;
    bool silent_ = true;
    std::vector<Clip> clips_;
    std::map<std::string, int, std::less<>> clipByPath_;  // -1: tried and failed
    std::map<std::string, std::string, std::less<>> preloadErrors_;  // failed preloads not yet reported
    std::vector<float> channelVolume_;                    // by channel number
    float masterVolume_ = 1;
    bool masterMute_ = false;
    std::vector<PlayRecord> history_;
};

}  // namespace engine
