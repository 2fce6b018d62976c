/*
 * Plays an object's sounds through the world's AudioModule, keeping one channel for its own clip
 * and up to eight for sounds on top. Channels are opened when first needed and held after their
 * sound ends, so later plays reuse them until the source is destroyed. Starting a sound creates
 * the module if there is none, while the other calls only look for an existing one and otherwise
 * have nothing to do. Volume, mute and one-shot scale are combined here; the module adds the
 * master volume.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/audio/AudioModule.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// Non-finite values are refused with a log line; the caller keeps its old value.
bool finite(float value, const char* what, const Object& owner) {
    if (std::isfinite(value)) return true;
    log::error("AudioSource on '", owner.name, "': ", what, " ", value, " is not a number; ignored");
    return false;
}

}  // namespace

// Also for a source that never woke (its object was never active), so no channel is left behind.
AudioSource::~AudioSource() { releaseChannels(); }

AudioModule& AudioSource::audio() const { return world().module<AudioModule>(); }
// Null until something has created the module, so stopping, muting or destroying a source that
// never played does not open a sound device.
AudioModule* AudioSource::audioIfAny() const { return world().findModule<AudioModule>(); }

void AudioSource::setClip(const std::string& resourcePath) {
    // Setting the same path again leaves the playing sound alone.
    if (resourcePath == clip_) return;
    clip_ = resourcePath;
    if (AudioModule* a = audioIfAny()) a->stop(mainChannel_);
}

void AudioSource::setVolume(float volume) {
    if (!finite(volume, "volume", object())) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    applyVolume();
}

void AudioSource::setLoop(bool loop) { loop_ = loop; }

void AudioSource::setMute(bool mute) {
    // Only the volume sent to the channels changes, so playback keeps its position.
    mute_ = mute;
    applyVolume();
}

void AudioSource::setPitch(float pitch) {
    if (finite(pitch, "pitch", object())) pitch_ = std::clamp(pitch, -3.0f, 3.0f);
}

void AudioSource::play() {
    AudioModule& a = audio();
    // Comes before the checks, so an empty or unloadable clip still silences what was playing.
    a.stop(mainChannel_);
    if (clip_.empty()) return;  // a player without a clip is silent by design
    // Resolved before a channel is opened, so a clip that fails to load takes none from the mixer.
    const int clip = a.clip(clip_, object().name);
    if (clip < 0) return;
    if (mainChannel_ < 0) mainChannel_ = a.openChannel(object().name);
    if (mainChannel_ < 0) return;
    a.play(mainChannel_, clip, loop_, channelVolume(1));
    // Records the volume before muting, with mute as a separate flag; the two zeros are times that
    // record() fills in.
    a.record({object().name, clip_, false, volume_, mute_, 0, 0});
}

void AudioSource::playOneShot(const std::string& clipPath, float volumeScale) {
    if (!finite(volumeScale, "one-shot volume", object())) return;
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    AudioModule& a = audio();
    if (clipPath.empty()) {
        log::error("AudioSource on '", object().name, "': playOneShot without a clip");
        return;
    }
    // Has to come before the channel is chosen, since freeing one may cut off the oldest sound,
    // which a missing clip should not do.
    const int clip = a.clip(clipPath, object().name);
    if (clip < 0) return;
    const int channel = freeOneShotChannel(a);
    if (channel < 0) return;
    // There is room for this entry: freeOneShotChannel either removed one or found fewer than
    // kMaxOneShots.
    oneShots_.push_back({channel, volumeScale});
    a.play(channel, clip, false, channelVolume(volumeScale));
    a.record({object().name, clipPath, true, volume_ * volumeScale, mute_, 0, 0});
}

// A channel of ours whose sound is over, else a new one, else the oldest one's.
int AudioSource::freeOneShotChannel(AudioModule& a) {
    for (size_t i = 0; i < oneShots_.size(); ++i) {
        int channel = oneShots_[i].channel;
        // A paused sound reports as not playing, so without the second test its channel would be
        // taken and unPause() could not bring it back.
        if (a.isPlaying(channel) || a.isPaused(channel)) continue;
        // Only the list entry goes; the channel stays open and the caller appends it again as the
        // newest.
        oneShots_.erase(i);
        return channel;
    }
    if (oneShots_.size() < kMaxOneShots) {
        int channel = a.openChannel(object().name);
        if (channel >= 0) return channel;
    }
    // Reached at the limit of eight or when the mixer has no channel left. With no sound of its
    // own to give up, the source gets -1.
    if (oneShots_.empty()) return -1;
    int oldest = oneShots_[0].channel;
    oneShots_.erase(0);
    a.stop(oldest);
    return oldest;
}

void AudioSource::pause() {
    AudioModule* a = audioIfAny();
    if (!a) return;
    a->pause(mainChannel_);
    for (const OneShot& s : oneShots_) a->pause(s.channel);
}

void AudioSource::unPause() {
    AudioModule* a = audioIfAny();
    if (!a) return;
    if (a->isPaused(mainChannel_)) a->resume(mainChannel_);
    for (const OneShot& s : oneShots_)
        if (a->isPaused(s.channel)) a->resume(s.channel);
}

// Channels stay open and listed, so a later playOneShot finds the stopped ones free.
void AudioSource::stop() {
    AudioModule* a = audioIfAny();
    if (!a) return;
    a->stop(mainChannel_);
    for (const OneShot& s : oneShots_) a->stop(s.channel);
}

bool AudioSource::isPlaying() const {
    const AudioModule* a = audioIfAny();
    return a && a->isPlaying(mainChannel_);
}

bool AudioSource::isPaused() const {
    const AudioModule* a = audioIfAny();
    return a && a->isPaused(mainChannel_);
}

float AudioSource::heardVolume() const {
    const AudioModule* a = audioIfAny();
    return a && a->isPlaying(mainChannel_) ? a->heardVolume(mainChannel_) : 0;
}

int AudioSource::oneShotsPlaying() const {
    const AudioModule* a = audioIfAny();
    if (!a) return 0;
    // Finished sounds stay in the list until their channel is reused, so its size would count too
    // many.
    return int(std::count_if(oneShots_.begin(), oneShots_.end(), [a](const OneShot& s) { return a->isPlaying(s.channel); }));
}

void AudioSource::applyVolume() {
    AudioModule* a = audioIfAny();
    if (!a) return;
    if (mainChannel_ >= 0) a->setVolume(mainChannel_, channelVolume(1));
    // Each scale is applied afresh to the source's volume: a sound at scale 0.5 goes to 0.4 when
    // the volume becomes 0.8.
    for (const OneShot& s : oneShots_) a->setVolume(s.channel, channelVolume(s.scale));
}

void AudioSource::onEnable() {
    if (clip_.empty()) return;
    // Read now rather than at the moment it is first heard, in the middle of a ride.
    if (AudioModule* a = audioIfAny()) a->preload(clip_);
    // Runs at each enable, so switching a source off and on starts its clip from the beginning.
    if (playOnAwake) play();
}

// A source that is switched off falls silent, as it would when its object goes away.
void AudioSource::onDisable() { stop(); }

void AudioSource::onDestroy() { releaseChannels(); }

void AudioSource::releaseChannels() {
    AudioModule* a = audioIfAny();
    if (!a) return;
    a->closeChannel(mainChannel_);
    // Forgetting the numbers matters: a closed channel may be given to another source, and the
    // destructor, which runs this again after onDestroy, must not close it there.
    mainChannel_ = -1;
    for (const OneShot& s : oneShots_) a->closeChannel(s.channel);
    oneShots_.clear();
}

MOTOFLIP_COMPONENT(AudioSource, PROPERTY(clip, std::string, clip, setClip), PROPERTY(volume, float, volume, setVolume),
                   PROPERTY(loop, bool, loop, setLoop), PROPERTY(mute, bool, mute, setMute), FIELD(playOnAwake),
                   PROPERTY(pitch, float, pitch, setPitch), OPERATION(play), OPERATION(pause), OPERATION(unPause),
                   OPERATION(stop));

}  // namespace engine
