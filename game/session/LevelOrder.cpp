/*
 * Turns a level number into a level name by cutting the stored order at each "_" and picking one
 * piece. levelNameFor returns that piece as it stands, so a caller must put it through isLevelName
 * before building a resource path from it.
 */
#include "game/session/LevelOrder.h"

namespace game {
namespace {
bool isAsciiLetterOrDigit(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}
}  // namespace

bool isLevelName(std::string_view name) {
    if (name.size() != 3) return false;
    for (char c : name)
        if (!isAsciiLetterOrDigit(c)) return false;
    return true;
}

std::vector<std::string> splitLevelOrder(std::string_view order) {
    std::vector<std::string> pieces;
    size_t begin = 0;
    for (;;) {
        const size_t end = order.find('_', begin);
        if (end == std::string_view::npos) {
            // After a trailing "_" begin equals the size here; substr allows that and gives the
            // last, empty piece.
            pieces.emplace_back(order.substr(begin));
            return pieces;
        }
        pieces.emplace_back(order.substr(begin, end - begin));
        begin = end + 1;
    }
}

std::string levelNameFor(std::string_view order, int n, std::vector<std::string>* pieces) {
    if (pieces) pieces->clear();
    if (order.find('_') == std::string_view::npos) return std::string(kFallbackLevel);
    std::vector<std::string> names = splitLevelOrder(order);
    std::string name(kFallbackLevel);
    // "A01_A02" with n 2 takes index 1; n 0 or 3 keeps the fallback.
    if (n >= 1 && static_cast<size_t>(n) <= names.size()) name = names[static_cast<size_t>(n) - 1];
    if (pieces) *pieces = std::move(names);
    return name;
}

std::string levelNameOfRoot(std::string_view rootName) { return std::string(rootName.substr(0, 3)); }

}  // namespace game
