// A machine set against the launcher: a TMPDIR that names no usable folder,
// a second launcher on the same data folder, a cache that is a link. The run
// goes on or stops cleanly, and the player's data survives every case.

#include <gtest/gtest.h>
#include <httplib.h>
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

// "ads.data" planted as a link to a private file: the cache is not read
// through it (the file's content stays out of the log), the link is set aside
// and kept, and the sample answers. A cache the game writes is its user's alone.
TEST(HostileMachineTest, ALinkedCacheIsSetAsideUnreadAndTheCacheIsWrittenPrivate) {
    LauncherRun run;
    playersdata::plant(run.dir());
    run.dir().write("private.txt", "PRIVATE-CONTENT-9d2f");
    fs::create_symlink(run.dir().file("private.txt"), run.dataDir() + "/ads.data");
    LauncherResult r = run.run(
        "wait 3\n", {"--config-server", "http://127.0.0.1:1", "--network", "off", "--now-ms", playersdata::kNowMs});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.log.find("PRIVATE-CONTENT"), std::string::npos) << "the linked file was read";
    EXPECT_NE(r.log.find("ads.data is a link, not read; kept as "), std::string::npos) << r.log.substr(0, 300);
    EXPECT_NE(r.log.find("SDK::Game implementation file: SampleJson.txt"), std::string::npos);
    int asideLinks = 0;
    for (const auto& entry : fs::directory_iterator(run.dataDir()))
        if (entry.path().filename().string().starts_with("ads.data.corrupt-") && entry.is_symlink()) ++asideLinks;
    EXPECT_EQ(asideLinks, 1) << "the link is kept under a new name";
    EXPECT_EQ(run.dir().read("private.txt"), "PRIVATE-CONTENT-9d2f");
    playersdata::expectKept(run.dir());

    // The server's answer becomes the cache, readable by this user only.
    const std::string document = R"({"crossPromoMode": false, "adPlacementPriorities": [{"adPlacementTag": "at_launch",
        "adPriorities": [{"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],
        "crossPromo": {"crossPromoDetails": [{"priority": 1, "gameImpl": {"gameImplementationName": "Tiny Bakery",
        "icon": "http://127.0.0.1:1/none.png", "link": "market://details?id=com.velloria.example.tinybakery",
        "gameImplementationKey": "k", "packageName": "com.velloria.example.tinybakery"}}]}})";
    httplib::Server server;
    server.Get(R"(/rest/game/impl/.*)",
               [&](const httplib::Request&, httplib::Response& res) { res.set_content(document, "application/json"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    LauncherResult served = run.run("wait 10\n", {"--config-server", "http://127.0.0.1:" + std::to_string(port)});
    server.stop();
    serving.join();
    ASSERT_EQ(served.exitCode, 0) << served.errors;
    EXPECT_EQ(run.dir().read("data/ads.data"), document);
    struct stat info {};
    ASSERT_EQ(::lstat((run.dataDir() + "/ads.data").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

// One integer beyond 64 bits in the settings: that key reads as its default,
// and the grant, the privacy acceptance and the first-session flag keep theirs.
TEST(HostileMachineTest, AHugeIntegerInTheSettingsCostsOnlyItsOwnKey) {
    LauncherRun run;
    playersdata::plant(run.dir());
    std::string settings = playersdata::kSettings;
    settings.insert(settings.find('{') + 1, "\n  \"volume\": 123456789012345678901234567890,");
    run.dir().write("data/UserDefault.json", settings);
    LauncherResult r = run.run("wait 1\n", {"--now-ms", playersdata::kNowMs});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.log.find("holds a number out of range"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(run.dataDir()))
        EXPECT_FALSE(entry.path().filename().string().starts_with("UserDefault.json.corrupt-")) << entry.path();
    playersdata::expectKept(run.dir());
}

}  // namespace
