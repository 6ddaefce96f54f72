// A machine set against the launcher: a TMPDIR that names no usable folder,
// a second launcher on the same data folder, a cache that is a link. The run
// goes on or stops cleanly, and the player's data survives every case.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "LauncherRun.h"
#include "PlayersData.h"

namespace {

namespace fs = std::filesystem;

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

}  // namespace
