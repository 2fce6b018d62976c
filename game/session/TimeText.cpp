/*
 * Splits a run time in seconds into clock parts, prints them as text and orders two runs by those
 * parts, so times that read the same on screen tie.
 */
#include "game/session/TimeText.h"

#include <cmath>
#include <cstdlib>

namespace game {
namespace {

// At least two digits; a negative number keeps its sign in front.
void appendTwoDigits(std::string& out, int value) {
    if (value < 0) out += '-';
    const int magnitude = std::abs(value);
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
}

}  // namespace

TimeParts splitTime(float t) {
    if (!std::isfinite(t)) return {};
    const float whole = std::trunc(t);
    TimeParts parts;
    // Truncation goes toward zero, so a negative time gives parts that are negative or zero. For
    // example, 75.5 has a whole part of 75 and splits into 1 minute, 15 seconds and 50 hundredths,
    // shown as 01:15:50.
    parts.hundredths = static_cast<int>(std::trunc((t - whole) * 100.0f));
    parts.seconds = static_cast<int>(std::trunc(std::fmod(t, 60.0f)));
    parts.minutes = static_cast<int>(std::trunc(std::fmod(t / 60.0f, 60.0f)));
    return parts;
}

std::string timeText(const TimeParts& parts) {
    std::string out;
    out.reserve(8);
    appendTwoDigits(out, parts.minutes);
    out += ':';
    appendTwoDigits(out, parts.seconds);
    out += ':';
    appendTwoDigits(out, parts.hundredths);
    return out;
}

bool isEarlier(const TimeParts& run, const TimeParts& best) {
    if (run.minutes != best.minutes) return run.minutes < best.minutes;
    if (run.seconds != best.seconds) return run.seconds < best.seconds;
    return run.hundredths < best.hundredths;
}

}  // namespace game
