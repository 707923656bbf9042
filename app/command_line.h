#pragma once
// The command line of `crosstown` (CLI11).

#include "app/settings.h"

namespace ct::app {

// Fills `settings` from the arguments. Returns -1 when the run should go on, else the
// exit code to leave with at once: 0 after --help or --version, 2 after a bad option (with a message).
int parseCommandLine(int argc, char** argv, Settings& settings);

}  // namespace ct::app
