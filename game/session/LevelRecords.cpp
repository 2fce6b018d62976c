/*
 * Looks up star limits by a linear search and recognises stored text that holds no record yet.
 */
#include "game/session/LevelRecords.h"

namespace game {

// The result points into limits, which must outlive it.
const dataMap* findLevelLimits(const listDataMap& limits, std::string_view name) {
    for (const dataMap& entry : limits.map)
        if (entry.name == name) return &entry;
    return nullptr;
}

bool isStorePlaceholder(std::string_view text) { return text.empty() || text == "_"; }

}  // namespace game
