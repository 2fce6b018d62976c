#pragma once
// The outside services the session reaches: rewarded videos (AdsController), analytics
// (EventController) and the remote configuration (RemoteConfig). Their components provide the
// strong definitions in their own .cpp files; ServiceHooks.cpp gives weak defaults: no video
// is ever ready, events go to the log, the configuration copy is left alone.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace game::ads {

// AdsController::instance exists and its videoIsLoaded is true.
bool videoIsLoaded();
// Shows the ready video. onRewarded runs on the main thread once the player has earned the
// reward, and not otherwise; onClosed runs on the main thread when the video has gone, after
// onRewarded when there was one, with whether the reward was earned. Either may be empty.
void showVideo(std::function<void()> onRewarded, std::function<void(bool rewarded)> onClosed,
               const std::string& position, const std::string& rewardType);
// Starts loading a video for this place.
void RequestRewarded(const std::string& position);

}  // namespace game::ads

namespace game::analytics {

// One named event with its parameters (an object of texts and numbers).
void logEvent(const std::string& name, const nlohmann::ordered_json& parameters);

}  // namespace game::analytics

namespace game::remote {

// When the save store has never received the copy of the remote values, make it now
// (RemoteConfig::SaveDataConfig).
void saveDataConfigIfMissing();

}  // namespace game::remote
