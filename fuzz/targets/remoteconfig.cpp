// The remote configuration from the service's document to what the game does with it: the
// document parsed, its values converted and copied into the save store, then every table read
// back by the game's own readers and used as a finish uses it (stars, coins paid twice, the next
// level, the skin offers). No value, however large or strange, may wrap the coin balance or
// overflow anything on the way.
#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/World.h"
#include "engine/services/RemoteConfigClient.h"
#include "game/config/RemoteConfig.h"
#include "game/save/Data.h"
#include "game/save/DataKeyname.h"
#include "game/save/ListDataBike.h"
#include "game/session/FinishRules.h"
#include "game/session/LevelOrder.h"
#include "game/session/LevelRecords.h"
#include "game/session/ListLevelUnlock.h"

MOTOFLIP_FUZZ_JSON_MUTATOR

namespace {

// Serves the document at once, as a fetch that succeeded.
class DocumentClient : public engine::RemoteConfigClient {
public:
    explicit DocumentClient(std::map<std::string, std::string> values) : values_(std::move(values)) {}
    void checkDependencies(std::function<void(engine::DependencyStatus)> done) override {
        done(engine::DependencyStatus::Available);
    }
    void setDefaults(std::map<std::string, std::string> defaults) override { defaults_ = std::move(defaults); }
    void fetch(double, std::function<void(engine::FetchOutcome)> done) override { done(engine::FetchOutcome::Completed); }
    engine::RemoteConfigInfo info() const override { return {engine::LastFetchStatus::Success, {}, 0, 1}; }
    void activate(std::function<void(bool)> done) override { done(true); }
    engine::RemoteValue getValue(std::string_view key) const override {
        if (auto it = values_.find(std::string(key)); it != values_.end()) return {it->second, engine::ValueSource::Remote};
        if (auto it = defaults_.find(std::string(key)); it != defaults_.end()) return {it->second, engine::ValueSource::Default};
        return {};
    }

private:
    std::map<std::string, std::string> values_, defaults_;
};

// A finish as the finish panel pays it, with the table's amounts.
void payFinish(int stars, const game::DataCoinLC& coins) {
    using namespace game;
    const int bonus = coinsForStars(stars, coins.star_0, coins.star_1, coins.star_2, coins.star_3);
    Data::countCoin(Data::countCoin() + bonus);
    Data::countCoin(Data::countCoin() + bonus);  // doubled for a video
    Data::countCoin(Data::countCoin() + coins.coin_earn_to_video);
    Data::countCompleteLevel(Data::countCompleteLevel() + 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace game;
    const engine::RemoteConfigDocument doc = engine::parseRemoteConfigDocument(std::string(fuzz::asText(data, size)), "fuzz");
    for (const auto& [key, text] : doc.values) {
        const engine::RemoteValue value{text, engine::ValueSource::Remote};
        (void)value.asInt64();
        (void)value.asDouble();
        (void)value.asBool();
    }

    fuzz::store(true);
    Data::countCoin(Data::kMaxCount - 10);  // a balance near its end
    Data::countCompleteLevel(Data::kMaxCount);
    {
        engine::World world;
        RemoteConfig::clientFactory = [&doc](engine::World&) { return std::make_unique<DocumentClient>(doc.values); };
        world.createObject("RemoteConfig")->addComponent<RemoteConfig>();
        world.frame(1.0f / 60.0f);
        RemoteConfig::clientFactory = {};
    }

    const std::string order = Data::Map_load_oder();
    std::vector<std::string> names;
    levelNameFor(order, 1, &names);
    const int levels = static_cast<int>(std::min<size_t>(names.size(), 64));
    for (int n = 0; n <= levels + 1; ++n) (void)isLevelName(levelNameFor(order, n));

    const auto limits = readStoredRecord<listDataMap>(Data::Config_map(), DataKeyname::config_map);
    const auto coins = readStoredRecord<DataCoinLC>(Data::Coin_levelcomplete(), DataKeyname::coin_levelcomplete);
    const auto unlock = readStoredRecord<ListLevelUnlock>(Data::Config_level_unlock_skin(),
                                                          DataKeyname::config_level_unlock_skin);
    const DataCoinLC table = coins.value_or(DataCoinLC{});
    const listDataMap maps = limits.value_or(listDataMap{});
    for (const dataMap& m : maps.map) {
        const float clock = runTimeAfterFlips(std::trunc(m.timeStart3), Data::Time_bonus_flip());
        payFinish(starsFor(clock, m.timeStart1, m.timeStart2, m.timeStart3), table);
        if (findLevelLimits(maps, m.name) == nullptr) std::abort();
    }
    payFinish(3, table);
    if (Data::countCoin() < 0 || Data::countCoin() > Data::kMaxCount) std::abort();

    const ListLevelUnlock offers = unlock.value_or(ListLevelUnlock{});
    const ListDataBike skins = ListDataBike::load();
    const int reached = levelUnlockAfterFinish(Data::levelUnlock(), Data::levelUnlock(), levels);
    (void)newSkinOffers(offers, reached, skins);
    (void)trialOffersAt(offers, reached);
    Data::levelUnlock(reached);
    if (Data::levelUnlock() < 1) std::abort();
    return 0;
}
