// Cold start: wall time from process start to exit of the launcher running
// headless a one-line script that waits one frame (so the main menu's first
// frame is drawn and presented), against jvm_sdl_baseline, which only creates
// the JVM and an SDL renderer. Runs alternate A B A B after one warm-up each,
// so page cache and machine load fall on both alike. Then the same pinned to
// two cores, as a smaller machine would run them, three times over: there the
// ratio moves most from run to run, and the row gives the median run.

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Table.h"

extern char** environ;

namespace {

constexpr int kPairs = 20;
constexpr int kPinnedRuns = 3;
constexpr double kAllCoresGoal = 1.12, kTwoCoresGoal = 1.25;

// Milliseconds from spawn to exit; negative when the program failed.
double runMs(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t io;
    posix_spawn_file_actions_init(&io);
    posix_spawn_file_actions_addopen(&io, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&io, 2, "/dev/null", O_WRONLY, 0);
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    bool ran = posix_spawn(&pid, args[0], &io, nullptr, args.data(), environ) == 0 && waitpid(pid, &status, 0) == pid;
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    posix_spawn_file_actions_destroy(&io);
    return ran && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ms : -1;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main() {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("velloria-cold-start-" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "first-frame.txt") << "wait 0.0167\n";
    std::vector<std::string> ours = {VELLORIA_LAUNCHER, "--headless",
                                     "--script",        (dir / "first-frame.txt").string(),
                                     "--data",          (dir / "data").string()};
    std::vector<std::string> base = {JVM_SDL_BASELINE};

    struct Medians {
        double ours = -1, base = -1;
    };
    auto measure = [&](const char* label) {
        std::vector<double> a, b;
        bool ok = runMs(ours) >= 0 && runMs(base) >= 0;  // warm-up
        for (int i = 0; ok && i < kPairs; ++i) {
            double x = runMs(ours), y = runMs(base);
            ok = x >= 0 && y >= 0;
            a.push_back(x);
            b.push_back(y);
            std::printf("%s pair %2d: launcher %.0f ms, baseline %.0f ms\n", label, i + 1, x, y);
        }
        return ok ? Medians{median(a), median(b)} : Medians{};
    };
    Medians all = measure("all cores");
    // Children inherit the affinity.
    cpu_set_t two;
    CPU_ZERO(&two);
    CPU_SET(0, &two);
    CPU_SET(1, &two);
    std::vector<Medians> pinned;
    if (sched_setaffinity(0, sizeof two, &two) == 0)
        for (int run = 0; run < kPinnedRuns; ++run) pinned.push_back(measure("two cores"));
    fs::remove_all(dir);
    bool failed = all.ours < 0 || pinned.size() < size_t(kPinnedRuns) ||
                  std::any_of(pinned.begin(), pinned.end(), [](const Medians& m) { return m.ours < 0; });
    if (failed) {
        std::fprintf(stderr, "cold_start_bench: a run failed\n");
        return 1;
    }
    std::sort(pinned.begin(), pinned.end(),
              [](const Medians& x, const Medians& y) { return x.ours / x.base < y.ours / y.base; });
    std::string runs;
    for (const Medians& m : pinned) runs += (runs.empty() ? "" : ", ") + bench::ratio(m.ours, m.base);
    const Medians& middle = pinned[pinned.size() / 2];
    std::printf("\n");
    bench::printHeader();
    std::printf("%s\n", bench::row("cold start to the main menu's first frame, headless, medians of 20 A B pairs",
                                   bench::ms(all.ours), bench::ms(all.base), bench::ratio(all.ours, all.base), "≤ 1.12",
                                   all.ours / all.base <= kAllCoresGoal)
                            .c_str());
    std::printf(
        "%s\n",
        bench::row("cold start, the same pinned to two cores (CPUs 0 and 1), the median of three runs (" + runs + ")",
                   bench::ms(middle.ours), bench::ms(middle.base), bench::ratio(middle.ours, middle.base), "≤ 1.25",
                   middle.ours / middle.base <= kTwoCoresGoal)
            .c_str());
    return 0;
}
