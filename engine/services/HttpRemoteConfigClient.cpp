// The remote-configuration client over HTTP(S): the document is fetched on a worker thread and
// the result reaches the main thread through the dispatcher, at the latency like a file's, or as
// soon as it is in when the server takes longer. The main thread waits a little for an answer
// that is due (kDueWaitSeconds), so a headless run against a quick server sees it in the same
// frame every time; a slow server costs at most that once, and its answer lands when it comes.
#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Http.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/RemoteConfigClient.h"

namespace engine {
namespace {

constexpr double kDefaultThrottleSeconds = 60;
constexpr double kDueWaitSeconds = 0.25;

uint64_t unixTimeMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Main-thread state; the worker's result reaches it only while the client lives.
struct HttpState {
    std::map<std::string, std::string> fetched, active, defaults;
    RemoteConfigInfo info;
    bool hasFetched = false;
};

// What the worker brings back.
struct Answer {
    enum class Kind { Values, Throttled, Failed } kind = Kind::Failed;
    RemoteConfigDocument doc;
    std::string error;
    double throttleSeconds = 0;
};

Answer askServer(const std::string& url, double timeoutSeconds, const std::atomic<bool>* cancel) {
    HttpRequest request;
    request.url = url;
    request.timeoutSeconds = timeoutSeconds;
    request.connectTimeoutSeconds = std::min(timeoutSeconds, 5.0);
    request.headers = {"Accept: application/json"};
    request.cancel = cancel;
    const HttpResponse response = httpRequest(request);
    Answer answer;
    if (!response.transportOk) {
        answer.error = concat("remote config ", response.error);
        return answer;
    }
    if (response.status == 429 || response.status == 503) {
        answer.kind = Answer::Kind::Throttled;
        answer.throttleSeconds = response.retryAfterSeconds >= 0 ? response.retryAfterSeconds : kDefaultThrottleSeconds;
        return answer;
    }
    if (response.status != 200) {
        answer.error = concat("remote config ", url, ": answered HTTP ", response.status, ", expected 200");
        return answer;
    }
    answer.doc = parseRemoteConfigDocument(response.body, url);
    if (!answer.doc.ok) {
        answer.error = answer.doc.error;
        return answer;
    }
    answer.kind = Answer::Kind::Values;
    return answer;
}

class HttpRemoteConfigClient final : public RemoteConfigClient {
public:
    HttpRemoteConfigClient(World& world, RemoteConfigSettings settings)
        : dispatcher_(world.module<MainThreadDispatcher>()), settings_(std::move(settings)),
          state_(std::make_shared<HttpState>()) {}

    ~HttpRemoteConfigClient() override {
        cancel_ = true;
        if (worker_.joinable()) worker_.join();
    }

    void checkDependencies(std::function<void(DependencyStatus)> done) override {
        dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done)] {
            if (alive.lock() && done) done(DependencyStatus::Available);
        });
    }

    void setDefaults(std::map<std::string, std::string> defaults) override { state_->defaults = std::move(defaults); }

    void fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) override {
        RemoteConfigInfo& info = state_->info;
        auto answerNow = [&](FetchOutcome outcome) {
            dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done), outcome] {
                if (alive.lock() && done) done(outcome);
            });
        };
        if (info.lastFetchStatus == LastFetchStatus::Pending) return answerNow(FetchOutcome::Cancelled);
        const uint64_t now = unixTimeMs();
        if (info.throttledEndTimeMs > now) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.failureReason = FetchFailureReason::Throttled;
            return answerNow(FetchOutcome::Faulted);
        }
        if (state_->hasFetched && cacheExpirySeconds > 0 &&
            static_cast<double>(now - info.fetchTimeMs) < cacheExpirySeconds * 1000.0) {
            info.lastFetchStatus = LastFetchStatus::Success;
            info.failureReason = FetchFailureReason::None;
            return answerNow(FetchOutcome::Completed);
        }
        info.lastFetchStatus = LastFetchStatus::Pending;
        if (worker_.joinable()) worker_.join();
        MainThreadDispatcher::Promise promise = dispatcher_.promise(settings_.latencySeconds, kDueWaitSeconds);
        worker_ = std::thread([url = settings_.source, timeout = settings_.timeoutSeconds, cancel = &cancel_,
                               promise = std::move(promise), alive = std::weak_ptr(state_),
                               done = std::move(done)]() mutable {
            Answer answer = askServer(url, timeout, cancel);
            promise.fulfil([alive, done = std::move(done), answer = std::move(answer)] {
                auto state = alive.lock();
                if (!state) return;
                const FetchOutcome outcome = complete(*state, answer);
                if (done) done(outcome);
            });
        });
    }

    RemoteConfigInfo info() const override { return state_->info; }

    void activate(std::function<void(bool)> done) override {
        const bool changed = state_->hasFetched && state_->active != state_->fetched;
        if (state_->hasFetched) state_->active = state_->fetched;
        dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done), changed] {
            if (alive.lock() && done) done(changed);
        });
    }

    RemoteValue getValue(std::string_view key) const override {
        const std::string k(key);
        if (auto it = state_->active.find(k); it != state_->active.end()) return {it->second, ValueSource::Remote};
        if (auto it = state_->defaults.find(k); it != state_->defaults.end()) return {it->second, ValueSource::Default};
        return {};
    }

private:
    static FetchOutcome complete(HttpState& state, const Answer& answer) {
        RemoteConfigInfo& info = state.info;
        switch (answer.kind) {
            case Answer::Kind::Values:
                for (const std::string& w : answer.doc.warnings) log::error(w);
                state.fetched = answer.doc.values;
                state.hasFetched = true;
                info.lastFetchStatus = LastFetchStatus::Success;
                info.failureReason = FetchFailureReason::None;
                info.fetchTimeMs = unixTimeMs();
                return FetchOutcome::Completed;
            case Answer::Kind::Throttled:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.failureReason = FetchFailureReason::Throttled;
                info.throttledEndTimeMs = unixTimeMs() + static_cast<uint64_t>(answer.throttleSeconds * 1000.0);
                return FetchOutcome::Faulted;
            case Answer::Kind::Failed: break;
        }
        log::error(answer.error);
        info.lastFetchStatus = LastFetchStatus::Failure;
        info.failureReason = FetchFailureReason::Error;
        return FetchOutcome::Faulted;
    }

    MainThreadDispatcher& dispatcher_;
    RemoteConfigSettings settings_;
    std::shared_ptr<HttpState> state_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<RemoteConfigClient> makeHttpRemoteConfigClient(World& world, RemoteConfigSettings settings) {
    return std::make_unique<HttpRemoteConfigClient>(world, std::move(settings));
}

}  // namespace engine
