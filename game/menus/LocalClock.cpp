/*
 * Converts between a time and its local-time text, to the whole second, and supplies the current
 * time from the system or from a replacement function.
 */
#include "game/menus/LocalClock.h"

#include <cstdio>

namespace game::localclock {
namespace {
// A function-local static is built on first use, so it is ready even for a call made during static
// initialization.
std::function<std::time_t()>& override() {
    static std::function<std::time_t()> f;
    return f;
}
}  // namespace

std::time_t now() { return override() ? override()() : std::time(nullptr); }

void setNowForTests(std::function<std::time_t()> f) { override() = std::move(f); }

std::string format(std::time_t when) {
    std::tm local{};
    if (!localtime_r(&when, &local)) return {};
    char text[32];
    const size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(text, n);
}

std::optional<std::time_t> parse(const std::string& text) {
    std::tm local{};
    int consumed = 0;
    // %n is not counted among the six conversions; it stores how many characters were read, and
    // comparing that with the length rejects trailing text.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%n", &local.tm_year, &local.tm_mon, &local.tm_mday,
                    &local.tm_hour, &local.tm_min, &local.tm_sec, &consumed) != 6 ||
        consumed != static_cast<int>(text.size()))
        return std::nullopt;
    if (local.tm_mon < 1 || local.tm_mon > 12 || local.tm_mday < 1 || local.tm_mday > 31 || local.tm_hour > 23 ||
        local.tm_min > 59 || local.tm_sec > 60)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 2024-03 becomes 124 and 2.
    local.tm_year -= 1900;
    local.tm_mon -= 1;
    // A negative value makes mktime work out daylight saving for that date; the initial 0 would
    // declare standard time and could shift summer times by an hour.
    local.tm_isdst = -1;
    const std::time_t when = std::mktime(&local);
    if (when == static_cast<std::time_t>(-1)) return std::nullopt;
    return when;
}

}  // namespace game::localclock
