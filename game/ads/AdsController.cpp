/*
 * Runs the cycle of a rewarded video: request, load, show, reward, close, then the next request.
 * awake claims the single instance and takes a client from the factory if one is set; start fills
 * in what is missing and makes the first request. The ad's callbacks are posted to the main
 * thread, where the RewardedAd_On handlers change the state, count views and log events.
 * position_VD and rewardType_VD are shared by these steps, so an event is logged with the values
 * of the latest request or show. While a replay plays, no video is requested or shown.
 */
#include "game/ads/AdsController.h"

#include <climits>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/Reachability.h"
#include "engine/services/ServiceSetting.h"
#include "game/ads/HouseAdPanel.h"
#include "game/analytics/EventController.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/save/Data.h"

namespace game {

engine::Ref<AdsController> AdsController::instance;
// Read once in awake, and attributionFactory and dataFolder once in start; setting them later does
// not change a component that has already started.
AdsController::ClientFactory AdsController::clientFactory;
AdsController::AttributionFactory AdsController::attributionFactory;
std::string AdsController::dataFolder;
std::function<bool()> AdsController::reachability;

namespace {
constexpr int kMilestoneEvery = 5;
constexpr int kMilestoneLast = 50;
constexpr const char* kFirstPosition = "screen_start";
constexpr const char* kDefaultUnit = "house-rewarded-ride";
// How the attribution service is told where the revenue of the built-in ads comes from.
constexpr const char* kAttributionNetwork = "house_ads";
constexpr const char* kMediationNetworkType = "custom";

// 5, 10, 15 and so on up to 50 pass; 7 fails the remainder and 55 the limit.
bool isMilestone(int count) { return count <= kMilestoneLast && count % kMilestoneEvery == 0; }

// Counts one more view in the store and logs its milestone.
void countView(int (*get)(), void (*set)(int), const char* prefix) {
    const int before = get();
    // Stops at INT_MAX, because signed overflow is undefined.
    const int count = before < INT_MAX ? before + 1 : before;
    set(count);
    // The count is stored by now, so it is kept even when nothing is logged. With 9 stored before,
    // 10 is written and the prefix gets "10" appended as the event's name.
    if (!isMilestone(count)) return;
    if (EventController* events = EventController::instance.get())
        events->LogEvent2ParamValue(engine::concat(prefix, count), "day", "session", std::to_string(Data::day()),
                                    std::to_string(Data::session()));
}

void logPosition(const char* event, const std::string& position) {
    if (EventController* events = EventController::instance.get())
        events->LogEvent1ParamValueString(event, "ad_video_position", position);
}
}  // namespace

void AdsController::awake() {
    // A second copy, as from loading its scene again, removes itself before it makes a client.
    // start tests instance again, so a copy whose start still runs requests nothing.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
    if (video_ID.empty()) video_ID = engine::setting::text("MOTOFLIP_AD_UNIT_REWARDED", kDefaultUnit);
    // The setting is read once here; the reachability function, when there is one, is asked anew
    // on each check.
    reachableSetting_ = engine::SettingReachability::fromEnvironment().internetReachable();
    if (clientFactory) client_ = clientFactory();
}

void AdsController::start() {
    // A replay shows no video: its own record says when one was ready.
    if (instance.get() != this || ReplayPlayer::instance) return;
    attribution_ = attributionFactory ? attributionFactory()
                                      : engine::makeJsonLinesAttribution(engine::attributionFile(dataFolder));
    if (attribution_) attribution_->start();
    // Only without a client from the factory. The screen stays null if the prefab, its
    // HouseAdPanel or the path is missing; that is logged, and the network is still made.
    if (!client_) {
        std::shared_ptr<engine::HouseAdScreen> screen;
        if (!videoPanel.empty())
            if (engine::Object* o = world().instantiate(videoPanel, {0, 0, 0}, 0, &object()))
                if (HouseAdPanel* panel = o->getComponent<HouseAdPanel>()) screen = panel->screen();
        if (!screen) engine::log::error("AdsController: no video panel from ", videoPanel, "; house ads play unseen");
        client_ = engine::makeHouseAdNetwork(world(), engine::HouseAdSettings::fromEnvironment(), std::move(screen));
    }
    // The completion callback is empty: the first request follows at once and does not wait for
    // it.
    client_->initialize([] {});
    RequestRewarded(kFirstPosition);
}

// What a recorded attempt must play back as it came: the video's readiness and the view counts.
void AdsController::noteOutsideChange() {
    if (ReplayRecorder* recorder = ReplayRecorder::instance.get()) recorder->outsideChanged();
}

bool AdsController::internetReachable() const { return reachability ? reachability() : reachableSetting_; }

// Gives up without an event when offline, in a replay or without a client, and then leaves
// position_VD as it was. Otherwise the new ad replaces the one held in RewardedAd.
void AdsController::RequestRewarded(const std::string& position) {
    if (!internetReachable() || ReplayPlayer::instance) return;
    if (!client_) return;
    position_VD = position;
    RewardedAd = client_->createRewardedAd(video_ID);
    if (!RewardedAd) return;
    // The network may call from any thread: every event reaches this component on the main thread.
    const engine::MainThreadDispatcher::Poster poster = world().module<engine::MainThreadDispatcher>().poster();
    // A posted event can run after this component has gone, so the handle is resolved again on the
    // main thread and the step is dropped if it yields null.
    const engine::Ref<AdsController> self(this);
    // Turns a step into a handler that posts it. The arguments are captured by value, since a
    // reference such as the error text may be dead by the time the step runs.
    auto onMain = [poster, self](auto step) {
        return [poster, self, step](auto&&... args) {
            poster.post([self, step, args...] {
                if (AdsController* ads = self.get()) step(*ads, args...);
            });
        };
    };
    // Copied, so that a paid event names the unit this ad was requested with even if video_ID
    // changes later.
    const std::string unit = video_ID;
    engine::RewardedAdHandlers handlers;
    handlers.loaded = onMain([](AdsController& a) { a.RewardedAd_OnAdLoaded(); });
    handlers.failedToLoad = onMain([](AdsController& a, const std::string& e) { a.RewardedAd_OnAdFailedToLoad(e); });
    handlers.opening = onMain([](AdsController& a) { a.RewardedAd_OnAdOpening(); });
    handlers.userEarnedReward = onMain([](AdsController& a) { a.RewardedAd_OnUserEarnedReward(); });
    handlers.closed = onMain([](AdsController& a) { a.RewardedAd_OnAdClosed(); });
    handlers.paid = onMain([unit](AdsController& a, const engine::AdValue& v) { a.HandlePaidEvent(unit, v); });
    // Handlers go in before load, so that no event of the loading can come without one.
    RewardedAd->setHandlers(std::move(handlers));
    RewardedAd->load();
}

void AdsController::showVideo(std::function<void()> callbackRewarded, const std::string& position,
                              const std::string& rewardType, std::function<void(bool)> onClosed) {
    if (ReplayPlayer::instance) return;  // a replay shows no video and earns no reward
    onRewarded = std::move(callbackRewarded);
    position_VD = position;
    rewardType_VD = rewardType;
    // The reward callback, position and type are already replaced here, but onClosed is stored
    // only below: without a loaded ad nothing is shown and onClosed is not called.
    if (!RewardedAd || !RewardedAd->isLoaded()) return;
    onClosed_ = std::move(onClosed);
    // Cleared for each show, or the reward of an earlier video would be reported for this one.
    rewardEarned_ = false;
    RewardedAd->show();
}

void AdsController::RewardedAd_OnAdLoaded() {
    if (ReplayPlayer::instance) return;  // the replay's own record decides meanwhile
    videoIsLoaded = true;
    logPosition("ad_video_load_success", position_VD);
    noteOutsideChange();
}

// Makes no new attempt by itself; the next request comes from a screen.
void AdsController::RewardedAd_OnAdFailedToLoad(const std::string& error) {
    engine::log::info("rewarded video for '", position_VD, "' failed to load: ", error);
    logPosition("ad_video_load_failed", position_VD);
}

void AdsController::RewardedAd_OnAdOpening() {
    // Each name is given twice because Data overloads it as getter and setter; the parameter types
    // of countView pick the right one. The two counters reach their milestones independently.
    countView(&Data::countVideo, &Data::countVideo, "campaign_ad_video_view_");
    countView(&Data::countTotalAds, &Data::countTotalAds, "campaign_ad_total_view_");
    logPosition("ad_video_show", position_VD);
    noteOutsideChange();
}

void AdsController::RewardedAd_OnUserEarnedReward() {
    // Set at once, while the callback waits for the dispatcher, so RewardedAd_OnAdClosed can pass
    // the result on.
    rewardEarned_ = true;
    // Already on the main thread; the reward still comes in a later frame, as the protocol promises.
    if (onRewarded) world().module<engine::MainThreadDispatcher>().post(onRewarded);
    SubmitEventEarnedReward();
}

void AdsController::SubmitEventEarnedReward() {
    if (EventController* events = EventController::instance.get())
        events->LogEvent2ParamValue("ad_video_reward", "ad_video_position", "ad_video_rewardType", position_VD,
                                    rewardType_VD);
}

// Marks the video as gone before the callback runs, so a screen that looks at videoIsLoaded there
// sees false, and requests the next video last.
void AdsController::RewardedAd_OnAdClosed() {
    videoIsLoaded = false;
    noteOutsideChange();
    // Moved out and cleared before the call, so it runs once and a new onClosed set from inside it
    // is not wiped afterwards.
    if (auto closed = std::move(onClosed_)) {
        onClosed_ = {};
        closed(rewardEarned_);
    }
    RequestRewarded(position_VD);
}

// valueMicros counts millionths of the currency unit: 2500 gives 0.0025. The whole number is sent
// as text too, since a float holds only about seven digits.
void AdsController::HandlePaidEvent(const std::string& adUnitId, const engine::AdValue& value) {
    unitid = adUnitId;
    adnetwork = RewardedAd ? RewardedAd->mediationAdapterClassName() : std::string();
    const float revenue = static_cast<float>(value.valueMicros) / 1000000.0f;
    if (EventController* events = EventController::instance.get())
        events->LogEvent6ParamValue("paid_ad_impressions", "value", "valuemicros", "precision", "currency", "adunitid",
                                    "network", revenue, std::to_string(value.valueMicros), value.precision,
                                    value.currencyCode, unitid, adnetwork);
    LogAdRevenue(value, unitid);
}

// attribution_ is made in start, and not during a replay; without it the revenue goes to analytics
// alone.
void AdsController::LogAdRevenue(const engine::AdValue& value, const std::string& idAd) {
    if (!attribution_) return;
    engine::AdRevenue revenue;
    revenue.network = kAttributionNetwork;
    revenue.mediationNetworkType = kMediationNetworkType;
    revenue.revenue = static_cast<float>(value.valueMicros) / 1000000.0f;
    revenue.currency = value.currencyCode;
    revenue.parameters = {{"adUnitId", idAd}};
    attribution_->logAdRevenue(revenue);
}

MOTOFLIP_COMPONENT(AdsController, FIELD(video_ID), FIELD(videoPanel), FIELD(videoIsLoaded), FIELD(position_VD), FIELD(rewardType_VD),
                   FIELD(unitid), FIELD(adnetwork));

}  // namespace game
