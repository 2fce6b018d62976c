#pragma once
// Client of a rewarded-video ad network, shaped like a real ad client library: rewarded-ad
// objects made for an ad unit, loaded with a request and shown once, raising six events.
//
// The events may come on any thread (the house-ad network raises them on its own worker
// thread); a handler that touches game state hands its work to the MainThreadDispatcher.
// load, show and the client's calls are made on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct AdRequest {};

enum class AdPrecision { Unknown, Estimated, PublisherProvided, Precise };
// As the ad client spells them: "UNKNOWN", "ESTIMATED", "PUBLISHER_PROVIDED", "PRECISE".
const char* toString(AdPrecision precision);

struct AdValue {
    int64_t valueMicros = 0;  // millionths of the currency unit
    AdPrecision precision = AdPrecision::Unknown;
    std::string currencyCode;  // ISO 4217
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

struct AdResponseInfo {
    std::string mediationAdapterClassName;
};

struct RewardedAdHandlers {
    std::function<void()> onAdLoaded;
    std::function<void(const AdError&)> onAdFailedToLoad;
    std::function<void()> onAdOpening;
    std::function<void(const AdReward&)> onUserEarnedReward;
    std::function<void()> onAdClosed;
    std::function<void(const AdValue&)> onPaidEvent;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    virtual const std::string& adUnitId() const = 0;
    // Once per object; the loaded or failed event follows later.
    virtual void load(const AdRequest& request) = 0;
    // Any thread: the ad has loaded and has not been shown yet.
    virtual bool isLoaded() const = 0;
    // Only a loaded ad shows (opening, paid, then earned reward and closed, or closed alone).
    virtual void show() = 0;
    virtual AdResponseInfo responseInfo() const = 0;
};

class RewardedVideoClient {
public:
    virtual ~RewardedVideoClient() = default;
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId, RewardedAdHandlers handlers) = 0;
};

}  // namespace engine
