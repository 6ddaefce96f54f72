/*
 * Starts the launcher as a child process, waits for it and gathers its exit code, output, log and
 * trace into one result. The blocking runs all pass through `launch`, which is `spawn` followed at
 * once by `collect`; `start` and `finish` are the same two halves with the test's own work in
 * between. The window and recording flags, the environment and the file limit are read in `spawn`,
 * so they must be set before it. Runs of one object share a data directory, so a later run finds
 * what an earlier one saved.
 */
#include "LauncherRun.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ChildProgram.h"

LauncherResult LauncherRun::run(const std::string& script, const std::vector<std::string>& extra) {
    dir_.write("script.txt", script);
    std::vector<std::string> args = {"--script", dir_.file("script.txt")};
    args.insert(args.end(), extra.begin(), extra.end());
    return launch(args);
}

LauncherResult LauncherRun::runDemo(const std::vector<std::string>& extra) { return launch(extra); }

LauncherResult LauncherRun::runInWindow(const std::string& script, const std::vector<std::string>& extra) {
    // The flag makes `spawn` leave out --headless and choose the dummy video driver; it is cleared
    // afterwards so that later runs are headless again.
    window_ = true;
    std::vector<std::string> args = {"--window"};
    args.insert(args.end(), extra.begin(), extra.end());
    LauncherResult result = run(script, args);
    window_ = false;
    return result;
}

LauncherResult LauncherRun::runUnrecorded(const std::string& script) {
    recorded_ = false;
    LauncherResult result = run(script);
    recorded_ = true;
    return result;
}

void LauncherRun::setEnvironment(const std::string& name, std::optional<std::string> value) {
    environment_.emplace_back(name, std::move(value));
}

LauncherResult LauncherRun::launch(std::vector<std::string> extra) {
    std::string errFile = dir_.file("stderr.txt");
    return collect(spawn(std::move(extra), errFile), errFile);
}

pid_t LauncherRun::start(const std::string& scriptFile, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--script", scriptFile};
    args.insert(args.end(), extra.begin(), extra.end());
    // A separate error file keeps a `run` made in the meantime from overwriting the output of the
    // one still going.
    return spawn(args, dir_.file("stderr-started.txt"));
}

LauncherResult LauncherRun::finish(pid_t child) { return collect(child, dir_.file("stderr-started.txt")); }

pid_t LauncherRun::spawn(std::vector<std::string> extra, const std::string& errFile) {
    std::vector<std::string> options = {"--data", dataDir()};
    if (!window_) options.insert(options.begin(), "--headless");
    if (recorded_) options.insert(options.end(), {"--trace", dir_.file("trace.jsonl"), "--log", dir_.file("log.txt")});
    std::vector<std::string> args = childProgramArgv(VELLORIA_LAUNCHER);
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), extra.begin(), extra.end());

    pid_t child = fork();
    if (child == 0) {
        // Set before the test's own variables, so a SDL_VIDEODRIVER given through `setEnvironment`
        // wins.
        if (window_) setenv("SDL_VIDEODRIVER", "dummy", 1);
        int fd = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            // Standard output goes to the same file, so `errors` holds both streams.
            dup2(fd, 2);
            dup2(fd, 1);
        }
        for (const auto& [name, value] : environment_) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // Zero leaves the inherited limit. Otherwise the soft and hard limits are set alike, so
        // the launcher cannot raise its own back up.
        if (openFileLimit_ > 0) {
            rlimit limit{static_cast<rlim_t>(openFileLimit_), static_cast<rlim_t>(openFileLimit_)};
            setrlimit(RLIMIT_NOFILE, &limit);
        }
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when `execv` fails. `_exit` skips the exit handlers and buffered output
        // copied from the test program.
        _exit(127);
    }
    return child;
}

LauncherResult LauncherRun::collect(pid_t child, const std::string& errFile) {
    LauncherResult result;
    int status = 0;
    // The exit code stays -1 when the fork failed or a signal ended the child.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    result.errors = dir_.read(std::filesystem::path(errFile).filename().string());
    result.log = dir_.read("log.txt");
    std::istringstream trace(dir_.read("trace.jsonl"));
    for (std::string line; std::getline(trace, line);)
        if (!line.empty()) result.trace.push_back(line);
    return result;
}
