#pragma once
// Sane ranges of the remotely configured numbers. The service's values are outside input: a
// value outside its range is refused for the built-in value (with an error in the log), so
// that one bad table can never wrap the coin balance or hand out an absurd allowance.
namespace game::remote_limits {

// One payment or price in coins: a finish, a video, a random skin, a wheel segment.
inline constexpr int kMaxCoins = 1'000'000;
// Seconds of a star time limit.
inline constexpr double kMaxLimitSeconds = 24 * 3600;
// The weight of one segment of the lucky wheel.
inline constexpr double kMaxSpinWeight = 1'000'000;
// A level number named by a table.
inline constexpr int kMaxLevel = 9999;

inline constexpr double kMaxFreeRespawns = 100;
inline constexpr double kMaxFlipBonusSeconds = 10;
inline constexpr double kMaxAutoRunSeconds = 3600;

}  // namespace game::remote_limits
