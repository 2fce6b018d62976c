#pragma once
// Runs the game: the same frame loop with a window or headless.
#include <nlohmann/json.hpp>

#include "app/Options.h"

namespace app {

// Returns the process exit code. Headless runs print the one-line JSON report on stdout.
int run(const Options& options);

}  // namespace app
