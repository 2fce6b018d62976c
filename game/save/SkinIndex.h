#pragma once
// A skin is named everywhere by its index in the skin list, 0 to 17; the store keeps the
// chosen and the tried skin as that index in decimal text, "_" meaning no skin on trial.
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace game {

inline constexpr int kSkinCount = 18;
inline constexpr std::string_view kNoSkinOnTrial = "_";

constexpr bool isSkinIndex(int index) { return index >= 0 && index < kSkinCount; }

inline std::string skinIndexText(int index) { return std::to_string(index); }

// The whole text must be a decimal number naming a skin ("3"); anything else ("_", "", "3a",
// " 3", "18", "-1") is nullopt.
inline std::optional<int> skinIndexFromText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    int index = -1;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, index);
    if (ec != std::errc() || ptr != end || !isSkinIndex(index)) return std::nullopt;
    return index;
}

}  // namespace game
