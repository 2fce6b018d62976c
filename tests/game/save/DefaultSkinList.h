/*
 * Keeps one fixed JSON text that the skin tests hold the serializer against, so a change in member
 * order, spacing or default flags shows up as a failed comparison.
 */
#pragma once
// The stored text of a fresh install's skin list, written out in full.
namespace game::test {

// The adjacent literals join into one string without spaces or line breaks. Position is the skin's
// index: 0 to 5 are RescueSkin, 6 to 11 CoinSkin, 12 to 17 PremiumSkin. Only 0 and 12 to 17 start
// unlocked, so the operation tests use 7 as a locked skin and 12 as an owned one.
inline constexpr const char* kDefaultSkinListText =
    "{\"bike\":["
    "{\"name\":\"RescueSkin1\",\"Unlock\":true,\"TrySkin\":false},"
    "{\"name\":\"RescueSkin2\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"RescueSkin3\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"RescueSkin4\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"RescueSkin5\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"RescueSkin6\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"CoinSkin1\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"CoinSkin2\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"CoinSkin3\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"CoinSkin4\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"CoinSkin5\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"CoinSkin6\",\"Unlock\":false,\"TrySkin\":false},"
    "{\"name\":\"PremiumSkin1\",\"Unlock\":true,\"TrySkin\":false},"
    "{\"name\":\"PremiumSkin2\",\"Unlock\":true,\"TrySkin\":false},"
    "{\"name\":\"PremiumSkin3\",\"Unlock\":true,\"TrySkin\":false},"
    "{\"name\":\"PremiumSkin4\",\"Unlock\":true,\"TrySkin\":false},"
    "{\"name\":\"PremiumSkin5\",\"Unlock\":true,\"TrySkin\":false},"
    "{\"name\":\"PremiumSkin6\",\"Unlock\":true,\"TrySkin\":false}"
    "]}";

}  // namespace game::test
