/*
 * Answers which skins a finish may offer by comparing a level with the unlock and trial lists and
 * with the skins' Unlock flags. The functions keep no state and change none of their arguments,
 * and a position in DataUnlock or in bike serves directly as the skin number.
 */
#include "game/session/ListLevelUnlock.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/save/ListDataBike.h"

namespace game {
namespace {
constexpr size_t kFirstOfferedSkin = 1;
constexpr size_t kRescueSkins = 6;
}  // namespace

std::vector<int> newSkinOffers(const ListLevelUnlock& config, int level, const ListDataBike& skins) {
    std::vector<int> offers;
    if (config.DataUnlock.size() < kRescueSkins) {
        // The start is clamped to the size, so an empty list gives an empty range instead of an
        // iterator past the end.
        const bool anyAtLevel = std::any_of(config.DataUnlock.begin() + std::min(kFirstOfferedSkin, config.DataUnlock.size()),
                                            config.DataUnlock.end(),
                                            [level](const DataLevelUnlock& d) { return d.levelUnlock == level; });
        if (anyAtLevel)
            engine::log::error("config_level_unlock_skin: DataUnlock holds ", config.DataUnlock.size(),
                           " entries, expected 6 (one per rescue skin); offering the skins it names");
    }
    // Six entries or more give k 1 to 5, three entries give 1 and 2; anything after the sixth is
    // ignored.
    const size_t last = std::min(config.DataUnlock.size(), kRescueSkins);
    for (size_t k = kFirstOfferedSkin; k < last; ++k) {
        if (config.DataUnlock[k].levelUnlock != level) continue;
        if (k < skins.bike.size() && !skins.bike[k].Unlock) offers.push_back(static_cast<int>(k));
    }
    return offers;
}

bool namesRescueSkinLevel(const ListLevelUnlock& config, int level) {
    // The size is tested first because begin() + 1 would be past the end of an empty list.
    return config.DataUnlock.size() > kFirstOfferedSkin &&
           std::any_of(config.DataUnlock.begin() + kFirstOfferedSkin, config.DataUnlock.end(),
                       [level](const DataLevelUnlock& d) { return d.levelUnlock == level; });
}

int trialOffersAt(const ListLevelUnlock& config, int level) {
    return static_cast<int>(std::count_if(config.DataTry.begin(), config.DataTry.end(),
                                          [level](const DataLevelTrySkin& d) { return d.levelTrySkin == level; }));
}

std::vector<int> lockedSkins(const ListDataBike& skins) {
    std::vector<int> locked;
    for (size_t i = 0; i < skins.bike.size(); ++i)
        if (!skins.bike[i].Unlock) locked.push_back(static_cast<int>(i));
    return locked;
}

}  // namespace game
