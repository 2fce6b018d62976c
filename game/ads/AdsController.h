#pragma once
// The one component that talks to the rewarded-video network: keeps one video loaded, shows it
// when a screen asks, hands the screen's reward back on the main thread once it is earned, loads
// the next video when one closes, counts the views and reports the revenue. Persistent: lives in
// the start scene and survives scene loads.
//
// The calling protocol of every screen that offers a video:
//   if (auto* ads = AdsController::instance.get(); ads && ads->videoIsLoaded) ads->showVideo(reward, position, type);
//   else { PopupErrorDown(); if (ads) ads->RequestRewarded(position); }
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/RewardedVideoClient.h"

namespace game {

class AdsController : public engine::Component {
public:
    static engine::Ref<AdsController> instance;

    // Makes the ad network's client when the component is created; empty means the built-in
    // house ads, shown on the panel `videoPanel` (instantiated below this object). Tests put
    // their own here.
    using ClientFactory = std::function<std::unique_ptr<engine::RewardedVideoClient>()>;
    static ClientFactory clientFactory;
    using AttributionFactory = std::function<std::unique_ptr<engine::AttributionClient>()>;
    static AttributionFactory attributionFactory;  // empty: JSON lines in the data folder
    static std::string dataFolder;  // the game's data folder (set at install)
    // Whether any network is reachable; empty means the setting MOTOFLIP_INTERNET.
    static std::function<bool()> reachability;

    // The rewarded ad unit: the setting MOTOFLIP_AD_UNIT_REWARDED when the scene sets none.
    std::string video_ID;
    std::string videoPanel = "Ads/HouseAdPanel";
    std::shared_ptr<engine::RewardedAd> RewardedAd;
    bool videoIsLoaded = false;
    std::string position_VD;
    std::string rewardType_VD;
    std::function<void()> onRewarded;
    std::string unitid;
    std::string adnetwork;

    void awake() override;
    void start() override;

    void RequestRewarded(const std::string& position);
    // `onClosed`, when given, runs on the main thread once a shown video has gone, with whether
    // its reward was earned: a screen that locked its buttons for the video unlocks them there.
    void showVideo(std::function<void()> callbackRewarded, const std::string& position, const std::string& rewardType,
                   std::function<void(bool rewarded)> onClosed = {});

    // The ad's events, on the main thread.
    void RewardedAd_OnAdLoaded();
    void RewardedAd_OnAdFailedToLoad(const std::string& error);
    void RewardedAd_OnAdOpening();
    void RewardedAd_OnUserEarnedReward();
    void RewardedAd_OnAdClosed();
    void HandlePaidEvent(const std::string& adUnitId, const engine::AdValue& value);
    void SubmitEventEarnedReward();
    void LogAdRevenue(const engine::AdValue& value, const std::string& idAd);

    engine::RewardedVideoClient* client() const { return client_.get(); }

private:
    void noteOutsideChange();
    bool internetReachable() const;
    std::unique_ptr<engine::RewardedVideoClient> client_;
    std::unique_ptr<engine::AttributionClient> attribution_;
    bool reachableSetting_ = true;
    std::function<void(bool)> onClosed_;
    bool rewardEarned_ = false;
};

}  // namespace game
