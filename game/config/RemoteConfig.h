#pragma once
// The game's tuning values from the remote-configuration service, fetched once per app run and
// copied into the save store, where the rest of the game reads them. One per launch, placed in
// the start scene; a second copy (the start scene loaded again) removes itself.
//
// Content: an object of the start scene with {"type": "RemoteConfig"}.
//
// Launch (first frame): dependency check -> fetch -> activate -> ShowData (read the keys in
// order, stopping at the first that is missing or does not convert) -> SaveDataConfig. All
// client completions arrive on the main thread.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Registry.h"
#include "engine/services/RemoteConfigClient.h"

namespace engine {
class World;
}

namespace game {

class RemoteConfig : public engine::Component {
public:
    static engine::Ref<RemoteConfig> instance;

    // Makes the client at launch; empty means the embedded backend with the environment's
    // settings. Tests put their own here.
    using ClientFactory = std::function<std::unique_ptr<engine::RemoteConfigClient>(engine::World&)>;
    static ClientFactory clientFactory;
    // Store keys whose values this run keeps (given on the command line): the copy skips them.
    static std::vector<std::string> keptKeys;

    // The store key that only SaveDataConfig writes (1): the store holds a copy.
    static constexpr const char* kCopiedMark = "remoteConfigCopied";
    static bool storeHasCopy();
    // A store that never received the remote values gets them now from the running instance; one
    // that holds a copy is left alone, so built-ins never replace fetched values.
    static void saveDataConfigIfMissing();

    // One field per remote key, with its built-in value.
    static constexpr float kBuiltInAutoRun = 3, kBuiltInFreeRespawns = 3;
    static constexpr double kBuiltInFlipBonus = 0;
    float time_auto_run_game = kBuiltInAutoRun;
    float free_respawns = kBuiltInFreeRespawns;
    double time_bonus_flip = kBuiltInFlipBonus;
    bool live_game_strem = false;
    std::string map_load_oder;
    std::string config_map;
    std::string coin_levelcomplete;
    std::string config_level_unlock_skin;
    std::string config_spin;

    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;

    void awake() override;
    void start() override;

    void SaveDataConfig();
    void FetchDataAsync();
    void FetchComplete(engine::FetchOutcome outcome);
    void ShowData();

    // This run's fetch has ended one way or another (values copied, failure, no dependencies).
    bool fetchSettled() const { return fetchSettled_; }
    engine::RemoteConfigClient* client() const { return client_.get(); }

private:
    // The text fields in read order, and whether each has received text in this run.
    enum TextField { kMapLoadOder, kConfigMap, kCoinLevelcomplete, kConfigLevelUnlockSkin, kConfigSpin, kTextFields };
    void onDependencies(engine::DependencyStatus status);
    std::string& textField(int which);
    bool readText(int which, const engine::RemoteValue& value);

    std::unique_ptr<engine::RemoteConfigClient> client_;
    std::array<bool, kTextFields> received_{};
    bool fetchSettled_ = false;
};

}  // namespace game
