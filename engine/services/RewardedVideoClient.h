#pragma once
// Client of a rewarded-video ad network, shaped like a real client library: initialise, create a
// rewarded ad for a unit identifier, load it, show it once it has loaded. An ad raises six events
// through its handlers, possibly on a worker thread: the caller hands each to the main thread
// before it touches game state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// Revenue of one paid impression.
struct AdValue {
    int64_t valueMicros = 0;  // in millionths of the currency unit
    std::string precision;    // how the network knows the value ("Precise", "Estimated", ...)
    std::string currencyCode; // ISO 4217
};

struct RewardedAdHandlers {
    std::function<void()> loaded;
    std::function<void(const std::string& error)> failedToLoad;
    std::function<void()> opening;
    std::function<void()> userEarnedReward;
    std::function<void()> closed;
    std::function<void(const AdValue&)> paid;
};

class RewardedAd {
public:
    virtual ~RewardedAd() = default;
    // Set before load(); events raised before it are lost.
    virtual void setHandlers(RewardedAdHandlers handlers) = 0;
    virtual void load() = 0;
    virtual bool isLoaded() const = 0;
    // Shows a loaded ad; does nothing otherwise.
    virtual void show() = 0;
    // The response information of the loaded ad: the mediation adapter's class name.
    virtual std::string mediationAdapterClassName() const = 0;
};

class RewardedVideoClient {
public:
    virtual ~RewardedVideoClient() = default;
    virtual void initialize(std::function<void()> done) = 0;
    virtual std::shared_ptr<RewardedAd> createRewardedAd(const std::string& adUnitId) = 0;
};

// The built-in network: engine/services/HouseAdNetwork.h.

}  // namespace engine
