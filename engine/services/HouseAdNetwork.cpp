/*
 * Simulates a rewarded-video network inside the game, with delays, failures and fill drawn from
 * settings. An ad object passes load() and show() on to its network, which keeps the loading ads
 * and the one on screen and advances them after each world update. Handlers run on a separate
 * event thread while the main thread waits for them, up to a limit. Ads can outlive the network,
 * so they hold a weak flag and test it before using their reference to it.
 */
#include "engine/services/HouseAdNetwork.h"
#include "engine/services/RewardedVideoClient.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "engine/core/World.h"
#include "engine/services/ServiceSetting.h"

namespace engine {

HouseAdSettings HouseAdSettings::fromEnvironment() {
    HouseAdSettings s;
    s.loadDelaySeconds = setting::number("MOTOFLIP_AD_LOAD_DELAY", s.loadDelaySeconds, 0, 60);
    s.fillRate = setting::number("MOTOFLIP_AD_FILL_RATE", s.fillRate, 0, 1);
    s.failureRate = setting::number("MOTOFLIP_AD_FAILURE_RATE", s.failureRate, 0, 1);
    s.videoSeconds = setting::number("MOTOFLIP_AD_VIDEO_SECONDS", s.videoSeconds, 0.5, 120);
    // The whole numbers here and below pass through a double. Both upper limits, 1e12 and 1e15,
    // are below 2^53, so no whole number in range is rounded.
    s.valueMicros = static_cast<int64_t>(setting::number("MOTOFLIP_AD_VALUE_MICROS", double(s.valueMicros), 0, 1e12));
    s.seed = static_cast<uint64_t>(setting::number("MOTOFLIP_AD_SEED", double(s.seed), 0, 1e15));
    return s;
}

namespace {

constexpr double kHandlerWaitSeconds = 2.0;

// One worker that runs what it is handed, in order; the main thread waits for each task.
class EventThread {
public:
    EventThread() : thread_([this] { run(); }) {}
    ~EventThread() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    // For the main thread only: a task calling this would wait for itself until the limit. After a
    // timeout the task is still queued or running, so it must own whatever it uses.
    void runAndWait(std::function<void()> task) {
        std::unique_lock lock(mutex_);
        // Tasks finish in the order they were handed in, so finished_ reaching this number means
        // this task is done. If task 3 overruns, the call for task 4 waits for the rest of 3 as
        // well.
        const uint64_t ticket = ++handedIn_;
        queue_.push_back(std::move(task));
        wake_.notify_all();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(kHandlerWaitSeconds);
        if (!done_.wait_until(lock, deadline, [&] { return finished_ >= ticket; }))
            log::error("house ads: an ad event handler has run for more than ", kHandlerWaitSeconds,
                       " s; the game goes on without waiting for it");
    }

private:
    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // Stopping alone does not end the loop; tasks already queued still run first.
            if (queue_.empty()) return;  // stopping, nothing left
            std::function<void()> task = std::move(queue_.front());
            queue_.pop_front();
            // Released while the handler runs, so that a waiting caller can time out and new tasks
            // can be queued.
            lock.unlock();
            // An exception leaving the thread function would end the program. Caught here, it
            // still lets finished_ advance and frees the waiting caller.
            try {
                task();
            } catch (const std::exception& e) {
                log::error("house ads: an ad event handler threw: ", e.what());
            } catch (...) {
                log::error("house ads: an ad event handler threw");
            }
            lock.lock();
            ++finished_;
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> queue_;
    uint64_t handedIn_ = 0, finished_ = 0;
    bool stopping_ = false;
    // Declared last, so the mutex, queue and counters exist before run() starts using them.
    std::thread thread_;
};

class HouseNetwork;

// Must be owned by a shared_ptr, as createRewardedAd() arranges, because the network calls
// shared_from_this() to keep the ad alive.
class HouseRewardedAd final : public RewardedAd, public std::enable_shared_from_this<HouseRewardedAd> {
public:
    enum class State { Created, Loading, Loaded, Failed, Showing, Done };

