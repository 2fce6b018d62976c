/*
 * Stands between the audio sources and one mixer backend, chosen when the module is built. A
 * resource path becomes an index into clips_, and that index is turned into the backend's own clip
 * number only when a channel starts playing. Volumes are stored per channel as the source set
 * them, and master volume and mute are applied on the way to the backend, so changing either means
 * sending the open channels again. A channel has to be opened here before it is played or given a
 * volume, because its number indexes channelVolume_.
 */
#include "engine/audio/AudioModule.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>
#include <set>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/ClipFile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

bool forceSilent = false;
// Marks a channelVolume_ slot that no source holds. It lies outside the 0..1 range of real
// volumes, so an open channel at volume 0 is still told apart from a closed one.
constexpr float kClosed = -1;
constexpr size_t kHistoryLimit = 10000;  // a long headless run keeps the latest plays

}  // namespace

void AudioModule::useSilent(bool silent) { forceSilent = silent; }

bool AudioModule::silentRequested() {
    const char* env = std::getenv("MOTOFLIP_SILENT_AUDIO");
    // Unset, empty and "0" all leave the device in use; other text, even "false", asks for
    // silence.
    return forceSilent || (env && *env && std::string_view(env) != "0");
}

void AudioModule::openDeviceEarly() {
    if (!silentRequested()) openSdlDeviceEarly();
}

AudioModule::AudioModule(World& world) : world_(world) {
    if (!silentRequested()) {
        std::string error;
        backend_ = openSdlBackend(error);
        if (!backend_) log::info("no sound device (SDL: ", error, "): running silent");
    }
    // Must be read before the fallback below fills backend_, since afterwards the pointer is set
    // in both cases.
    silent_ = !backend_;
    // The clock holds a reference to the world, so the world has to outlive this backend.
    if (silent_) backend_ = makeSilentBackend([&w = world_] { return w.realtime(); });
    history_.reserve(kHistoryLimit / 16);
    channelVolume_.reserve(256);  // the mixers' most channels
}

AudioModule::~AudioModule() = default;

const char* AudioModule::backendName() const { return backend_->name(); }

// Failures are cached as -1 too, so a missing file is looked for once and logged once. When
// preload() met the failure first, its kept reason is logged here with the requester's name and
// then erased, which keeps later calls quiet.
int AudioModule::clip(std::string_view resourcePath, std::string_view requester) {
    auto known = clipByPath_.find(resourcePath);
    if (known == clipByPath_.end()) {
        std::string error;
        known = clipByPath_.emplace(std::string(resourcePath), load(resourcePath, error)).first;
        if (known->second < 0) reportFailed(resourcePath, requester, error);
    } else if (known->second < 0) {
        if (auto failed = preloadErrors_.find(resourcePath); failed != preloadErrors_.end()) {
            reportFailed(resourcePath, requester, failed->second);
            preloadErrors_.erase(failed);
        }
    }
    return known->second;
}

void AudioModule::preload(std::string_view resourcePath) {
    if (resourcePath.empty() || clipByPath_.find(resourcePath) != clipByPath_.end()) return;
    std::string error;
    const int index = load(resourcePath, error);
    clipByPath_.emplace(std::string(resourcePath), index);
    if (index < 0) preloadErrors_.emplace(std::string(resourcePath), std::move(error));
}

// Clips are only ever appended, so an index handed out stays valid for the module's life. A failed
// load adds no entry.
int AudioModule::load(std::string_view resourcePath, std::string& error) {
    const std::string file = clipfile::resolve(resourcePath, error);
    if (file.empty()) return -1;
    Clip loaded{std::string(resourcePath), -1, -1};
    loaded.backendClip = backend_->loadClip(file, loaded.seconds, error);
    if (loaded.backendClip < 0) {
        error = concat(file, ": ", error);
        return -1;
    }
    clips_.push_back(std::move(loaded));
    return int(clips_.size()) - 1;
}

void AudioModule::reportFailed(std::string_view resourcePath, std::string_view requester, const std::string& error) const {
    log::error("sound '", resourcePath, "'", requester.empty() ? "" : " for '", requester, requester.empty() ? "" : "'",
               ": ", error, "; it plays nothing");
}

double AudioModule::clipSeconds(int clip) const {
    return clip >= 0 && size_t(clip) < clips_.size() ? clips_[size_t(clip)].seconds : -1;
}

