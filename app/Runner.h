#pragma once
// Runs the game: the same frame loop with a window or headless.
#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace app {

struct RunResult {
    int exitCode = 0;
    nlohmann::ordered_json report;  // the headless report ({} when the run did not start)
};

// The exit status of a run whose writes could not all be saved (a full disk): its report says
// how many ("unsavedWrites").
constexpr int kExitUnsaved = 5;

// Runs the game in this process (tests call it directly).
RunResult runGame(const Options& options);
// Returns the process exit code. Headless runs print the one-line JSON report on stdout.
int run(const Options& options);

}  // namespace app
