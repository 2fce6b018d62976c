#pragma once
// From a level number to the name of the level it plays, through the stored level order
// ("A01_A02_A03": level 1 plays A01). A level name becomes a resource path ("Level/A01"), so
// only a name of exactly three ASCII letters or digits is ever used as one.
#include <string>
#include <string_view>
#include <vector>

namespace game {

inline constexpr std::string_view kFallbackLevel = "A00";
inline constexpr std::string_view kLevelFolder = "Level/";

// Exactly three characters, each an ASCII letter or digit.
bool isLevelName(std::string_view name);

// Every piece between "_" separators, empty pieces included ("_" gives two empty names).
std::vector<std::string> splitLevelOrder(std::string_view order);

// The n-th name of the order (n from 1), unchecked. An order without "_", or an n outside the
// order, gives the fallback level. `pieces` receives the split order (empty without "_").
std::string levelNameFor(std::string_view order, int n, std::vector<std::string>* pieces = nullptr);

// The first three characters of a level object's root name ("A07 desert" names level A07).
std::string levelNameOfRoot(std::string_view rootName);

}  // namespace game
