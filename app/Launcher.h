#pragma once

#include <iosfwd>

#include "app/LaunchOptions.h"

namespace app {

// Runs the game for the given options and returns the process exit code. Messages for the
// person at the terminal go to out/err.
int RunLauncher(const LaunchOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
