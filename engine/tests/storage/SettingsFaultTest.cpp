// The settings store when its directory fails it: the write behind the flush
// reports the failure in the log and to the wait for flushes, the saved file stays as it was, the values stay in
// memory, and the first flush after the fault has gone saves them all. And a
// store's name taken by something that is no regular file.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WritableFaults.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets a fault up in the directory; the returned function takes it away.
using Fault = std::function<std::function<void()>(const TempDir& dir)>;

struct FaultCase {
    const char* name;
    Fault inject;
    // A file saved before the fault that must come through it unchanged.
    bool keepsOldFile;
};

std::function<void()> readOnly(const TempDir& dir) {
    auto fault = std::make_shared<ReadOnlyDirectory>(dir.path());
    EXPECT_TRUE(fault->active()) << "the directory could not be made read-only here";
    return [fault] { fault->lift(); };
}

std::function<void()> full(rlim_t bytes) {
    auto fault = std::make_shared<DiskFull>(bytes);
    EXPECT_TRUE(fault->active());
    return [fault] { fault->lift(); };
}

// The settings file's name is taken by a directory with something in it.
std::function<void()> fileIsADirectory(const TempDir& dir) {
    fs::remove(dir.file(Settings::kFileName));
    dir.write(std::string(Settings::kFileName) + "/inside", "x");
    return [&dir] { fs::remove_all(dir.file(Settings::kFileName)); };
}

// The writable directory is gone and a plain file stands in its place.
std::function<void()> directoryIsAFile(const TempDir& dir) {
    fs::remove_all(dir.path());
    std::ofstream(dir.path()) << "not a directory";
    return [&dir] {
        fs::remove(dir.path());
        fs::create_directory(dir.path());
    };
}

class SettingsFaultTest : public ::testing::Test {
protected:
    void TearDown() override { FileUtils::getInstance()->reset(); }
    static Settings& settings() { return *Settings::getInstance(); }
};

TEST_F(SettingsFaultTest, AFailedFlushKeepsTheFileAndTheValuesAndTheNextFlushSavesThem) {
    const FaultCase cases[] = {
        {"read-only directory", readOnly, true},
        {"disk full before the first byte", [](const TempDir&) { return full(0); }, true},
        {"disk full part way", [](const TempDir&) { return full(64); }, true},
        {"settings file name taken by a directory", fileIsADirectory, false},
        {"writable directory replaced by a file", directoryIsAFile, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_FALSE(dir.path().empty());
        FileUtils::getInstance()->setWritablePath(dir.path());
        settings().reload();
        settings().setStringForKey("progress", "old");
        ASSERT_TRUE(settings().flush());
        ASSERT_TRUE(settings().waitForFlushes());
        const std::string before = dir.read(Settings::kFileName);

        settings().setStringForKey("progress", std::string(200, 'n'));
        settings().setBoolForKey("accepted", true);
        settings().setIntegerForKey("count", 7);
        std::function<void()> lift = c.inject(dir);
        {
            LogCapture log;
            EXPECT_TRUE(settings().flush()) << "the values are encoded; the write fails later";
            EXPECT_FALSE(settings().waitForFlushes());
            EXPECT_TRUE(log.contains("could not save " + settings().getFilePath()))
                << ::testing::PrintToString(log.lines());
        }
        if (c.keepsOldFile) {
            EXPECT_EQ(dir.read(Settings::kFileName), before);
            EXPECT_EQ(dir.list(), std::vector<std::string>{Settings::kFileName}) << "a temporary file was left";
        }
        EXPECT_EQ(settings().getStringForKey("progress"), std::string(200, 'n'));
        EXPECT_TRUE(settings().getBoolForKey("accepted", false));
        EXPECT_EQ(settings().getIntegerForKey("count"), 7);

        lift();
        EXPECT_TRUE(settings().flush());
        EXPECT_TRUE(settings().waitForFlushes());
        settings().reload();
        EXPECT_EQ(settings().getStringForKey("progress"), std::string(200, 'n'));
        EXPECT_TRUE(settings().getBoolForKey("accepted", false));
        EXPECT_EQ(settings().getIntegerForKey("count"), 7);
        EXPECT_EQ(dir.list(), std::vector<std::string>{Settings::kFileName});
    }
}

// Only a regular file that is no link, of at most 1 MiB, is read: anything
// else at the store's name is set aside unread (never waited on, never read
// without end), the store starts on defaults, and the next flush writes a
// regular file of its own there, leaving whatever a link pointed at alone.
TEST_F(SettingsFaultTest, AnEntryThatIsNoRegularFileIsSetAsideUnreadAndDefaultsAreUsed) {
    struct Case {
        const char* name;
        std::function<void(const TempDir& dir, const std::string& store)> plant;
        const char* reason;
    } cases[] = {
        {"a link to /dev/zero",
         [](const TempDir&, const std::string& store) { fs::create_symlink("/dev/zero", store); }, "a link"},
        {"a FIFO", [](const TempDir&, const std::string& store) { ASSERT_EQ(mkfifo(store.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to a store elsewhere",
         [](const TempDir& dir, const std::string& store) {
             dir.write("elsewhere/UserDefault.json", R"({"count": 5})");
             fs::create_symlink(dir.file("elsewhere/UserDefault.json"), store);
         },
         "a link"},
        {"a directory", [](const TempDir& dir, const std::string&) { dir.write("UserDefault.json/inside", "x"); },
         "not a regular file"},
        {"a file over 1 MiB",
         [](const TempDir& dir, const std::string&) {
             dir.write(Settings::kFileName,
                       R"({"count": 5, "pad": ")" + std::string(Settings::kMaxFileBytes, 'p') + R"("})");
         },
         "over 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        FileUtils::getInstance()->setWritablePath(dir.path());
        const std::string store = dir.file(Settings::kFileName);
        c.plant(dir, store);
        const std::string outside = dir.read("elsewhere/UserDefault.json");
        {
            LogCapture log;
            settings().reload();
            EXPECT_TRUE(log.contains("Settings: " + store + " is corrupt (" + c.reason))
                << ::testing::PrintToString(log.lines());
        }
        EXPECT_EQ(settings().getIntegerForKey("count", -1), -1);
        std::vector<std::string> names = dir.list();
        ASSERT_EQ(names.size(), outside.empty() ? 1u : 2u) << ::testing::PrintToString(names);
        EXPECT_TRUE(names[0].starts_with("UserDefault.json.corrupt-")) << names[0];

        settings().setIntegerForKey("count", 7);
        ASSERT_TRUE(settings().flush());
        ASSERT_TRUE(settings().waitForFlushes());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(store)));
        EXPECT_EQ(dir.read("elsewhere/UserDefault.json"), outside);
        settings().reload();
        EXPECT_EQ(settings().getIntegerForKey("count", -1), 7);
    }
}

}  // namespace

namespace {

// Loads the store while the file cannot be read (mode 000) and the folder has
// `folderMode`. Root reads every file: for root the load runs as nobody.
void loadUnreadable(const TempDir& dir, mode_t folderMode) {
    const std::string store = dir.file(Settings::kFileName);
    ASSERT_EQ(::chmod(store.c_str(), 0), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), folderMode), 0);
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    Settings::getInstance()->reload();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
}

const char* const kPlayersStore = R"({"index": 5, "accepted": true})";

}  // namespace

