// Cold start: wall time from process start to exit of the launcher running
// headless a one-line script that waits one frame (so the main menu's first
// frame is drawn and presented), against jvm_sdl_baseline, which only creates
// the JVM and an SDL renderer. Runs alternate A B A B after one warm-up each,
// so page cache and machine load fall on both alike. Then the same pinned to
// two cores, as a smaller machine would run them.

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
    Medians pinned = sched_setaffinity(0, sizeof two, &two) == 0 ? measure("two cores") : Medians{};
    fs::remove_all(dir);
    if (all.ours < 0 || pinned.ours < 0) {
        std::fprintf(stderr, "cold_start_bench: a run failed\n");
        return 1;
    }
    std::printf("\n");
    bench::printHeader();
    for (auto [measured, name] :
         {std::pair{all, "cold start to the main menu's first frame, headless, medians of 20 A B pairs"},
          std::pair{pinned, "cold start, the same pinned to two cores (CPUs 0 and 1)"}})
        std::printf("%s\n", bench::row(name, bench::ms(measured.ours), bench::ms(measured.base),
                                       bench::ratio(measured.ours, measured.base), "≤ 1.30",
                                       measured.ours / measured.base <= 1.3)
                                .c_str());
    return 0;
}
