#pragma once
// What the audio module asks of a mixer: clips, numbered channels, and play/pause/stop/volume on
// a channel. Two of them: SDL_mixer on a real device, and the silent one that keeps the same
// state by the clock. Used by AudioModule only; the game speaks to AudioSource.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Loads a clip's file. Returns the backend's clip number (>= 0), or -1 with the reason in
    // `error`. `seconds` is the clip's length (negative when it cannot be known).
    virtual int loadClip(const std::string& file, double& seconds, std::string& error) = 0;

    // A channel for the caller's sole use until it closes it; -1 when every channel is taken.
    virtual int openChannel() = 0;
    virtual void closeChannel(int channel) = 0;

    // Starts `clip` from its beginning on `channel`, replacing what played there.
    virtual void play(int channel, int clip, bool loop, float volume) = 0;
    virtual void stop(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual void setVolume(int channel, float volume) = 0;  // 0..1
    virtual float volume(int channel) const = 0;             // as set, after mute and master
    // Playing: started, not finished, not stopped; paused counts as not playing.
    virtual bool isPlaying(int channel) const = 0;
    virtual bool isPaused(int channel) const = 0;
};

// Keeps time by `clock` (seconds, running in real time: the mixer does not slow with the game).
std::unique_ptr<AudioBackend> makeSilentBackend(std::function<double()> clock);
// nullptr with SDL's reason in `error` when no device opens.
std::unique_ptr<AudioBackend> openSdlBackend(std::string& error);
// Loads SDL_mixer and opens the device ahead, for another thread to call: the next
// openSdlBackend takes that device (or its failure) instead of opening one.
void openSdlDeviceEarly();

}  // namespace engine