// A store the game may not read is set aside with its bytes, as a corrupt one
// is, and the game's progress from then on is saved.
TEST_F(SettingsFaultTest, AFileThatCannotBeReadIsSetAsideWithItsBytesAndProgressIsSaved) {
    TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    dir.write(Settings::kFileName, kPlayersStore);
    LogCapture log;
    loadUnreadable(dir, 0777);
    EXPECT_TRUE(log.contains("Settings: cannot read " + dir.file(Settings::kFileName)));
    EXPECT_TRUE(log.contains("kept as " + dir.file(Settings::kFileName) + ".corrupt-"));
    EXPECT_EQ(settings().getIntegerForKey("index", -1), -1);
    std::vector<std::string> names = dir.list();
    ASSERT_EQ(names.size(), 1u);
    ASSERT_TRUE(names[0].starts_with("UserDefault.json.corrupt-")) << names[0];
    ::chmod(dir.file(names[0]).c_str(), 0600);
    EXPECT_EQ(dir.read(names[0]), kPlayersStore);

    settings().setIntegerForKey("index", 1);
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    settings().reload();
    EXPECT_EQ(settings().getIntegerForKey("index", -1), 1);
    EXPECT_EQ(dir.read(names[0]), kPlayersStore);
}

// Where it cannot be set aside either, the game runs on defaults and no flush writes over it.
TEST_F(SettingsFaultTest, AFileThatCanBeNeitherReadNorSetAsideIsNeverWrittenOver) {
    TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    dir.write(Settings::kFileName, kPlayersStore);
    LogCapture log;
    loadUnreadable(dir, 0555);
    EXPECT_TRUE(log.contains("nor set it aside")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(settings().getIntegerForKey("index", -1), -1);
    settings().setIntegerForKey("index", 1);
    EXPECT_FALSE(settings().flush());
    settings().waitForFlushes();
    EXPECT_EQ(dir.list(), std::vector<std::string>{Settings::kFileName});
    ::chmod(dir.file(Settings::kFileName).c_str(), 0600);
    EXPECT_EQ(dir.read(Settings::kFileName), kPlayersStore);
    EXPECT_EQ(settings().getIntegerForKey("index", -1), 1) << "the values live on in memory";
}

// A number no value can hold fails the whole parse; it alone reads as missing.
TEST_F(SettingsFaultTest, ANumberOutOfRangeReadsAsItsKeysDefaultAndTheOtherKeysKeepTheirs) {
    TempDir dir;
    FileUtils::getInstance()->setWritablePath(dir.path());
    dir.write(Settings::kFileName, R"({"index": 5, "huge": 123456789012345678901234567890, "accepted": true,
        "below": -99999999999999999999999, "far": 1e999, "name": "kept"})");
    LogCapture log;
    settings().reload();
    EXPECT_EQ(settings().getIntegerForKey("index", -1), 5);
    EXPECT_TRUE(settings().getBoolForKey("accepted", false));
    EXPECT_EQ(settings().getStringForKey("name"), "kept");
    EXPECT_EQ(settings().getIntegerForKey("huge", 7), 7);
    EXPECT_EQ(settings().getIntegerForKey("below", 7), 7);
    EXPECT_EQ(settings().getDoubleForKey("far", 7), 7);
    EXPECT_EQ(settings().getStringForKey("huge", "default"), "default");
    EXPECT_EQ(dir.list(), std::vector<std::string>{Settings::kFileName}) << "nothing is set aside";
    EXPECT_TRUE(log.contains("holds a number out of range at line 1"));
}
