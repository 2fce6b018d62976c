#pragma once
// The services' settings come from environment variables; a value that does not fit is named
// in the log and the default stays.
#include <string>

namespace engine::setting {

// The variable's text; `fallback` when it is unset or empty.
std::string text(const char* variable, const std::string& fallback = {});
// A decimal number from min to max.
double number(const char* variable, double fallback, double min, double max);
// 1/0, true/false, yes/no, on/off.
bool flag(const char* variable, bool fallback);

}  // namespace engine::setting
