#pragma once
// Runs the launcher as a child process, headless (or in a window no display
// shows), with a script, and collects
// what it leaves behind: exit code, standard error, trace lines, files.

#include <sys/types.h>

#include <optional>
#include <string>
#include <utility>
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
    // As a player launches it: no trace or log file (whose writing loads classes of its own).
    LauncherResult runUnrecorded(const std::string& script);
    const TempDir& dir() const { return dir_; }
    std::string dataDir() const { return dir_.file("data"); }

    // For the runs that follow: a variable of the launcher's environment set
    // (or, with no value, removed), and its limit of open files.
    void setEnvironment(const std::string& name, std::optional<std::string> value);
    void setOpenFileLimit(long files) { openFileLimit_ = files; }

    // A run left going while the test does something else: started with a
    // script read from `scriptFile` (a FIFO holds it until written), ended by finish().
    pid_t start(const std::string& scriptFile, const std::vector<std::string>& extra = {});
    LauncherResult finish(pid_t child);

private:
    LauncherResult launch(std::vector<std::string> args);
    pid_t spawn(std::vector<std::string> extra, const std::string& errFile);
    LauncherResult collect(pid_t child, const std::string& errFile);
    TempDir dir_;
    bool window_ = false;
    bool recorded_ = true;
    std::vector<std::pair<std::string, std::optional<std::string>>> environment_;
    long openFileLimit_ = 0;
};
