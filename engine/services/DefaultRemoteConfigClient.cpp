// The embedded backend of the remote-configuration client: a worker thread reads the document,
// and the result reaches the main thread through the dispatcher once the latency has passed.
#include <chrono>
#include <thread>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Http.h"
#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/RemoteConfigClient.h"

namespace engine {
namespace {

constexpr const char* kDocumentResource = "config/remote_config";

uint64_t unixTimeMs() {
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Main-thread state; completions reach it only while the client lives.
struct ClientState {
    std::map<std::string, std::string> fetched, active, defaults;
    RemoteConfigInfo info;
    bool hasFetched = false;

    FetchOutcome complete(const RemoteConfigDocument& doc) {
        for (const std::string& w : doc.warnings) log::error(w);
        if (!doc.ok) {
            log::error(doc.error);
            info.lastFetchStatus = LastFetchStatus::Failure;
            info.failureReason = FetchFailureReason::Error;
            return FetchOutcome::Faulted;
        }
        fetched = doc.values;
        hasFetched = true;
        info.lastFetchStatus = LastFetchStatus::Success;
        info.failureReason = FetchFailureReason::None;
        info.fetchTimeMs = unixTimeMs();
        return FetchOutcome::Completed;
    }
};

class DefaultRemoteConfigClient final : public RemoteConfigClient {
public:
    DefaultRemoteConfigClient(World& world, RemoteConfigSettings settings)
        : dispatcher_(world.module<MainThreadDispatcher>()), settings_(std::move(settings)),
          state_(std::make_shared<ClientState>()) {}

    ~DefaultRemoteConfigClient() override {
        if (worker_.joinable()) worker_.join();
    }

    void checkDependencies(std::function<void(DependencyStatus)> done) override {
        // Nothing to install for a local document.
        dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done)] {
            if (alive.lock() && done) done(DependencyStatus::Available);
        });
    }

    void setDefaults(std::map<std::string, std::string> defaults) override { state_->defaults = std::move(defaults); }

    void fetch(double /*cacheExpirySeconds: no cache here, every fetch reads the document*/,
               std::function<void(FetchOutcome)> done) override {
        if (state_->info.lastFetchStatus == LastFetchStatus::Pending) {
            dispatcher_.post([alive = std::weak_ptr(state_), done = std::move(done)] {
                if (alive.lock() && done) done(FetchOutcome::Cancelled);
            });
            return;
        }
        const std::string path = settings_.source.empty() ? Content::resolvePath(kDocumentResource) : settings_.source;
        state_->info.lastFetchStatus = LastFetchStatus::Pending;
        if (worker_.joinable()) worker_.join();
        MainThreadDispatcher::Promise promise = dispatcher_.promise(settings_.latencySeconds);
        worker_ = std::thread([path, promise = std::move(promise), alive = std::weak_ptr(state_),
                               done = std::move(done)]() mutable {
            RemoteConfigDocument doc = readRemoteConfigDocument(path);
            promise.fulfil([alive, done, doc = std::move(doc)] {
                auto state = alive.lock();
                if (!state) return;
                const FetchOutcome outcome = state->complete(doc);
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
    MainThreadDispatcher& dispatcher_;
    RemoteConfigSettings settings_;
    std::shared_ptr<ClientState> state_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<RemoteConfigClient> makeDefaultRemoteConfigClient(World& world, RemoteConfigSettings settings) {
    if (isHttpUrl(settings.source)) return makeHttpRemoteConfigClient(world, std::move(settings));
    return std::make_unique<DefaultRemoteConfigClient>(world, std::move(settings));
}

}  // namespace engine
