#pragma once
// A player on an object: one clip of its own (play, pause, stop, loop) and sounds played on top
// of it (playOneShot), each on channels of its own. A muted source plays on unheard, so that
// unmuting it later is heard where the sound has got to.
//
// Content fields: clip (resource path, "Sounds/click"), volume (0..1), loop, mute, playOnAwake,
// pitch. playOnAwake plays the clip whenever the source is enabled.
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class AudioModule;

class AudioSource : public Component {
public:
    bool playOnAwake = true;

    AudioSource() { clip_.reserve(63); }  // room for the clips a ride switches between
    ~AudioSource() override;

    const std::string& clip() const { return clip_; }
    // A different clip stops the one playing (sounds played on top go on); the next play()
    // starts the new one.
    void setClip(const std::string& resourcePath);
    float volume() const { return volume_; }
    void setVolume(float volume);  // clamped to 0..1; applies to what is playing
    bool loop() const { return loop_; }
    void setLoop(bool loop);  // taken by the next play()
    bool mute() const { return mute_; }
    void setMute(bool mute);
    // Kept for content and callers; the mixer plays every clip at its own pitch.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // clamped to -3..3

    // Starts the clip from its beginning, replacing what the source's own channel played.
    void play();
    // Plays `clipPath` once on top, without touching the source's clip; `volumeScale` (0..1)
    // times the source's volume.
    void playOneShot(const std::string& clipPath, float volumeScale = 1);
    void pause();    // everything the source plays
    void unPause();  // what pause() held
    void stop();     // everything the source plays

    // The source's own clip is playing (muted or not); paused is not playing.
    bool isPlaying() const;
    bool isPaused() const;
    // What the mixer plays the source's clip at now: its volume, 0 when muted, times the master
    // volume. 0 when the clip is not playing.
    float heardVolume() const;
    // Sounds played on top that have not finished.
    int oneShotsPlaying() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct OneShot {
        int channel = -1;
        float scale = 1;
    };
    // More sounds on top than this at once: the oldest gives way.
    static constexpr size_t kMaxOneShots = 8;
    // Oldest first, in place: sources play on top all ride long.
    struct OneShots {
        OneShot items[kMaxOneShots];
        size_t count = 0;
        const OneShot* begin() const { return items; }
        const OneShot* end() const { return items + count; }
        size_t size() const { return count; }
        bool empty() const { return count == 0; }
        const OneShot& operator[](size_t i) const { return items[i]; }
        void push_back(OneShot s) { items[count++] = s; }
        void erase(size_t i) {
            for (size_t k = i; k + 1 < count; ++k) items[k] = items[k + 1];
            --count;
        }
        void clear() { count = 0; }
    };

    AudioModule& audio() const;
    AudioModule* audioIfAny() const;
    float channelVolume(float scale) const { return mute_ ? 0 : volume_ * scale; }
    int freeOneShotChannel(AudioModule& audio);
    void applyVolume();
    void releaseChannels();

    std::string clip_;
    float volume_ = 1;
    bool loop_ = false;
    bool mute_ = false;
    float pitch_ = 1;
    int mainChannel_ = -1;
    OneShots oneShots_;
};

}  // namespace engine
