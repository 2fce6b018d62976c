#pragma once
// Run times on screen: minutes, seconds and hundredths, each truncated, as "MM:SS:HH".
// Minutes wrap at 60 (an hour shows as 00:00:00 again). The arithmetic is single precision on
// purpose: the best times in the save store are 32-bit floats, and a stored time must split
// into the same parts as the run that produced it.
#include <string>

namespace game {

struct TimeParts {
    int minutes = 0;
    int seconds = 0;
    int hundredths = 0;
    bool operator==(const TimeParts&) const = default;
};

// A time that is not a finite number splits as zero.
TimeParts splitTime(float seconds);
std::string timeText(const TimeParts& parts);
inline std::string timeText(float seconds) { return timeText(splitTime(seconds)); }

// Strictly earlier: minutes, then seconds, then hundredths. Equal parts are not earlier.
bool isEarlier(const TimeParts& run, const TimeParts& best);

}  // namespace game
