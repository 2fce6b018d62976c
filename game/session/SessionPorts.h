#pragma once
// The session's one door to sound, camera, services and offers. By default every call goes to
// the hooks (SoundHooks.h, CameraHooks.h, ServiceHooks.h, OfferHooks.h); tests put a recorder
// in its place.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/session/CameraHooks.h"
#include "game/session/OfferHooks.h"
#include "game/session/ServiceHooks.h"
#include "game/session/SoundHooks.h"

namespace game {

class SessionPorts {
public:
    virtual ~SessionPorts() = default;

    // Sound.
    virtual void playbtClickSound() { music::playbtClickSound(); }
    virtual void MuteMusic(bool mute) { music::MuteMusic(mute); }
    virtual void MuteSoundFX(bool mute) { music::MuteSoundFX(mute); }
    virtual void setSoundStart() { music::setSoundStart(); }
    virtual void setBG_ingame() { music::setBG_ingame(); }
    virtual void playBG_bikeGas() { music::playBG_bikeGas(); }
    virtual void playFinishSound() { music::playFinishSound(); }
    virtual void PlaySoundCoin() { music::PlaySoundCoin(); }
    virtual void PlaySoundCheckPoint() { music::PlaySoundCheckPoint(); }
    virtual void playSoundDie() { music::playSoundDie(); }

    // Camera.
    virtual void zoomCam(LevelController& level) { camera::zoomCam(level); }
    virtual void unZoomCam(LevelController& level) { camera::unZoomCam(level); }
    virtual void ShakeCam(LevelController& level, float t, float amplitude, float frequency) {
        camera::ShakeCam(level, t, amplitude, frequency);
    }
    virtual void StopShake(LevelController& level) { camera::StopShake(level); }

    // Rewarded videos.
    virtual bool videoIsLoaded() { return ads::videoIsLoaded(); }
    virtual void showVideo(std::function<void()> onRewarded, std::function<void(bool)> onClosed,
                           const std::string& position, const std::string& rewardType) {
        ads::showVideo(std::move(onRewarded), std::move(onClosed), position, rewardType);
    }
    virtual void RequestRewarded(const std::string& position) { ads::RequestRewarded(position); }

    // Analytics and configuration.
    virtual void logEvent(const std::string& name, const nlohmann::ordered_json& parameters) {
        analytics::logEvent(name, parameters);
    }
    virtual void saveDataConfigIfMissing() { remote::saveDataConfigIfMissing(); }

    // Skin offers.
    virtual bool showNewSkin(int skin) { return offers::showNewSkin(skin); }
    virtual bool showTrySkin() { return offers::showTrySkin(); }
};

SessionPorts& sessionPorts();
// nullptr puts the hooks back. Not owned.
void setSessionPorts(SessionPorts* ports);

}  // namespace game
