/*
 * Checks file lookup, whole-file reads and the choice of the writable directory against real files
 * in a temporary directory. Lookups are driven by a table: one tree of files is written under two
 * roots, and each row sets a resource directory, asks for a name and gives the file that must win.
 * All tests act on the one FileUtils instance, so whatever a test sets stays until it is undone.
 * The fixture resets the instance after each test, and what reset() leaves in place the tests put
 * back themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so no test goes on without a
    // directory of its own.
    void SetUp() override { ASSERT_FALSE(dir.path().empty()); }
    // Runs before `dir` is destroyed, so the shared instance lets go of the writable directory
    // first.
    void TearDown() override { files().reset(); }
    FileUtils& files() { return *FileUtils::getInstance(); }
    TempDir dir;
};

struct Lookup {
    const char* resourceDir;
    const char* name;
    const char* expected;  // relative to the temp directory; "" when nothing resolves
};

class FileLookupTest : public FileUtilsTest, public ::testing::WithParamInterface<Lookup> {};

TEST_P(FileLookupTest, ResourceDirectoryFirstUnderEachRootThenThePlainName) {
    // Each file holds its own relative path. The same name is placed at several levels, so a wrong
    // search order finds a wrong file instead of none.
    for (const char* f : {"A/Images/both.png", "A/both.png", "A/plainA.png", "A/laterRoot.png",
                          "B/Images/laterRoot.png", "B/Images/onlyB.png", "A/Images/sub/deep.png"})
        dir.write(f, f);
    files().setSearchPaths({dir.file("A"), dir.file("B")});
    files().setResourceDirectory(GetParam().resourceDir);

    LogCapture quiet;
    std::string found = files().fullPathForFilename(GetParam().name);
    // An empty expectation has to stay empty: passed through dir.file() it would turn into a path
    // inside the temp directory.
    std::string expected = *GetParam().expected ? dir.file(GetParam().expected) : "";
    // Both sides are normalized, so a doubled slash or a "./" makes no difference. An empty path
    // stays empty, so a miss still compares equal only to a miss.
    EXPECT_EQ(std::filesystem::path(found).lexically_normal(), std::filesystem::path(expected).lexically_normal());
    EXPECT_EQ(files().isFileExist(GetParam().name), !expected.empty());
}

// "Images/both.png" with resource directory "Images" has no A/Images/Images/both.png to find, so
// the plain name under A gives A/Images/both.png. "onlyB.png" with no resource directory finds
// nothing, as the file lies only in B/Images.
INSTANTIATE_TEST_SUITE_P(Order, FileLookupTest,
                         ::testing::Values(Lookup{"Images", "both.png", "A/Images/both.png"},
                                           Lookup{"Images", "Images/both.png", "A/Images/both.png"},
                                           Lookup{"", "both.png", "A/both.png"},
                                           Lookup{"Images", "plainA.png", "A/plainA.png"},
                                           // An earlier root's plain name beats a later root's resource directory.
                                           Lookup{"Images", "laterRoot.png", "A/laterRoot.png"},
                                           Lookup{"Images", "onlyB.png", "B/Images/onlyB.png"},
                                           Lookup{"Images", "Images/onlyB.png", "B/Images/onlyB.png"},
                                           Lookup{"Images", "sub/deep.png", "A/Images/sub/deep.png"},
                                           Lookup{"", "onlyB.png", ""},
                                           Lookup{"Images", "sub", ""},  // a directory is not a file
                                           Lookup{"Images", "missing.png", ""}, Lookup{"Images", "", ""}));

TEST_F(FileUtilsTest, AbsolutePathsAreUsedAsTheyStand) {
    dir.write("elsewhere/x.png", "x");
    // A file of the same name under the root, so that a lookup falling back to the roots would
    // find something and fail the checks below.
    dir.write("root/Images/x.png", "in root");
    files().setSearchPaths({dir.file("root")});
    files().setResourceDirectory("Images");

    EXPECT_EQ(files().fullPathForFilename(dir.file("elsewhere/x.png")), dir.file("elsewhere/x.png"));
    // A missing absolute path is not looked for under the roots.
    EXPECT_EQ(files().fullPathForFilename(dir.file("gone/x.png")), "");
    // Joining this to the root's resource directory would hit root/Images/x.png; the leading slash
    // must rule that out.
    EXPECT_EQ(files().fullPathForFilename("/x.png"), "");
}

TEST_F(FileUtilsTest, MissingFileNoticeFollowsTheSwitch) {
    files().setSearchPaths({dir.path()});
    for (bool notify : {true, false}) {
        SCOPED_TRACE(notify);
        files().setPopupNotify(notify);
        // A capture for each pass, so the notice logged with the switch on is not seen in the pass
        // with it off.
        LogCapture log;
        EXPECT_EQ(files().fullPathForFilename("nowhere.png"), "");
        EXPECT_FALSE(files().getFileData("nowhere.png").has_value());
        // Covers both calls above: with the switch on at least one of them has to name the file,
        // with it off neither may.
        EXPECT_EQ(log.contains("nowhere.png"), notify);
    }
    // Asking whether a file exists is not a failed load.
    files().setPopupNotify(true);
    LogCapture log;
    EXPECT_FALSE(files().isFileExist("nowhere.png"));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FileUtilsTest, WholeFileReadKeepsEveryByte) {
    std::string bytes;
    // The pattern moves on by one every 256 bytes (i = 0 gives 0, i = 256 gives 1793 & 0xFF = 1),
    // so a block lost or repeated changes the content and not just the length.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    // The length is given because the first byte is NUL, which would otherwise end the string at
    // once. NUL, CR LF and 0x1A are bytes a text-mode read may stop at or change.
    bytes.insert(0, std::string("\0\xFF\r\n\x1A", 5));
    dir.write("blob.bin", bytes);
    dir.write("empty.bin", "");
    files().setSearchPaths({dir.path()});

    auto data = files().getFileData("blob.bin");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(data->size(), bytes.size());
    EXPECT_TRUE(*data == bytes);
    // An empty file is there, just empty.
    auto empty = files().getFileData("empty.bin");
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
}

TEST_F(FileUtilsTest, WritablePathEndsWithASlashAndIsCreated) {
    // The third folder has parents that do not exist yet, so the whole chain has to be created.
    for (const char* given : {"w", "w/", "deep/er/w"}) {
        SCOPED_TRACE(given);
        files().setWritablePath(dir.file(given));
        std::string path = files().getWritablePath();
        ASSERT_FALSE(path.empty());
        EXPECT_EQ(path.back(), '/');
        // A name given with its slash must not get a second one: "w/" stays "w/".
        EXPECT_EQ(path.find("//"), std::string::npos);
        EXPECT_TRUE(std::filesystem::is_directory(path));
    }
}

// The engine names no folder of its own: the app does, and a writable
// directory it sets wins over that default until reset().
TEST_F(FileUtilsTest, TheDefaultWritableFolderIsTheOneTheAppNames) {
    const char* tmp = std::getenv("TMPDIR");
    // Copied before setenv(), which may invalidate the pointer getenv() returned. From here on
    // `tmp` only tells whether the variable was set.
    std::string savedTmp = tmp ? tmp : "";
    ::setenv("TMPDIR", dir.path().c_str(), 1);
    // Appending an empty name leaves a trailing slash, so inTemp("") is the temp directory with
    // "/" at its end, the form getWritablePath() returns.
    auto inTemp = [&](const std::string& name) {
        return (std::filesystem::path(dir.path()) / name).lexically_normal().string();
    };
    auto writable = [&] { return std::filesystem::path(files().getWritablePath()).lexically_normal().string(); };

    files().reset();
    EXPECT_EQ(writable(), inTemp(""));
    files().setDefaultWritableFolder("app");
    EXPECT_EQ(writable(), inTemp("app/"));
    EXPECT_TRUE(std::filesystem::is_directory(inTemp("app")));
    files().setWritablePath(dir.file("given"));
    // Set while a chosen directory is in force: it changes nothing yet, but is remembered and
    // shows after the reset() below.
    files().setDefaultWritableFolder("other");
    EXPECT_EQ(writable(), inTemp("given/"));
    files().reset();
    EXPECT_EQ(writable(), inTemp("other/"));

    // A TMPDIR that names no folder: the working directory, never an exception.
    ::setenv("TMPDIR", dir.file("missing").c_str(), 1);
    files().reset();
    EXPECT_EQ(files().getWritablePath(), "./other/");
    // This folder is in the working directory, where the TempDir does not clean up.
    std::filesystem::remove_all("other");

    // The folder name outlives reset(), as seen above, so TearDown() would leave it to the tests
    // that follow.
    files().setDefaultWritableFolder("");
    // A variable that was not set is removed again, since an empty TMPDIR is not the same as none.
    if (tmp) {
        ::setenv("TMPDIR", savedTmp.c_str(), 1);
    } else {
        ::unsetenv("TMPDIR");
    }
}

}  // namespace
