#pragma once
// velloria --self-test: the ad service's scripted self-test, run apart from any game.

namespace desktop {

// Runs the self-test on a fresh ad service with its built-in lists and prints
// its report on standard output, a line for each line it logs. Returns the
// process's exit code.
int runAdSelfTest();

}  // namespace desktop
