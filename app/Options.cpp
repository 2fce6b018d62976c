/*
 * Turns the argument list into an Options value in one pass, then checks that a replay is not
 * combined with options it replaces. Each value is written to the result as soon as it is
 * accepted, and the first bad argument stops the parse with a message, so after a failure the
 * result may be partly filled. A repeated option overrides the earlier one, except --pref, which
 * collects.
 */
#include "app/Options.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/JsonText.h"

namespace app {
namespace {

// An argument as quoted in a message: never more than a short excerpt.
std::string shortened(const std::string& text) { return engine::json_text::excerpt(text); }

// Accepts only text that is a finite number to its end: "1.5x" stops at the x and is refused, as
// are "inf" and "nan". The empty text needs its own test, because strtod would stop at its end at
// once and it would pass as 0.
bool toDouble(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // look like a failure.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

// Base 10 only: "010" is ten and "0x10" is refused at the x. A value too large for long long sets
// errno and is refused too.
bool toLong(const std::string& s, long long& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

const char* usage() {
    return "usage: motoflip [--headless] [--frame-time S] [--frames N] [--max-seconds S] [--seed N]\n"
           "                [--data-dir DIR] [--assets DIR] [--pref KEY=int:V|float:V|str:V]...\n"
           "                [--level N] [--level-file PATH] [--script FILE] [--screenshot FILE]\n"
           "                [--window WIDTHxHEIGHT] [--record-film FILE [--record-from S]] [--replay FILE]\n"
           "                [--stats]\n";
}

// Splits at the first '=' and then at the first ':' after it, so the value may hold both:
// "name=str:a=b:c" gives the key "name" and the value "a=b:c". The key is stored before the value
// is checked, so use the result only on success.
bool parsePref(const std::string& text, PrefAssignment& out, std::string& error) {
    auto eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "--pref expects KEY=TYPE:VALUE, got '" + shortened(text) + "'";
        return false;
    }
    out.key = text.substr(0, eq);
    std::string rest = text.substr(eq + 1);
    auto colon = rest.find(':');
    // Without a colon the type stays empty and falls through to the last branch, which reports the
    // missing type.
    std::string type = colon == std::string::npos ? "" : rest.substr(0, colon);
    std::string value = colon == std::string::npos ? "" : rest.substr(colon + 1);
    if (type == "int") {
        long long v;
        // The range is tested before the cast: 3000000000 fits a long long but not an int. v is
        // read only when toLong has succeeded, since it may be unset otherwise.
        if (!toLong(value, v) || v < INT32_MIN || v > INT32_MAX) {
            error = "--pref " + shortened(out.key) + ": '" + shortened(value) + "' is not a 32-bit integer";
            return false;
        }
        out.type = PrefAssignment::Type::Int;
        out.intValue = static_cast<int>(v);
    } else if (type == "float") {
        double v;
        // 1e39 is a finite double but too large for a float, so it is refused here.
        if (!toDouble(value, v) || std::fabs(v) > FLT_MAX) {
            error = "--pref " + shortened(out.key) + ": '" + shortened(value) + "' is not a 32-bit float";
            return false;
        }
        out.type = PrefAssignment::Type::Float;
        out.floatValue = static_cast<float>(v);
    } else if (type == "str") {
        out.type = PrefAssignment::Type::String;
        // An empty value is allowed: "name=str:" stores an empty string.
        out.stringValue = value;
    } else {
        error = "--pref " + shortened(out.key) + ": the value must start with int:, float: or str:";
        return false;
    }
    return true;
}

bool parseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
    // The seed has a default of 1, so the field alone cannot show whether --seed was given; the
    // replay check needs to know.
    bool seedGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        // Bound to the option's own element, so messages still name the option after value() has
        // moved i on.
        const std::string& a = args[i];
        // Takes the next argument, whatever it looks like, and moves i past it so that the loop
        // does not read it as an option. In "--frames --stats" the count is "--stats", which
        // toLong then refuses.
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // A file or folder option given an empty name would quietly mean "none" or "the default".
        auto path = [&](std::string& v) {
            if (!value(v)) return false;
            if (!v.empty()) return true;
            error = a + " needs a name, got an empty one";
            return false;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--stats") {
            out.stats = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frame-time") {
            double d;
            if (!value(v)) return false;
            // A frame time that rounds to nothing would never let a run reach its end.
            constexpr double kShortestFrame = 1e-4;
            // The limits are inclusive: "0.0001" parses to the same double as 1e-4 and passes.
            if (!toDouble(v, d) || d < kShortestFrame || d > 1) {
                error = "--frame-time expects seconds from 0.0001 to 1";
                return false;
            }
            out.frameTime = static_cast<float>(d);
        } else if (a == "--frames") {
            long long n;
            if (!value(v)) return false;
            // Zero is a valid count and differs from not giving the option: the run then ends
            // before its first frame.
            if (!toLong(v, n) || n < 0) { error = "--frames expects a count"; return false; }
            out.frames = n;
        } else if (a == "--max-seconds") {
            double d;
            if (!value(v)) return false;
            if (!toDouble(v, d) || d < 0) { error = "--max-seconds expects seconds"; return false; }
            out.maxSeconds = d;
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            // Read as a signed number, so the largest seed is 9223372036854775807.
            if (!toLong(v, n) || n < 0) { error = "--seed expects a non-negative integer"; return false; }
            out.seed = static_cast<unsigned long long>(n);
            seedGiven = true;
        } else if (a == "--level") {
            long long n;
            if (!value(v)) return false;
            if (!toLong(v, n) || n < INT32_MIN || n > INT32_MAX) { error = "--level expects a level number"; return false; }
            out.level = static_cast<int>(n);
        } else if (a == "--pref") {
            PrefAssignment p;
            if (!value(v) || !parsePref(v, p, error)) return false;
            out.prefs.push_back(p);
        } else if (a == "--data-dir") {
            if (!path(out.dataDir)) return false;
        } else if (a == "--assets") {
            if (!path(out.assetsDir)) return false;
        } else if (a == "--level-file") {
            if (!path(out.levelFile)) return false;
        } else if (a == "--script") {
            if (!path(out.scriptFile)) return false;
        } else if (a == "--replay") {
            if (!path(out.replayFile)) return false;
        } else if (a == "--window") {
            int w = 0, h = 0;
            char tail = 0;
            if (!value(v)) return false;
            // The extra %c catches trailing text: "1280x720" fills two fields and passes,
            // "1280x720p" fills three and "1280" one, and both are refused. The sizes are compared
            // only when exactly two were read.
            if (std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &tail) != 2 || w < 320 || h < 240 || w > 8192 || h > 8192) {
                error = "--window expects WIDTHxHEIGHT, e.g. 2340x1080";
                return false;
            }
            out.windowWidth = w;
            out.windowHeight = h;
        } else if (a == "--screenshot") {
            if (!path(out.screenshotFile)) return false;
        } else if (a == "--record-film") {
            if (!path(out.recordFilmFile)) return false;
        } else if (a == "--record-from") {
            double d;
            if (!value(v)) return false;
            if (!toDouble(v, d) || d < 0) { error = "--record-from expects seconds"; return false; }
            out.recordFrom = d;
        } else {
            error = "unknown option '" + shortened(a) + "'";
            return false;
        }
    }
    // A replay brings its own level choice, store, seed and inputs.
    if (!out.replayFile.empty()) {
        // Done after the loop, so the order of the arguments does not matter. Only the first clash
        // in this order is named. Level and maximum time are tested for presence, not value, so
        // "--level 0" clashes too.
        const char* clash = !out.scriptFile.empty() ? "--script"
                            : out.level                ? "--level"
                            : !out.prefs.empty()       ? "--pref"
                            : seedGiven                ? "--seed"
                            : out.maxSeconds           ? "--max-seconds"
                                                       : nullptr;
        if (clash) {
            error = std::string("--replay plays a recorded run as it was; ") + clash + " cannot be given with it";
            return false;
        }
    }
    return true;
}

}  // namespace app
