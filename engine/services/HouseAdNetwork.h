#pragma once
// The built-in rewarded-video network: house ads that need no connection. A load ends after a
// delay, filled or not by the fill and failure rates; a shown ad plays a video of a set length
// on a HouseAdScreen, pays the reward when it has played to its end and then closes, or closes
// at once without a reward when the player closes it early. Each impression pays a set value in
// micro-units.
//
// Its clock is the world's real time (unscaled, so a pause does not stop an ad), which a
// headless run advances by its fixed frame time: a script sees the same load, reward and close
// frames on every run. The events are raised on the network's own worker thread; the main thread
// waits until the handlers have returned, so what they hand to the dispatcher lands in the same
// frame every time.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/services/RewardedVideoClient.h"

namespace engine {

class World;

struct HouseAdSettings {
    double loadDelaySeconds = 1.0;
    double fillRate = 1.0;      // share of loads that fill (after the failures)
    double failureRate = 0.0;   // share of loads that fail with a network error
    double videoSeconds = 5.0;
    int64_t valueMicros = 12000;  // paid per impression
    std::string currency = "USD";
    uint64_t seed = 1;          // of the fill draws

    // MOTOFLIP_AD_LOAD_DELAY, MOTOFLIP_AD_FILL_RATE, MOTOFLIP_AD_FAILURE_RATE,
    // MOTOFLIP_AD_VIDEO_SECONDS, MOTOFLIP_AD_VALUE_MICROS, MOTOFLIP_AD_SEED.
    static HouseAdSettings fromEnvironment();
};

// Where a house ad's video plays (the game's full-screen panel). Main thread.
class HouseAdScreen {
public:
    virtual ~HouseAdScreen() = default;
    // The video comes on screen; `closeRequested` is for the player's close button (main thread).
    virtual void open(double lengthSeconds, std::function<void()> closeRequested) = 0;
    // Every frame while it shows.
    virtual void progress(double remainingSeconds) = 0;
    virtual void close() = 0;
};

// The network's adapter name in response information, and how it knows its values.
inline constexpr const char* kHouseAdAdapter = "HouseAdNetworkAdapter";
inline constexpr const char* kHouseAdPrecision = "Estimated";

// Without a screen the video plays unseen, for its length. The world must outlive the client.
std::unique_ptr<RewardedVideoClient> makeHouseAdNetwork(World& world, HouseAdSettings settings,
                                                        std::shared_ptr<HouseAdScreen> screen);

}  // namespace engine
