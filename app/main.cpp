/*
 * Parses the arguments and hands over to the runner, whose result is the exit status; bad
 * arguments exit with 2, a help request with 0.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::parseOptions(args, options, error)) {
        std::fprintf(stderr, "motoflip: %s\n%s", error.c_str(), app::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::usage(), stdout);
        return 0;
    }
    return app::run(options);
}
