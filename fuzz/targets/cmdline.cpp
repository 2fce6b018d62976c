// The command line: the input is the arguments, one a line. Parsing answers an error or options
// within their documented ranges.
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "app/Options.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::asText(data, size);
    std::vector<std::string> args;
    size_t begin = 0;
    // The bound is inclusive, so the text after the last newline counts as an argument even when
    // it is empty: "a\n" gives "a" and "", and an empty input gives one empty argument.
    while (begin <= text.size()) {
        const size_t end = std::min(text.find('\n', begin), text.size());
        args.emplace_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        // A refusal without a message fails the target too.
        if (error.empty()) std::abort();
        return 0;
    }
    // The range is tested whole and then negated, because NaN fails both comparisons and so
    // aborts; testing for "below or above" would let NaN through.
    if (!(options.frameTime >= 1e-4f && options.frameTime <= 1)) std::abort();
    if (options.frames && *options.frames < 0) std::abort();
    if (options.maxSeconds && !(std::isfinite(*options.maxSeconds) && *options.maxSeconds >= 0)) std::abort();
    if (options.windowWidth < 320 || options.windowHeight < 240) std::abort();
    for (const app::PrefAssignment& p : options.prefs)
        if (p.key.empty() || (p.type == app::PrefAssignment::Type::Float && std::isnan(p.floatValue))) std::abort();
    return 0;
}
