#pragma once
// The two JSON records of the lucky wheel: its configuration under "config_spin" (weights and
// coin amounts of the six rewards) and its three skin slots under "listBikeSpin".
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "game/config/RemoteLimits.h"

namespace game {

struct ConfigSpin {
    float percentRewards = 10;  // weight of an outcome
    int coinRewards = 200;
};
MOTOFLIP_RECORD(ConfigSpin, percentRewards, coinRewards)
MOTOFLIP_RECORD_RANGES(ConfigSpin, {"percentRewards", 0, remote_limits::kMaxSpinWeight},
                       {"coinRewards", 0, remote_limits::kMaxCoins})

// Reward r weighs entry r - 1; rewards 1, 3 and 5 pay the coins of entries 1, 3 and 5.
struct listDataSpin {
    std::vector<ConfigSpin> Spin{ConfigSpin{}, ConfigSpin{}};
};
MOTOFLIP_RECORD(listDataSpin, Spin)

struct DataBikeSpin1 {
    int index = 0;      // a skin index
    bool used = false;  // never read
    DataBikeSpin1() = default;
    DataBikeSpin1(int index_, bool used_) : index(index_), used(used_) {}
};
MOTOFLIP_RECORD(DataBikeSpin1, index, used)

struct ListDataBikeSpin {
    static constexpr int kSlots = 3;
    std::vector<DataBikeSpin1> bike{DataBikeSpin1(2, false), DataBikeSpin1(4, false), DataBikeSpin1(6, false)};

    // The stored slots; the default slots when nothing is stored. A list that is not JSON, or
    // holds another number of slots or a skin index out of range, is mended (logged).
    static ListDataBikeSpin load();
    static void save(const ListDataBikeSpin& list);
};
MOTOFLIP_RECORD(ListDataBikeSpin, bike)

}  // namespace game
