/*
 * Reads settings from environment variables. Unset or empty gives the fallback silently; number()
 * and flag() also log a value they cannot use, while text() accepts whatever is there.
 */
#include "engine/services/ServiceSetting.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/services/RemoteConfigClient.h"

namespace engine::setting {

std::string text(const char* variable, const std::string& fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : fallback;
}

double number(const char* variable, double fallback, double min, double max) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return fallback;
    const RemoteValue v{value, ValueSource::Remote};  // the same strict decimal reading
    // Both ends count: from 0.1 to 120, "120" is accepted and "0" is logged and replaced. The
    // fallback itself is not checked against the range.
    if (auto n = v.asDouble(); n && *n >= min && *n <= max) return *n;
    log::error(variable, ": expected a number from ", min, " to ", max, ", got \"", value, "\"; using ", fallback);
    return fallback;
}

bool flag(const char* variable, bool fallback) {
    const char* value = std::getenv(variable);
    if (!value || !*value) return fallback;
    const RemoteValue v{value, ValueSource::Remote};
    if (auto b = v.asBool()) return *b;
    log::error(variable, ": expected 1/0, true/false, yes/no or on/off, got \"", value, "\"; using ",
               fallback ? "on" : "off");
    return fallback;
}

}  // namespace engine::setting
