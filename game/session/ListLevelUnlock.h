#pragma once
// At which levels the skins are offered: the JSON text under "config_level_unlock_skin".
// Entry i of DataUnlock (0 to 5) is the level at which rescue skin i is offered at a finish and
// may be got in the shop (entry 0 is the starting skin, owned from the start); each DataTry
// entry is a level at which a skin trial is offered. Levels are compared with the highest
// playable level after the finish has raised it.
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "game/config/RemoteLimits.h"

namespace game {

struct ListDataBike;

struct DataLevelUnlock {
    int levelUnlock = 1;
};
MOTOFLIP_RECORD(DataLevelUnlock, levelUnlock)
MOTOFLIP_RECORD_RANGES(DataLevelUnlock, {"levelUnlock", 0, remote_limits::kMaxLevel})

struct DataLevelTrySkin {
    int levelTrySkin = 1;
};
MOTOFLIP_RECORD(DataLevelTrySkin, levelTrySkin)
MOTOFLIP_RECORD_RANGES(DataLevelTrySkin, {"levelTrySkin", 0, remote_limits::kMaxLevel})

struct ListLevelUnlock {
    std::vector<DataLevelUnlock> DataUnlock{DataLevelUnlock{}, DataLevelUnlock{}};
    std::vector<DataLevelTrySkin> DataTry{DataLevelTrySkin{}, DataLevelTrySkin{}};
    int coinRandomUnlock = 1500;  // price of a random coin skin in the shop
};
MOTOFLIP_RECORD(ListLevelUnlock, DataUnlock, DataTry, coinRandomUnlock)
MOTOFLIP_RECORD_RANGES(ListLevelUnlock, {"coinRandomUnlock", 0, remote_limits::kMaxCoins})

// The offers of a finish, with `level` the highest playable level after it.
// Rescue skins 1 to 5 offered at this level and not yet owned, in order.
std::vector<int> newSkinOffers(const ListLevelUnlock& config, int level, const ListDataBike& skins);
// Some rescue skin (entries 1 to the last) is offered at this level, owned or not: then the
// finish offers no trial.
bool namesRescueSkinLevel(const ListLevelUnlock& config, int level);
// How many trial offers name this level (each one offers a trial when two or more skins are
// still locked).
int trialOffersAt(const ListLevelUnlock& config, int level);
// The skins not yet owned, in list order.
std::vector<int> lockedSkins(const ListDataBike& skins);

}  // namespace game
