/*
 * Brings the service's values into the component's fields and from there into the save store, as a
 * chain in which each client completion starts the next step. The fields hold usable values from
 * the beginning, so a step that fails leaves them as they are, and SaveDataConfig can run at any
 * point of the chain. The flags in received_ separate texts that arrived in this run from texts
 * that are merely empty. Each path on which the chain ends sets fetchSettled_, while a fetch that
 * is still pending leaves it false.
 */
#include "game/config/RemoteConfig.h"

#include <algorithm>

#include <cfloat>
#include <climits>
#include <cmath>

#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "game/config/RemoteLimits.h"
#include "game/save/Data.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ReplayRecorder.h"
#include "game/save/DataKeyname.h"

namespace game {

engine::Ref<RemoteConfig> RemoteConfig::instance;
RemoteConfig::ClientFactory RemoteConfig::clientFactory;
std::vector<std::string> RemoteConfig::keptKeys;

namespace {

// The service's values are outside input: a number far out of range saturates instead of
// overflowing the store's int or float.
int truncatedToInt(float value) {
    // NaN compares false with both limits below and would reach the cast, which is undefined for
    // it.
    if (std::isnan(value)) return 0;
    // The limit is 2^31, which a float holds exactly; INT_MAX itself would round up to it. The
    // largest float below it is 2147483520, which fits an int, so >= leaves only castable values.
    if (value >= 2147483648.0f) return INT_MAX;
    if (value <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

float narrowedToFloat(double value) {
    if (std::isnan(value)) return 0;
    // Casting a double beyond the float range is undefined, so both ends are cut off before the
    // cast.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// A number outside its sane range is refused: the field takes its built-in value and reading
// goes on (the value converted, so this is no failure of the read).
template <class Field, class Value>
void takeWithin(const char* key, Field& field, Value value, double highest, Field builtIn) {
    // Both bounds are inclusive, and NaN fails the comparison and is refused as well. For
    // free_respawns, 0 and 100 are taken, while -1 and 101 both give the built-in 3.
    if (value >= 0 && value <= highest) {
        field = static_cast<Field>(value);
        return;
    }
    engine::log::error("RemoteConfig: key \"", key, "\" is ", value, ", outside its sane range 0 to ", highest,
                       "; using the built-in ", builtIn);
    field = builtIn;
}

// Registered with the service; nothing in the game reads them.
const std::map<std::string, std::string> kInAppDefaults = {
    {"config_test_string", "default local string"},
    {"config_test_int", "1"},
    {"config_test_float", "1.0"},
    {"config_test_bool", "false"},
};

}  // namespace

// The default of 0 makes a store without the mark count as one without a copy.
bool RemoteConfig::storeHasCopy() { return Data::getRawInt(kCopiedMark, 0) == 1; }

void RemoteConfig::awake() {
    // A duplicate takes its whole object with it, and returns before it can replace the instance
    // or be kept across scene loads.
    if (instance && instance.get() != this) {
        world().destroy(&object());
        return;
    }
    instance = this;
    world().dontDestroyOnLoad(&object());
}

void RemoteConfig::start() {
    // A duplicate turned away in awake must not make a second client and fetch again, should start
    // still reach it.
    if (instance.get() != this) return;
    client_ = clientFactory ? clientFactory(world())
                            : engine::makeDefaultRemoteConfigClient(world(), engine::RemoteConfigSettings::fromEnvironment());
    if (!client_) {
        engine::log::error("RemoteConfig: no remote-configuration client; the store keeps its values");
        // No completion will ever arrive without a client, so this run's fetch counts as ended
        // here.
        fetchSettled_ = true;
        return;
    }
    // The callback holds a handle instead of a bare this: if the component is gone when the
    // completion arrives, get() gives null and the result is dropped.
    client_->checkDependencies([self = engine::Ref<RemoteConfig>(this)](engine::DependencyStatus status) {
        if (RemoteConfig* rc = self.get()) rc->onDependencies(status);
    });
}

void RemoteConfig::onDependencies(engine::DependencyStatus status) {
    dependencyStatus = status;
    if (status != engine::DependencyStatus::Available) {
        engine::log::error("RemoteConfig: could not resolve all dependencies of the remote-configuration client: ",
                       engine::toString(status));
        fetchSettled_ = true;
        return;
    }
    FetchDataAsync();
    client_->setDefaults(kInAppDefaults);
    engine::log::info("Remote config ready!");
}

void RemoteConfig::FetchDataAsync() {
    // Also registered as an operation, so it can be called when start has made no client.
    if (!client_) return;
    engine::log::info("Fetching data...");
    // A cache expiry of zero: always ask the service.
    client_->fetch(0.0, [self = engine::Ref<RemoteConfig>(this)](engine::FetchOutcome outcome) {
        if (RemoteConfig* rc = self.get()) rc->FetchComplete(outcome);
    });
}

void RemoteConfig::FetchComplete(engine::FetchOutcome outcome) {
    // The outcome is only logged. What happens next depends on the status the client reports
    // below.
    switch (outcome) {
        case engine::FetchOutcome::Cancelled: engine::log::info("Fetch canceled."); break;
        case engine::FetchOutcome::Faulted: engine::log::info("Fetch encountered an error."); break;
        case engine::FetchOutcome::Completed: engine::log::info("Fetch completed successfully!"); break;
    }
    if (!client_) return;
    const engine::RemoteConfigInfo info = client_->info();
    switch (info.lastFetchStatus) {
        case engine::LastFetchStatus::Pending:
            engine::log::info("Latest Fetch call still pending.");
            return;  // the pending fetch will complete on its own
        case engine::LastFetchStatus::Success:
            // Returns without settling, because ShowData does that once the values are activated.
            // The flag activate passes is not looked at, and the fetch time is captured by value
            // because info ends with this call.
            client_->activate([self = engine::Ref<RemoteConfig>(this), fetchTime = info.fetchTimeMs](bool) {
                RemoteConfig* rc = self.get();
                if (!rc) return;
                rc->ShowData();
                engine::log::info("Remote data loaded and ready (last fetch time ", fetchTime, ").");
            });
            return;
        case engine::LastFetchStatus::Failure:
            if (info.failureReason == engine::FetchFailureReason::Throttled)
                engine::log::info("Fetch throttled until ", info.throttledEndTimeMs);
            else if (info.failureReason == engine::FetchFailureReason::Error)
                engine::log::info("Fetch failed for unknown reason");
            break;
        case engine::LastFetchStatus::None: break;
    }
    // Reached after a failure or when no fetch is recorded. Nothing is read or copied on this
    // path, so fields and store keep what they had.
    fetchSettled_ = true;
}

void RemoteConfig::ShowData() {
    fetchSettled_ = true;
    if (!client_) return;
    using Read = bool (*)(RemoteConfig&, const engine::RemoteValue&);
    struct KeyRead { const char* key; Read read; };
    // The order of the rows matters because reading stops at the first failure. If time_bonus_flip
    // does not convert, the two numbers before it are already updated, while live_game_strem and
    // all five texts stay as they were. Each reader returns whether the value converted, not
    // whether it was in range.
    static constexpr KeyRead kReads[] = {
        {"time_auto_run_game", [](RemoteConfig& rc, const engine::RemoteValue& v) {
             auto n = v.asInt64();
             if (n) takeWithin("time_auto_run_game", rc.time_auto_run_game, *n, remote_limits::kMaxAutoRunSeconds,
                               RemoteConfig::kBuiltInAutoRun);
             return n.has_value();
         }},
        {"free_respawns", [](RemoteConfig& rc, const engine::RemoteValue& v) {
             auto n = v.asInt64();
             if (n) takeWithin("free_respawns", rc.free_respawns, *n, remote_limits::kMaxFreeRespawns,
                               RemoteConfig::kBuiltInFreeRespawns);
             return n.has_value();
         }},
        {"time_bonus_flip", [](RemoteConfig& rc, const engine::RemoteValue& v) {
             auto d = v.asDouble();
             if (d) takeWithin("time_bonus_flip", rc.time_bonus_flip, *d, remote_limits::kMaxFlipBonusSeconds,
                               RemoteConfig::kBuiltInFlipBonus);
             return d.has_value();
         }},
        {"live_game_strem", [](RemoteConfig& rc, const engine::RemoteValue& v) {
             auto b = v.asBool();
             if (b) rc.live_game_strem = *b;
             return b.has_value();
         }},
        {"map_load_oder", [](RemoteConfig& rc, const engine::RemoteValue& v) { return rc.readText(kMapLoadOder, v); }},
        {"config_map", [](RemoteConfig& rc, const engine::RemoteValue& v) { return rc.readText(kConfigMap, v); }},
        {"coin_levelcomplete",
         [](RemoteConfig& rc, const engine::RemoteValue& v) { return rc.readText(kCoinLevelcomplete, v); }},
        {"config_level_unlock_skin",
         [](RemoteConfig& rc, const engine::RemoteValue& v) { return rc.readText(kConfigLevelUnlockSkin, v); }},
        {"config_spin", [](RemoteConfig& rc, const engine::RemoteValue& v) { return rc.readText(kConfigSpin, v); }},
    };
    for (const KeyRead& k : kReads) {
        const engine::RemoteValue value = client_->getValue(k.key);
        if (!k.read(*this, value)) {
            // What was read so far is kept; the rest keep what they held.
            engine::log::error("RemoteConfig: key \"", k.key, "\" is ",
                           value.source == engine::ValueSource::Missing ? "missing" : "not of its type",
                           " (text \"", engine::json_text::excerpt(value.text), "\"); reading stops there");
            break;
        }
    }
    // Runs after an early stop too, so the values read before it still reach the store.
    SaveDataConfig();
}

// The order must match the TextField enum and the three tables in SaveDataConfig, since one index
// is used for all of them. The index is not checked, so it must be below kTextFields.
std::string& RemoteConfig::textField(int which) {
    std::string* fields[kTextFields] = {&map_load_oder, &config_map, &coin_levelcomplete, &config_level_unlock_skin,
                                        &config_spin};
    return *fields[which];
}

// On a failed conversion both the text and its flag stay untouched, so a text received earlier in
// the run is still copied.
bool RemoteConfig::readText(int which, const engine::RemoteValue& value) {
    auto text = value.asString();
    if (!text) return false;
    textField(which) = std::move(*text);
    received_[which] = true;
    return true;
}

void RemoteConfig::SaveDataConfig() {
    // A replay plays with the values it was recorded with; the copy waits for the next launch.
    if (ReplayPlayer::instance) {
        engine::log::info("remote config: a replay is playing; the values are not copied into the store");
        return;
    }
    // A value given on the command line (--pref) stays for the run: tests and tools pin it.
    auto kept = [](const char* key) {
        const auto& pinned = keptKeys;
        if (std::find(pinned.begin(), pinned.end(), key) == pinned.end()) return false;
        engine::log::info("remote config: '", key, "' keeps the value given on the command line");
        return true;
    };
    // Each write is read back: the mark below says that the store holds a copy, so it is written
    // only when every value went in.
    int written = 0;
    // Once a read-back differs this stays false, whatever the later writes do.
    bool copied = true;
    auto check = [&](bool took) {
        ++written;
        copied = copied && took;
    };
    if (!kept(DataKeyname::free_respawns)) {
        Data::Free_respawns(truncatedToInt(free_respawns));
        // The read-back is compared with the converted value, not the field: a field of 2.5 is
        // stored as 2 and would never equal 2.5.
        check(Data::Free_respawns() == truncatedToInt(free_respawns));
    }
    if (!kept(DataKeyname::time_auto_run_game)) {
        Data::Time_auto_run_game(truncatedToInt(time_auto_run_game));
        check(Data::Time_auto_run_game() == truncatedToInt(time_auto_run_game));
    }
    if (!kept(DataKeyname::time_bonus_flip)) {
        Data::Time_bonus_flip(narrowedToFloat(time_bonus_flip));
        // Compared after narrowing for the same reason: 0.1 as a double differs from 0.1 as a
        // float.
        check(Data::Time_bonus_flip() == narrowedToFloat(time_bonus_flip));
    }
    // A text field that has received nothing in this run would only wipe the stored table.
    using Setter = void (*)(std::string_view);
    using Getter = std::string (*)();
    // Setter and getter share one name in Data, so small lambdas pick the overload and give plain
    // function pointers. This table and the next two are indexed by TextField.
    static constexpr Setter kTextSetters[kTextFields] = {
        [](std::string_view t) { Data::Map_load_oder(t); },
        [](std::string_view t) { Data::Config_map(t); },
        [](std::string_view t) { Data::Coin_levelcomplete(t); },
        [](std::string_view t) { Data::Config_level_unlock_skin(t); },
        [](std::string_view t) { Data::Config_spin(t); },
    };
    static constexpr Getter kTextGetters[kTextFields] = {
        [] { return Data::Map_load_oder(); },
        [] { return Data::Config_map(); },
        [] { return Data::Coin_levelcomplete(); },
        [] { return Data::Config_level_unlock_skin(); },
        [] { return Data::Config_spin(); },
    };
    static constexpr const char* kTextKeys[kTextFields] = {DataKeyname::map_load_oder, DataKeyname::config_map,
                                                           DataKeyname::coin_levelcomplete,
                                                           DataKeyname::config_level_unlock_skin, DataKeyname::config_spin};
    for (int i = 0; i < kTextFields; ++i)
        if (received_[i] && !kept(kTextKeys[i])) {
            kTextSetters[i](textField(i));
            check(kTextGetters[i]() == textField(i));
        }
    if (!kept(DataKeyname::live_game_strem)) {
        Data::Live_game_strem(live_game_strem);
        check(Data::Live_game_strem() == live_game_strem);
    }
    // With every number and the switch pinned and no text received, nothing is written; then the
    // mark is left alone and no error is logged.
    if (written > 0 && copied)
        Data::setRawInt(kCopiedMark, 1);
    else if (written > 0)
        engine::log::error("RemoteConfig: the save store did not take the whole copy; '", kCopiedMark,
                           "' stays unset, so the gameplay scene copies again");
    // A running recorder is told after the writes, whether or not all of them were taken.
    if (ReplayRecorder* recorder = ReplayRecorder::instance.get()) recorder->outsideChanged();
}

void RemoteConfig::saveDataConfigIfMissing() {
    if (storeHasCopy()) return;
    // This may run before the fetch has ended. The store then gets the current fields, for example
    // 3 free respawns, and the mark. A later ShowData still overwrites them, because
    // SaveDataConfig itself does not look at the mark.
    if (RemoteConfig* remote = instance.get()) remote->SaveDataConfig();
}

MOTOFLIP_COMPONENT(RemoteConfig, FIELD(time_auto_run_game), FIELD(free_respawns), FIELD(live_game_strem),
                   FIELD(map_load_oder), FIELD(config_map), FIELD(coin_levelcomplete), FIELD(config_level_unlock_skin),
                   FIELD(config_spin), OPERATION(SaveDataConfig), OPERATION(ShowData), OPERATION(FetchDataAsync));

}  // namespace game
