#pragma once
// The local date and time as the spin's countdown keeps it between launches: written as text
// "yyyy-MM-dd HH:mm:ss" and read back. Tests set the clock.
#include <ctime>
#include <functional>
#include <optional>
#include <string>

namespace game::localclock {

std::time_t now();
// Empty: the system clock.
void setNowForTests(std::function<std::time_t()> now);

std::string format(std::time_t when);
// nullopt for text that is not of that form (or not a real date).
std::optional<std::time_t> parse(const std::string& text);

}  // namespace game::localclock
