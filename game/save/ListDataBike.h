#pragma once
// The skin ownership list, kept as JSON text under "listSkinUnlock". Entry i is skin i.
// It is never cached: every use loads a fresh copy, changes it and saves it back whole.
#include <string>
#include <vector>

#include "engine/storage/JsonRecord.h"
#include "game/save/SkinIndex.h"

namespace game {

struct DataBike {
    std::string name;
    bool Unlock = false;
    bool TrySkin = false;

    DataBike() = default;
    DataBike(std::string name, bool unlock, bool trySkin);
    bool operator==(const DataBike&) const = default;
};
MOTOFLIP_RECORD(DataBike, name, Unlock, TrySkin)

struct ListDataBike {
    std::vector<DataBike> bike;

    // The list of a fresh install: skin 0 and the six premium skins owned, nothing on trial.
    ListDataBike();
    bool operator==(const ListDataBike&) const = default;

    // The stored list. No stored text gives the default list; text that is not a JSON object
    // also gives the default list, with an error in the log. A stored list of another length
    // is fitted to 18 (missing skins take their defaults, extras are dropped), also logged.
    static ListDataBike load();
    // Writes the whole list; false (logged) when the store did not take it.
    static bool save(const ListDataBike& list);
};
MOTOFLIP_RECORD(ListDataBike, bike)

}  // namespace game
