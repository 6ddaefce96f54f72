#pragma once
// Runs the launcher as a child process, headless (or in a window no display
// shows), with a script, and collects
// what it leaves behind: exit code, standard error, trace lines, files.

#include <string>
#include <vector>

#include "TempDir.h"

struct LauncherResult {
    int exitCode = -1;
    std::string errors;              // standard error
    std::vector<std::string> trace;  // one JSON object a line
    std::string log;
};

class LauncherRun {
public:
    // `script` is written to a file; `extra` are further launcher options.
    LauncherResult run(const std::string& script, const std::vector<std::string>& extra = {});
    // No script: the built-in demo, into <data>/demo.
    LauncherResult runDemo(const std::vector<std::string>& extra = {});
    // The script drives a window (--window) on SDL's dummy video driver,
    // which needs no display.
    LauncherResult runInWindow(const std::string& script, const std::vector<std::string>& extra = {});
    const TempDir& dir() const { return dir_; }
    std::string dataDir() const { return dir_.file("data"); }

private:
    LauncherResult launch(std::vector<std::string> args);
    TempDir dir_;
    bool window_ = false;
};
