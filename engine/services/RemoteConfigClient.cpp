// Value conversions, settings and the document reader of the remote-configuration client.
#include "engine/services/RemoteConfigClient.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/InputFile.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"
#include "engine/services/ServiceSetting.h"

namespace engine {
namespace {

constexpr uintmax_t kMaxDocumentBytes = 1u << 20;  // a tuning document is a few kilobytes

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// UTF-8 bytes can be in a plain char.
std::string lowered(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// The words are compared whole with lowered text, so they must be lower case here: "Yes" matches,
// "yes " with a trailing space does not.
struct BoolWord { const char* word; bool value; };
constexpr BoolWord kBoolWords[] = {{"true", true},  {"1", true},  {"yes", true}, {"on", true},
                                   {"false", false}, {"0", false}, {"no", false}, {"off", false}};

}  // namespace

const char* toString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumeration.
    return "Unknown";
}

std::optional<int64_t> RemoteValue::asInt64() const {
    if (source == ValueSource::Missing || text.empty()) return std::nullopt;
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be used up: "42" gives 42, but "42.0" stops at the dot and gives
    // nothing, as does a number too large for int64_t.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<double> RemoteValue::asDouble() const {
    if (source == ValueSource::Missing || text.empty()) return std::nullopt;
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars also reads "inf" and "nan", hence the check for a finite value. An exponent is
    // accepted: "1e3" gives 1000.
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> RemoteValue::asBool() const {
    if (source == ValueSource::Missing) return std::nullopt;
    const std::string word = lowered(text);
    for (const BoolWord& w : kBoolWords)
        if (word == w.word) return w.value;
    return std::nullopt;
}

std::optional<std::string> RemoteValue::asString() const {
    // Empty text is a valid string, unlike in the number conversions; only a missing value gives
    // nothing.
    if (source == ValueSource::Missing) return std::nullopt;
    return text;
}

RemoteConfigSettings RemoteConfigSettings::fromEnvironment() {
    RemoteConfigSettings settings;
    if (const char* source = std::getenv("MOTOFLIP_REMOTE_CONFIG")) settings.source = source;
    if (const char* latency = std::getenv("MOTOFLIP_REMOTE_CONFIG_LATENCY")) {
        // The source must be anything but Missing, or asDouble() would answer nothing. An empty
        // variable ends in the error below, since asDouble() refuses empty text.
        RemoteValue v{latency, ValueSource::Remote};
        if (auto seconds = v.asDouble(); seconds && *seconds >= 0 && *seconds <= 60)
            settings.latencySeconds = *seconds;
        else
            log::error("MOTOFLIP_REMOTE_CONFIG_LATENCY: expected seconds from 0 to 60, got \"", latency,
                       "\"; using ", settings.latencySeconds);
    }
    settings.timeoutSeconds = setting::number("MOTOFLIP_REMOTE_CONFIG_TIMEOUT", settings.timeoutSeconds, 0.1, 120);
    return settings;
}

// A failure of the document as a whole sets `error` and leaves `ok` false; a single unusable key
// only adds a warning and the other keys are kept.
RemoteConfigDocument parseRemoteConfigDocument(const std::string& text, const std::string& source) {
    RemoteConfigDocument doc;
    // Checked here as well as in the file reader, because a text can be passed in without coming
    // from a file.
    if (text.size() > kMaxDocumentBytes) {
        doc.error = concat("remote config ", source, ": expected at most ", kMaxDocumentBytes, " bytes");
        return doc;
    }
    std::string why;
    std::optional<nlohmann::json> parsed = json_text::parse(text, &why);
    if (!parsed || !parsed->is_object()) {
        // `why` is added only when parsing failed; valid JSON of another kind, such as an array,
        // has no parser message.
        doc.error = concat("remote config ", source, ": expected a JSON object of key -> text",
                           parsed ? std::string() : concat(" (", why, ")"));
        return doc;
    }
    const nlohmann::json& root = *parsed;
    for (const auto& [key, value] : root.items()) {
        // A string is taken as it is, since dump() would put quotes around it. Numbers and
        // booleans keep their JSON spelling: true becomes "true", which asBool() reads back, and
        // 3.0 becomes "3.0", which asDouble() reads but asInt64() does not.
        if (value.is_string())
            doc.values[key] = value.get<std::string>();
        else if (value.is_boolean() || value.is_number())
            doc.values[key] = value.dump();
        else
            doc.warnings.push_back(concat("remote config ", source, ": key \"", json_text::excerpt(key),
                                          "\": expected a text, a number or a boolean; skipped"));
    }
    doc.ok = true;
    return doc;
}

RemoteConfigDocument readRemoteConfigDocument(const std::string& path) {
    RemoteConfigDocument doc;
    std::string text, why;
    // The same size limit goes to the reader, and its reason ends up in `error` with the path.
    if (!readInputFile(path, text, why, kMaxDocumentBytes)) {
        doc.error = concat("remote config ", path, ": ", why);
        return doc;
    }
    return parseRemoteConfigDocument(text, path);
}

}  // namespace engine
