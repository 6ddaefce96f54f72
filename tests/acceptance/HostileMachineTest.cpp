// A machine set against the launcher: a TMPDIR that names no usable folder,
// a second launcher on the same data folder, a cache that is a link. The run
// goes on or stops cleanly, and the player's data survives every case.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "LauncherRun.h"
#include "PlayersData.h"

namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

size_t occurrences(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(HostileMachineTest, ATmpdirThatNamesNoUsableFolderFallsBackToOneInTheDataFolder) {
    struct Case {
        const char* name;
        std::string tmpdir;  // "{dir}" is the run's own folder
    } cases[] = {
        {"missing", "{dir}/no-such-folder"},
        {"a file", "{dir}/a-file"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherRun run;
        run.dir().write("a-file", "not a folder");
        playersdata::plant(run.dir());
        std::string tmpdir = c.tmpdir;
        if (tmpdir.starts_with("{dir}")) tmpdir.replace(0, 5, run.dir().path());
        run.setEnvironment("TMPDIR", tmpdir);
        LauncherResult r = run.run("wait 1\n", {"--now-ms", playersdata::kNowMs});
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        EXPECT_EQ(occurrences(r.log, "is no usable folder; temporary files go to " + run.dataDir() + "/tmp"), 1u)
            << r.log.substr(0, 400);
        EXPECT_TRUE(fs::is_directory(run.dataDir() + "/tmp"));
        playersdata::expectKept(run.dir());
    }
}

// Every entry of a folder, recursively, with its bytes (a link by its target).
std::map<std::string, std::string> snapshot(const std::string& dir) {
    std::map<std::string, std::string> entries;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir, ec)) {
        std::string name = entry.path().string();
        if (entry.is_symlink())
            entries[name] = "-> " + fs::read_symlink(entry.path(), ec).string();
        else if (entry.is_regular_file())
            entries[name] = readAll(name);
        else
            entries[name] = "(folder)";
    }
    return entries;
}

// A second launcher on a data folder that one already runs on stops before it
// writes anything, with a code of its own and the first one's process id; the
// first goes on and ends as usual.
TEST(HostileMachineTest, ASecondLauncherOnTheSameDataFolderStopsAndWritesNothing) {
    LauncherRun run;
    playersdata::plant(run.dir());
    // The first launcher waits for its script on a FIFO, the data folder held.
    const std::string fifo = run.dir().file("first.script");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    pid_t first = run.start(fifo, {"--now-ms", playersdata::kNowMs});
    ASSERT_GT(first, 0);
    const std::string lock = run.dataDir() + "/velloria.lock";
    const std::string pid = std::to_string(first);
    for (int i = 0; i < 400 && run.dir().read("data/velloria.lock") != pid + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(run.dir().read("data/velloria.lock"), pid + "\n") << "the lock file records the holder";
    // The first one's launch has written what it writes before its script.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    LauncherRun second;
    const auto before = snapshot(run.dataDir());
    const std::string log = second.dir().file("second-log.txt");
    LauncherResult r = second.run("wait 1\n", {"--data", run.dataDir(), "--log", log});
    const auto after = snapshot(run.dataDir());
    EXPECT_EQ(r.exitCode, 3) << r.errors;
    EXPECT_NE(r.errors.find("data folder in use"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("process " + pid), std::string::npos) << r.errors;
    EXPECT_EQ(after, before) << "the second launcher wrote into the data folder";

    { std::ofstream(fifo) << "wait 1\nquit\n"; }
    LauncherResult firstResult = run.finish(first);
    EXPECT_EQ(firstResult.exitCode, 0) << firstResult.errors;
    playersdata::expectKept(run.dir());
    EXPECT_TRUE(fs::exists(lock)) << "the lock file stays; the lock went with the process";

    // Once the first has ended, a launcher takes the folder again.
    LauncherResult again = second.run("wait 0.5\n", {"--data", run.dataDir()});
    EXPECT_EQ(again.exitCode, 0) << again.errors;
}

}  // namespace