    HouseRewardedAd(HouseNetwork& network, std::weak_ptr<bool> networkAlive, std::string unitId)
        : network_(network), networkAlive_(std::move(networkAlive)), unitId_(std::move(unitId)) {}

    const std::string& adUnitId() const { return unitId_; }
    void setHandlers(RewardedAdHandlers handlers) override { handlers_ = std::move(handlers); }
    void load() override;
    bool isLoaded() const override { return loaded_.load(); }
    void show() override;
    std::string mediationAdapterClassName() const override {
        return state_ == State::Created || state_ == State::Loading ? std::string() : std::string(kHouseAdAdapter);
    }

    // Moves forward only: Created, Loading, then Loaded or Failed; from Loaded to Showing and
    // Done. An ad is thus loaded once and shown once.
    State state_ = State::Created;  // main thread
    double due_ = 0;                // Loading: when the load ends; Showing: when the video ends
    // Atomic, unlike the state, so that a handler on the event thread can call isLoaded().
    std::atomic<bool> loaded_{false};
    const RewardedAdHandlers& handlers() const { return handlers_; }

private:
    HouseNetwork& network_;
    std::weak_ptr<bool> networkAlive_;
    std::string unitId_;
    RewardedAdHandlers handlers_;
};

class HouseNetwork final : public RewardedVideoClient, public System {
public:
    // One generator serves every load, so the same seed with the same sequence of loads gives the
    // same outcomes.
    HouseNetwork(World& world, HouseAdSettings settings, std::shared_ptr<HouseAdScreen> screen)
        : world_(world), settings_(std::move(settings)), screen_(std::move(screen)), draws_(settings_.seed),
          alive_(std::make_shared<bool>(true)) {
        world_.addSystem(this);
    }
    ~HouseNetwork() override {
        world_.removeSystem(this);
        // Closes the screen without raising `closed` or a reward for the ad that was showing.
        if (showing_ && screen_) screen_->close();
    }

    void initialize(std::function<void()> done) override {
        if (done) events_.runAndWait(std::move(done));
    }

    std::shared_ptr<RewardedAd> createRewardedAd(const std::string& unitId) override {
        return std::make_shared<HouseRewardedAd>(*this, alive_, unitId);
    }

    void afterUpdate() override { tick(); }

    void startLoad(HouseRewardedAd& ad) {
        ad.state_ = HouseRewardedAd::State::Loading;
        ad.due_ = world_.realtime() + settings_.loadDelaySeconds;
        loading_.push_back(ad.shared_from_this());  // a load goes on when the game lets go of the ad
    }

    void startShow(HouseRewardedAd& ad) {
        if (showing_) {
            log::error("house ads: an ad is on screen already; this one stays loaded");
            return;
        }
        ad.state_ = HouseRewardedAd::State::Showing;
        ad.loaded_ = false;
        ad.due_ = world_.realtime() + settings_.videoSeconds;
        // Set before the screen opens, because the callback below compares its ad with showing_.
        showing_ = ad.shared_from_this();
        if (screen_)
            screen_->open(settings_.videoSeconds, [weak = std::weak_ptr(showing_), alive = std::weak_ptr(alive_), this] {
                if (!alive.lock()) return;
                // Closing the screen early ends the show without a reward. The comparison ignores
                // a late call that belongs to an earlier video.
                if (auto ad = weak.lock(); ad && ad == showing_) finishShow(false);
            });
        raise(ad, [](const RewardedAdHandlers& h) { if (h.opening) h.opening(); });
        const AdValue value{settings_.valueMicros, kHouseAdPrecision, settings_.currency};
        // Paid is raised at the start of the show, so closing the video early does not take the
        // revenue back.
        raise(ad, [value](const RewardedAdHandlers& h) { if (h.paid) h.paid(value); });
    }

private:
    void raise(HouseRewardedAd& ad, std::function<void(const RewardedAdHandlers&)> call) {
        // The task holds the ad itself, so its handlers stay valid even if the wait times out and
        // the game lets go of the ad.
        events_.runAndWait([keep = ad.shared_from_this(), call = std::move(call)] { call(keep->handlers()); });
    }

