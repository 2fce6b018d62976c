#pragma once
// Number text for JSON records: floats and doubles written in their shortest form that reads
// back to exactly the same value, and floats read back from a parsed double without the
// double rounding that a plain cast would do on rare ties.
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>

namespace engine::json_number {

// Shortest round-trip text. Integral values keep a ".0" (30.0f is written "30.0") so that
// a real member always reads as a real number. Finite values only.
template <class F>
void appendShortest(std::string& out, F value) {
    static_assert(std::is_floating_point_v<F>);
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    out += text;
    if (text.find_first_of(".e") == std::string_view::npos) out += ".0";
}

// Does the shortest text of candidate parse to exactly parsed?
inline bool shortestTextReadsAs(float candidate, double parsed) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, candidate);
    double back = 0;
    const auto read = std::from_chars(buffer, written.ptr, back);
    return read.ec == std::errc() && back == parsed;
}

// The float that the number text behind `parsed` (already rounded to double by the JSON
// parser) stands for. False when it is not finite or does not fit a float.
inline bool floatFromParsedDouble(double parsed, float& out) {
    constexpr double kMax = std::numeric_limits<float>::max();
    constexpr double kRoundsToInfinity = kMax + 0x1p103;  // FLT_MAX plus half its spacing
    if (!std::isfinite(parsed) || std::fabs(parsed) >= kRoundsToInfinity) return false;
    if (std::fabs(parsed) > kMax) {
        out = static_cast<float>(std::copysign(kMax, parsed));
        return true;
    }
    float nearest = static_cast<float>(parsed);
    if (static_cast<double>(nearest) != parsed) {
        // The text may have lain just past a float halfway point that the double landed on
        // exactly; the cast then breaks the tie to even, which can be the wrong side. The
        // shortest text of the intended float reads back to this very double: ask both.
        const float other = std::nextafter(nearest, parsed > nearest
                                                        ? std::numeric_limits<float>::infinity()
                                                        : -std::numeric_limits<float>::infinity());
        const double halfway = (static_cast<double>(nearest) + static_cast<double>(other)) / 2;
        if (halfway == parsed && !shortestTextReadsAs(nearest, parsed) &&
            shortestTextReadsAs(other, parsed))
            nearest = other;
    }
    out = nearest;
    return true;
}

}  // namespace engine::json_number