const std::string& AudioModule::clipPath(int clip) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    return clip >= 0 && size_t(clip) < clips_.size() ? clips_[size_t(clip)].path : none;
}

void AudioModule::setMasterVolume(float volume) {
    // Clamping alone would let NaN through, as its comparisons with both bounds are false.
    if (!std::isfinite(volume)) {
        log::error("sound: master volume ", volume, " is not a number; kept ", masterVolume_);
        return;
    }
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Works from the stored source volumes, so repeated changes do not add up: a source at 0.5
    // under master 0.4 is sent 0.2, and 0.5 again once the master is back at 1.
    for (size_t ch = 0; ch < channelVolume_.size(); ++ch)
        if (channelVolume_[ch] != kClosed) backend_->setVolume(int(ch), heard(channelVolume_[ch]));
}

void AudioModule::setMasterMute(bool mute) {
    masterMute_ = mute;
    // Setting the unchanged volume resends the open channels through heard(), which gives 0 while
    // muted. masterVolume_ is kept, so unmuting restores it.
    setMasterVolume(masterVolume_);
}

int AudioModule::openChannel(std::string_view requester) {
    int channel = backend_->openChannel();
    if (channel < 0) {
        log::error("sound: every mixer channel is taken; '", requester, "' plays nothing");
        return -1;
    }
    // Skipped numbers are filled as closed: if the first channel opened is 3, slots 0 to 2 hold
    // kClosed.
    if (size_t(channel) >= channelVolume_.size()) channelVolume_.resize(size_t(channel) + 1, kClosed);
    channelVolume_[size_t(channel)] = 1;
    return channel;
}

void AudioModule::closeChannel(int channel) {
    if (channel < 0) return;
    backend_->closeChannel(channel);
    if (size_t(channel) < channelVolume_.size()) channelVolume_[size_t(channel)] = kClosed;
}

void AudioModule::play(int channel, int clip, bool loop, float volume) {
    if (channel < 0 || clip < 0) return;
    channelVolume_[size_t(channel)] = volume;
    backend_->play(channel, clips_[size_t(clip)].backendClip, loop, heard(volume));
}

// Sources hold -1 until they open a channel, so this and the calls below accept it and do nothing.
void AudioModule::stop(int channel) {
    if (channel >= 0) backend_->stop(channel);
}
void AudioModule::pause(int channel) {
    if (channel >= 0) backend_->pause(channel);
}
void AudioModule::resume(int channel) {
    if (channel >= 0) backend_->resume(channel);
}
void AudioModule::setVolume(int channel, float volume) {
    if (channel < 0) return;
    channelVolume_[size_t(channel)] = volume;
    backend_->setVolume(channel, heard(volume));
}
bool AudioModule::isPlaying(int channel) const { return channel >= 0 && backend_->isPlaying(channel); }
float AudioModule::heardVolume(int channel) const { return channel >= 0 ? backend_->volume(channel) : 0; }
bool AudioModule::isPaused(int channel) const { return channel >= 0 && backend_->isPaused(channel); }

int AudioModule::playingChannels() const {
    int playing = 0;
    for (size_t ch = 0; ch < channelVolume_.size(); ++ch)
        if (channelVolume_[ch] != kClosed && backend_->isPlaying(int(ch))) ++playing;
    return playing;
}

// Kept for the whole run, shared by every world: a world built again (a new session, a test)
// finds the names its plays had last time.
std::string_view AudioModule::keep(std::string_view text) {
    static std::mutex guard;
    // A set's strings do not move when others are added, and none is erased here, so views of them
    // stay valid.
    static std::set<std::string, std::less<>> texts;
    std::lock_guard lock(guard);
    auto it = texts.find(text);
    if (it == texts.end()) it = texts.emplace(text).first;
    return *it;
}

void AudioModule::record(PlayRecord play) {
    // The views passed in point at the source's own strings, which can change or go away; they are
    // swapped for lasting copies before the record is stored.
    play.source = keep(play.source);
    play.clip = keep(play.clip);
    play.time = world_.time();
    play.realtime = world_.realtime();
    // Drops the oldest tenth at once, so the costly shift comes once in 1000 plays: at 10000
    // records it cuts to 9000, then adds the new one.
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 10);
    history_.push_back(std::move(play));
}

}  // namespace engine
