#pragma once
// Client of the remote-configuration service, shaped like a real client library: a dependency
// check, in-app defaults, fetch, activate, and values that are texts converted on request.
// Every completion runs on the main thread, handed over by the MainThreadDispatcher.
//
// The embedded default backend serves one JSON document: an object of key -> text (numbers
// and booleans are taken as their text). Where it comes from (RemoteConfigSettings):
//   - by default assets/config/remote_config.json under the content's asset root;
//   - a file path given by the setting or by the environment variable MOTOFLIP_REMOTE_CONFIG;
//   - an http(s) URL there: the document is fetched over HTTP(S) (libcurl) on a worker thread,
//     within a timeout. An answer 429 or 503 throttles the client for its Retry-After (else a
//     minute); a fetch while throttled fails at once as throttled. A fetch within the cache
//     expiry of the last successful one is answered from that one without asking the server.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailableOther };
enum class FetchOutcome { Completed, Faulted, Cancelled };
enum class LastFetchStatus { None, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };
enum class ValueSource { Missing, Default, Remote };

const char* toString(DependencyStatus status);

struct RemoteConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::None;
    FetchFailureReason failureReason = FetchFailureReason::None;
    uint64_t throttledEndTimeMs = 0;  // unix time in milliseconds
    uint64_t fetchTimeMs = 0;         // of the last successful fetch, unix time in milliseconds
};

// One value as the service holds it. A conversion that does not fit answers nothing; a
// missing value converts to nothing at all.
struct RemoteValue {
    std::string text;
    ValueSource source = ValueSource::Missing;

    std::optional<int64_t> asInt64() const;   // a whole decimal integer
    std::optional<double> asDouble() const;   // a finite decimal number
    std::optional<bool> asBool() const;       // true/false, 1/0, yes/no, on/off (any case)
    std::optional<std::string> asString() const;
};

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;
    virtual void checkDependencies(std::function<void(DependencyStatus)> done) = 0;
    // Served for keys that the active values do not hold.
    virtual void setDefaults(std::map<std::string, std::string> defaults) = 0;
    // Asks the service for fresh values. A fetch asked for while one is pending is cancelled.
    virtual void fetch(double cacheExpirySeconds, std::function<void(FetchOutcome)> done) = 0;
    virtual RemoteConfigInfo info() const = 0;
    // Makes the last fetched values the ones served; `done` is told whether they changed.
    virtual void activate(std::function<void(bool changed)> done) = 0;
    virtual RemoteValue getValue(std::string_view key) const = 0;
};

struct RemoteConfigSettings {
    std::string source;          // empty: the document in the assets; else a file path (or URL)
    double latencySeconds = 0.3;  // world real time between a fetch and its completion (at the least)
    double timeoutSeconds = 10;   // the whole HTTP exchange (URL sources)

    // MOTOFLIP_REMOTE_CONFIG (source), MOTOFLIP_REMOTE_CONFIG_LATENCY and
    // MOTOFLIP_REMOTE_CONFIG_TIMEOUT (seconds).
    static RemoteConfigSettings fromEnvironment();
};

// The embedded default backend, or the HTTP(S) one for a URL source. Completions go through
// world's MainThreadDispatcher; for a file the latency counts in the world's real time, so
// headless runs at a fixed frame time stay deterministic. The world must outlive the client.
std::unique_ptr<RemoteConfigClient> makeDefaultRemoteConfigClient(World& world, RemoteConfigSettings settings);
std::unique_ptr<RemoteConfigClient> makeHttpRemoteConfigClient(World& world, RemoteConfigSettings settings);

// A document as read: its values, or the reason it could not be used.
struct RemoteConfigDocument {
    bool ok = false;
    std::map<std::string, std::string> values;
    std::string error;                  // when !ok: what was wrong, naming the file
    std::vector<std::string> warnings;  // keys skipped because their value is not a text
};

// Any thread; logs nothing (the caller logs on the main thread). Missing, too large, not JSON
// or not an object: !ok. Keys whose value is not text, a number or a boolean are skipped.
RemoteConfigDocument readRemoteConfigDocument(const std::string& path);
// The same for a text that came from `source` (named in the errors).
RemoteConfigDocument parseRemoteConfigDocument(const std::string& text, const std::string& source);

}  // namespace engine
