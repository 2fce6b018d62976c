// The embedded backend of the remote-configuration client: a worker thread reads the document,
// and the result reaches the main thread through the dispatcher once the latency has passed.
#include <thread>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "engine/services/BasicRemoteConfigClient.h"
#include "engine/services/Http.h"

namespace engine {
namespace {

constexpr const char* kDocumentResource = "config/remote_config";

// Each fetch gets its own worker thread, which reads the document from a path fixed beforehand and
// uses no member of the client. State changes wait for the promise's callback on the main thread.
class DefaultRemoteConfigClient final : public BasicRemoteConfigClient {
public:
    DefaultRemoteConfigClient(World& world, RemoteConfigSettings settings)
        : BasicRemoteConfigClient(world), settings_(std::move(settings)) {}

    ~DefaultRemoteConfigClient() override {
        // Waits for a read in progress. A result that arrives after the state has gone fails the
        // weak_ptr test and is dropped, along with its `done`.
        if (worker_.joinable()) worker_.join();
    }

    void fetch(double /*cacheExpirySeconds: no cache here, every fetch reads the document*/,
               std::function<void(FetchOutcome)> done) override {
        // One fetch at a time: Pending lasts until take() records the outcome, and a fetch asked
        // for meanwhile is answered Cancelled without disturbing the first.
        if (state_->info.lastFetchStatus == LastFetchStatus::Pending)
            return answerLater(std::move(done), FetchOutcome::Cancelled);
        const std::string path = settings_.source.empty() ? Content::resolvePath(kDocumentResource) : settings_.source;
        state_->info.lastFetchStatus = LastFetchStatus::Pending;
        // The previous worker has delivered its result but is still joinable, and assigning over a
        // joinable std::thread ends the program.
        if (worker_.joinable()) worker_.join();
        MainThreadDispatcher::Promise promise = dispatcher_.promise(settings_.latencySeconds);
        worker_ = std::thread([path, promise = std::move(promise), alive = std::weak_ptr(state_),
                               done = std::move(done)]() mutable {
            RemoteConfigDocument doc = readRemoteConfigDocument(path);
            promise.fulfil([alive, done, doc = std::move(doc)] {
                auto state = alive.lock();
                if (!state) return;
                const FetchOutcome outcome = state->take(doc);
                if (done) done(outcome);
            });
        });
    }

private:
    RemoteConfigSettings settings_;
    std::thread worker_;
};

}  // namespace

std::unique_ptr<RemoteConfigClient> makeDefaultRemoteConfigClient(World& world, RemoteConfigSettings settings) {
    // An HTTP source goes to the HTTP backend; an empty one or a file path stays here.
    if (isHttpUrl(settings.source)) return makeHttpRemoteConfigClient(world, std::move(settings));
    return std::make_unique<DefaultRemoteConfigClient>(world, std::move(settings));
}

}  // namespace engine
