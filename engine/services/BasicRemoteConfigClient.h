// What every remote-configuration backend does the same way on the main thread: the defaults, the
// fetched and active values, activation and lookup. A backend brings only its fetch.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/services/MainThreadDispatcher.h"
#include "engine/services/RemoteConfigClient.h"

namespace engine {

class World;

// Wall-clock milliseconds since 1970, the unit of RemoteConfigInfo's times.
uint64_t unixTimeMs();

// Main-thread state; a worker's result reaches it only while the client lives (through a weak_ptr).
struct RemoteConfigValues {
    std::map<std::string, std::string> fetched, active, defaults;
    RemoteConfigInfo info;
    bool hasFetched = false;

    // A fetched document: its values wait for activate(); a bad one is a logged failure and the
    // values stay as they were.
    FetchOutcome take(const RemoteConfigDocument& doc);
    // A failed fetch, logged; the values stay as they were.
    FetchOutcome fail(const std::string& error);
};

class BasicRemoteConfigClient : public RemoteConfigClient {
public:
    void checkDependencies(std::function<void(DependencyStatus)> done) override;
    void setDefaults(std::map<std::string, std::string> defaults) override;
    RemoteConfigInfo info() const override;
    void activate(std::function<void(bool)> done) override;
    RemoteValue getValue(std::string_view key) const override;

protected:
    explicit BasicRemoteConfigClient(World& world);
    // `done(outcome)` on the main thread, later, and only while the client lives.
    void answerLater(std::function<void(FetchOutcome)> done, FetchOutcome outcome);

    MainThreadDispatcher& dispatcher_;
    std::shared_ptr<RemoteConfigValues> state_;
};

}  // namespace engine
