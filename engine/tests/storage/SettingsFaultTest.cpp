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