    // [0, 1) from 53 bits.
    double drawUnit() { return static_cast<double>(draws_() >> 11) * 0x1.0p-53; }

    void tick() {
        const double now = world_.realtime();
        for (size_t i = 0; i < loading_.size();) {
            std::shared_ptr<HouseRewardedAd> ad = loading_[i];
            if (ad->due_ > now) {
                ++i;
                continue;
            }
            // Removed before it is resolved, so a load started from its handler merely appends to
            // the list. The index stays put because the next entry moves into this place.
            loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
            resolveLoad(*ad);
        }
        if (showing_) {
            const double remaining = showing_->due_ - now;
            // The tolerance lets a remainder that is only floating-point rounding count as the
            // end, instead of costing another update.
            if (remaining <= 1e-9)
                finishShow(true);
            else if (screen_)
                screen_->progress(remaining);
        }
    }

    // The second draw happens only if the first did not fail. With failureRate 0.1 and fillRate
    // 0.8, 10% end in a network error, 20% of the other 90% (18%) in no fill, and 72% load. Draws
    // stay below 1, so a fillRate of 1 rules out "no fill" and a failureRate of 0 rules out the
    // network error.
    void resolveLoad(HouseRewardedAd& ad) {
        std::string error;
        if (ad.adUnitId().empty())
            error = "invalid request: no ad unit identifier";
        else if (drawUnit() < settings_.failureRate)
            error = "network error";
        else if (drawUnit() >= settings_.fillRate)
            error = "no fill";
        if (!error.empty()) {
            ad.state_ = HouseRewardedAd::State::Failed;
            raise(ad, [error](const RewardedAdHandlers& h) { if (h.failedToLoad) h.failedToLoad(error); });
            return;
        }
        ad.state_ = HouseRewardedAd::State::Loaded;
        // Set before the event is raised, so a handler that asks isLoaded() gets true.
        ad.loaded_ = true;
        raise(ad, [](const RewardedAdHandlers& h) { if (h.loaded) h.loaded(); });
    }

    void finishShow(bool rewarded) {
        // Emptied before the screen closes: if close() calls back, the callback finds no matching
        // ad and does not finish the show twice.
        std::shared_ptr<HouseRewardedAd> ad = std::move(showing_);
        showing_.reset();
        ad->state_ = HouseRewardedAd::State::Done;
        if (screen_) screen_->close();
        // The reward comes before `closed`, so a handler for `closed` already knows whether it was
        // earned.
        if (rewarded) raise(*ad, [](const RewardedAdHandlers& h) { if (h.userEarnedReward) h.userEarnedReward(); });
        raise(*ad, [](const RewardedAdHandlers& h) { if (h.closed) h.closed(); });
    }

    World& world_;
    HouseAdSettings settings_;
    std::shared_ptr<HouseAdScreen> screen_;
    std::mt19937_64 draws_;
    std::shared_ptr<bool> alive_;
    std::vector<std::shared_ptr<HouseRewardedAd>> loading_;
    std::shared_ptr<HouseRewardedAd> showing_;
    EventThread events_;  // last: it stops before the rest goes
};

void HouseRewardedAd::load() {
    // Tested before network_ is touched, since that reference dangles once the network is gone.
    // show() does the same.
    if (!networkAlive_.lock()) return;
    if (state_ != State::Created) {
        log::error("house ads: ad unit ", unitId_, ": an ad object loads once; make a new one");
        return;
    }
    network_.startLoad(*this);
}

void HouseRewardedAd::show() {
    if (!networkAlive_.lock()) return;
    if (state_ != State::Loaded) {
        log::error("house ads: ad unit ", unitId_, ": shown before it has loaded; nothing is shown");
        return;
    }
    network_.startShow(*this);
}

}  // namespace

// `screen` may be null: the video then runs unseen and ends only when its time is up.
std::unique_ptr<RewardedVideoClient> makeHouseAdNetwork(World& world, HouseAdSettings settings,
                                                        std::shared_ptr<HouseAdScreen> screen) {
    return std::make_unique<HouseNetwork>(world, std::move(settings), std::move(screen));
}

}  // namespace engine
