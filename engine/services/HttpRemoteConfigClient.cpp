// The remote-configuration client over HTTP(S): the document is fetched on a worker thread and
// the result reaches the main thread through the dispatcher, at the latency like a file's, or as
// soon as it is in when the server takes longer. The main thread waits a little for an answer
// that is due (kDueWaitSeconds), so a headless run against a quick server sees it in the same
// frame every time; a slow server costs at most that once, and its answer lands when it comes.
#include <atomic>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/BasicRemoteConfigClient.h"
#include "engine/services/Http.h"

namespace engine {
namespace {

constexpr double kDefaultThrottleSeconds = 60;
constexpr double kDueWaitSeconds = 0.25;

// What the worker brings back.
struct Answer {
    // Failed is the default, so askServer can return early with only the error set.
    enum class Kind { Values, Throttled, Failed } kind = Kind::Failed;
    RemoteConfigDocument doc;
    std::string error;
    double throttleSeconds = 0;
};

// Runs on the worker thread and works on its arguments alone, handing everything back by value;
// parsing here too keeps that work off the main thread.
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
        // A Retry-After of 120 gives 120 s, no usable header gives 60, and an explicit 0 is kept
        // as no wait.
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

class HttpRemoteConfigClient final : public BasicRemoteConfigClient {
public:
    HttpRemoteConfigClient(World& world, RemoteConfigSettings settings)
        : BasicRemoteConfigClient(world), settings_(std::move(settings)) {}

    // The flag goes up before the join, so a running transfer is cut short instead of holding the
    // destructor until its timeout. The join must come before the members go, as the worker reads
    // cancel_ through a pointer.
    ~HttpRemoteConfigClient() override {
        cancel_ = true;
        if (worker_.joinable()) worker_.join();
    }

    // The checks run in order: a fetch under way, a throttle, a fresh cache, then the network. A
    // throttle thus fails the call even when the cached values are still fresh, and a second fetch
    // during the first is answered Cancelled without touching the status.
    void fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) override {
        RemoteConfigInfo& info = state_->info;
        auto answerNow = [&](FetchOutcome outcome) { answerLater(std::move(done), outcome); };
        if (info.lastFetchStatus == LastFetchStatus::Pending) return answerNow(FetchOutcome::Cancelled);
        const uint64_t now = unixTimeMs();
        if (info.throttledEndTimeMs > now) {
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.failureReason = FetchFailureReason::Throttled;
            return answerNow(FetchOutcome::Faulted);
        }
        // With an expiry of 60 s, values fetched 59999 ms ago complete without a request and those
        // of 60000 ms ago do not; an expiry of 0 goes to the server whatever the age.
        if (state_->hasFetched && cacheExpirySeconds > 0 &&
            static_cast<double>(now - info.fetchTimeMs) < cacheExpirySeconds * 1000.0) {
            info.lastFetchStatus = LastFetchStatus::Success;
            info.failureReason = FetchFailureReason::None;
            return answerNow(FetchOutcome::Completed);
        }
        info.lastFetchStatus = LastFetchStatus::Pending;
        // A thread that has finished stays joinable until joined, and assigning over a joinable
        // std::thread ends the program.
        if (worker_.joinable()) worker_.join();
        MainThreadDispatcher::Promise promise = dispatcher_.promise(settings_.latencySeconds, kDueWaitSeconds);
        // The worker gets copies of the settings and only a weak hold on the state, so a late
        // result cannot keep it alive; once the state is gone, done is not called either.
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

private:
    static FetchOutcome complete(RemoteConfigValues& state, const Answer& answer) {
        RemoteConfigInfo& info = state.info;
        switch (answer.kind) {
            case Answer::Kind::Values: return state.take(answer.doc);
            case Answer::Kind::Throttled:
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.failureReason = FetchFailureReason::Throttled;
                // Counted from the moment the answer is handled, in Unix milliseconds: 60 s adds
                // 60000. Until the clock reaches it, fetch answers Faulted without a request.
                info.throttledEndTimeMs = unixTimeMs() + static_cast<uint64_t>(answer.throttleSeconds * 1000.0);
                return FetchOutcome::Faulted;
            case Answer::Kind::Failed: break;
        }
        return state.fail(answer.error);
    }

    RemoteConfigSettings settings_;
    std::atomic<bool> cancel_{false};
    std::thread worker_;
};

}  // namespace

std::unique_ptr<RemoteConfigClient> makeHttpRemoteConfigClient(World& world, RemoteConfigSettings settings) {
    return std::make_unique<HttpRemoteConfigClient>(world, std::move(settings));
}

}  // namespace engine
