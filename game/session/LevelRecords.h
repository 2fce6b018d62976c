#pragma once
// The JSON records of a level start, kept as text in the save store (copied from the remote
// configuration): the per-level star time limits under "config_map" and the coins per star
// under "coin_levelcomplete". A member missing from the text keeps the default shown here.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "game/config/RemoteLimits.h"

namespace game {

// One level's limits. The level-selection screen finds an entry by position (entry i is level
// i + 1); the level finds it by name.
struct dataMap {
    std::string name = "A00";
    float timeStart1 = 30;  // seconds: under it, 1 star
    float timeStart2 = 20;  // 2 stars
    float timeStart3 = 10;  // 3 stars
    int typeMap = 1;        // look of the level's button, from 1
};
MOTOFLIP_RECORD(dataMap, name, timeStart1, timeStart2, timeStart3, typeMap)
MOTOFLIP_RECORD_RANGES(dataMap, {"timeStart1", 0, remote_limits::kMaxLimitSeconds},
                       {"timeStart2", 0, remote_limits::kMaxLimitSeconds},
                       {"timeStart3", 0, remote_limits::kMaxLimitSeconds})

struct listDataMap {
    std::vector<dataMap> map{dataMap{}, dataMap{}};
};
MOTOFLIP_RECORD(listDataMap, map)

struct DataCoinLC {
    int coin_earn_to_video = 1000;
    int star_0 = 500;
    int star_1 = 700;
    int star_2 = 1000;
    int star_3 = 1500;
};
MOTOFLIP_RECORD(DataCoinLC, coin_earn_to_video, star_0, star_1, star_2, star_3)
MOTOFLIP_RECORD_RANGES(DataCoinLC, {"coin_earn_to_video", 0, remote_limits::kMaxCoins},
                       {"star_0", 0, remote_limits::kMaxCoins}, {"star_1", 0, remote_limits::kMaxCoins},
                       {"star_2", 0, remote_limits::kMaxCoins}, {"star_3", 0, remote_limits::kMaxCoins})

// The first entry whose name equals `name` exactly (case-sensitive); nullptr when none does.
const dataMap* findLevelLimits(const listDataMap& limits, std::string_view name);

// The stored text read as the record. The store's placeholder "_" (no copy of the remote
// values yet) and empty text answer nullopt quietly; other text that does not parse is logged
// under `key`.
template <class R>
std::optional<R> readStoredRecord(std::string_view text, std::string_view key);

bool isStorePlaceholder(std::string_view text);

template <class R>
std::optional<R> readStoredRecord(std::string_view text, std::string_view key) {
    std::optional<R> record = engine::fromJson<R>(text);
    if (!record && !isStorePlaceholder(text))
        engine::log::error("save store key '", key, "': expected a JSON object of ",
                       engine::record_detail::nameOf<R>(), ", found '", engine::json_text::excerpt(text), "'; using the defaults");
    return record;
}

}  // namespace game
