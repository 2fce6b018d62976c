/*
 * Keeps the main-thread side of remote configuration in one shared state. A fetched document waits
 * in `fetched` until activate() copies it to `active`, and lookups try `active` first, then the
 * defaults. Answers are posted through the dispatcher with a weak_ptr to that state, so a callback
 * is dropped once the client is gone.
 */
#include "engine/services/BasicRemoteConfigClient.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

FetchOutcome RemoteConfigValues::take(const RemoteConfigDocument& doc) {
    for (const std::string& w : doc.warnings) log::error(w);
    // A bad document leaves `fetched` and `hasFetched` alone, so values from an earlier good fetch
    // can still be activated. Its warnings are logged either way.
    if (!doc.ok) return fail(doc.error);
    fetched = doc.values;
    hasFetched = true;
    info.lastFetchStatus = LastFetchStatus::Success;
    info.failureReason = FetchFailureReason::None;
    info.fetchTimeMs = unixTimeMs();
    return FetchOutcome::Completed;
}

// fetchTimeMs is not touched here, so it keeps the time of the last successful fetch.
FetchOutcome RemoteConfigValues::fail(const std::string& error) {
    log::error(error);
    info.lastFetchStatus = LastFetchStatus::Failure;
    info.failureReason = FetchFailureReason::Error;
    return FetchOutcome::Faulted;
}

BasicRemoteConfigClient::BasicRemoteConfigClient(World& world)
    : dispatcher_(world.module<MainThreadDispatcher>()), state_(std::make_shared<RemoteConfigValues>()) {}

uint64_t unixTimeMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

void BasicRemoteConfigClient::checkDependencies(std::function<void(DependencyStatus)> done) {
    // Nothing to install for the backends built in.
    dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done)] {
        if (alive.lock() && done) done(DependencyStatus::Available);
    });
}

void BasicRemoteConfigClient::setDefaults(std::map<std::string, std::string> defaults) {
    state_->defaults = std::move(defaults);
}

RemoteConfigInfo BasicRemoteConfigClient::info() const { return state_->info; }

void BasicRemoteConfigClient::activate(std::function<void(bool)> done) {
    // Compared before the copy below, which makes the two maps equal. A second activation with no
    // new fetch in between therefore answers false.
    const bool changed = state_->hasFetched && state_->active != state_->fetched;
    if (state_->hasFetched) state_->active = state_->fetched;
    dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done), changed] {
        if (alive.lock() && done) done(changed);
    });
}

RemoteValue BasicRemoteConfigClient::getValue(std::string_view key) const {
    const std::string k(key);
    // Presence of the key decides, not its text: an empty remote value still hides the default.
    if (auto it = state_->active.find(k); it != state_->active.end()) return {it->second, ValueSource::Remote};
    if (auto it = state_->defaults.find(k); it != state_->defaults.end()) return {it->second, ValueSource::Default};
    return {};
}

void BasicRemoteConfigClient::answerLater(std::function<void(FetchOutcome)> done, FetchOutcome outcome) {
    dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done), outcome] {
        if (alive.lock() && done) done(outcome);
    });
}

}  // namespace engine
