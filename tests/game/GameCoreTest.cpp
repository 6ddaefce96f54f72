/*
 * Checks the game's core services: the first-session flag, window scaling, cross promotion
 * logging, and the saved document with its background writes. The tests reach process-wide objects
 * through their accessors, so each sets up the window, writable path or log capture it needs
 * before calling them. A save can return before the document is on disk, so a test that inspects
 * the file calls waitForPending() first. Reading through FileOperation may answer from memory,
 * while reading through FileUtils shows what the disk holds, and the tests use the two to tell
 * these states apart.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <type_traits>

#include "CrossPromoX.h"
#include "DailyBonus.h"
#include "FileOperation.h"
#include "GameFixture.h"
#include "GameManager.h"
#include "SoundManager.h"
#include "engine/core/Log.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/Settings.h"

namespace {

// The process-wide objects exist once, through their accessors, and are never copied.
static_assert(!std::is_default_constructible_v<GameManager> && !std::is_copy_constructible_v<GameManager>);
static_assert(!std::is_default_constructible_v<DailyBonus> && !std::is_copy_constructible_v<DailyBonus>);
static_assert(!std::is_default_constructible_v<SoundManager> && !std::is_copy_constructible_v<SoundManager>);
static_assert(!std::is_default_constructible_v<CrossPromoX> && !std::is_copy_constructible_v<CrossPromoX>);

using GameManagerTest = GameFixture;

TEST_F(GameManagerTest, FirstSessionIsFalseOnceThenTrueAlsoInTheNextLaunch) {
    auto* gm = GameManager::sharedGameManager();
    // The query also records that it was asked: the first call answers false and sets the flag the
    // later calls see. The answer after the reload shows the flag was stored in the settings and
    // not only held in memory.
    EXPECT_FALSE(gm->checkAfterFisrtSession());
    EXPECT_TRUE(gm->checkAfterFisrtSession());
    engine::Settings::getInstance()->reload();  // what the next launch reads from disk
    EXPECT_TRUE(gm->checkAfterFisrtSession());
}

// Design coordinates belong to a 768 x 1024 screen, and each axis scales by itself. In a 480 x 800
// window y 512 becomes 512 * 800 / 1024 = 400, and x 384 becomes 384 * 480 / 768 = 240.
TEST_F(GameManagerTest, DesignScalingFollowsTheWindow) {
    struct Case {
        engine::Size window;
        float y, expectedY, x, expectedX;
    } cases[] = {
        {{768, 1024}, 512, 512, 384, 384},
        {{480, 800}, 512, 400, 384, 240},
        {{1080, 2340}, 512, 1170, 384, 540},
    };
    for (const auto& c : cases) {
        // The scaling functions take only a coordinate and get the window from the director's
        // view, so the view has to be replaced before they are called.
        director().setOpenGLView(engine::GLView::create(c.window));
        EXPECT_FLOAT_EQ(GameManager::getHeightAdjustedPoint(c.y), c.expectedY);
        EXPECT_FLOAT_EQ(GameManager::getWidthAdjustedPoint(c.x), c.expectedX);
    }
}

TEST_F(GameManagerTest, CrossPromoResponseLogsBothLinesEvenWithoutAnArray) {
    engine::LogCapture log;
    GameManager::sharedGameManager()->onCrossPromoResponse(nullptr, true);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0], "GRPSDK::Delegate Received");
    EXPECT_EQ(log.lines()[1], "GRPSDK::SuperCrossPromo Value : True");
}

TEST_F(GameManagerTest, RequestIsNotStartedWhileTheSwitchIsClear) {
    auto* gm = GameManager::sharedGameManager();
    ASSERT_FALSE(gm->isRequestPending);
    engine::LogCapture log;
    gm->initiateTovlaGRPSDK();
    EXPECT_EQ(gm->server, nullptr);
    EXPECT_TRUE(log.lines().empty());
}

using FileOperationTest = GameFixture;

TEST_F(FileOperationTest, SavedTextReadsBackUnchangedAndASecondSaveReplaces) {
    FileOperation::saveToFile("{\"first\": 1}");
    EXPECT_EQ(FileOperation::readFile(), "{\"first\": 1}");
    // The second text is shorter than the first, 2 characters against 12, so any tail left over
    // from the first would show in the comparison.
    FileOperation::saveToFile("{}");
    EXPECT_EQ(FileOperation::readFile(), "{}");
}

// While the writer is still busy the saved document is read from memory; once
// written, a change made to the file outside is what reads back.
TEST_F(FileOperationTest, ADocumentNotYetOnDiskReadsBackFromMemory) {
    FileOperation::saveToFile("old document");
    // The old document must have reached the disk before the writer is held up, or the later look
    // at the file would not find it.
    ASSERT_TRUE(engine::BackgroundWriter::getInstance()->waitForPending());
    std::mutex mutex;
    std::condition_variable changed;
    bool entered = false, open = false;
    // This job occupies the writer until the test sets open. It refers to locals of the test, so
    // it has to finish before the test returns; until the release below only EXPECT is used, as a
    // failed ASSERT would return early.
    engine::BackgroundWriter::getInstance()->post("", [&](engine::BackgroundWriter::Report&) {
        std::unique_lock<std::mutex> lock(mutex);
        entered = true;
        changed.notify_all();
        changed.wait(lock, [&] { return open; });
    });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // Saving before the job has started could let the new document reach the disk first. The
        // predicate also covers a job that entered before this wait began.
        changed.wait(lock, [&] { return entered; });
    }
    engine::LogCapture quiet;
    FileOperation::saveToFile("new document");
    EXPECT_EQ(FileOperation::readFile(), "new document");
    // The new document is queued behind the held job, so the file still has the old text although
    // readFile() already returns the new one.
    EXPECT_EQ(engine::FileUtils::getInstance()->getFileData(FileOperation::getFilePath()), "old document");
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Changed under the mutex, so the job cannot check the predicate, miss the notification
        // and then sleep for good.
        open = true;
        changed.notify_all();
    }
    ASSERT_TRUE(engine::BackgroundWriter::getInstance()->waitForPending());
    EXPECT_EQ(engine::FileUtils::getInstance()->getFileData(FileOperation::getFilePath()), "new document");
    std::FILE* f = std::fopen(FileOperation::getFilePath().c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("edited outside", f);
    std::fclose(f);
    EXPECT_EQ(FileOperation::readFile(), "edited outside");
}

TEST_F(FileOperationTest, MissingCacheFallsBackToTheSampleWithItsLogLine) {
    engine::LogCapture log;
    std::string content = FileOperation::readFile();
    ASSERT_FALSE(content.empty());
    EXPECT_EQ(content, *engine::FileUtils::getInstance()->getFileData("SampleJson.txt"));
    // The sample is longer than a log line keeps: its start, and its length.
    ASSERT_GT(content.size(), engine::kMaxLogLineBytes);
    ASSERT_EQ(log.lines().size(), 2u);
    const std::string start = content.substr(0, 1000);
    const std::string ending = content.back() == '\n' ? " bytes in all)\n" : " bytes in all)";
    EXPECT_TRUE(log.lines()[0].starts_with("str " + start));
    // The reported length covers the whole line, so the first one counts the 4 bytes of "str "
    // too: a sample of 5000 bytes gives 5004 here and 5000 in the second line. A final newline of
    // the sample is kept after the closing bracket.
    EXPECT_TRUE(log.lines()[0].ends_with("... (" + std::to_string(content.size() + 4) + ending)) << log.lines()[0];
    EXPECT_TRUE(log.lines()[1].starts_with(start));
    EXPECT_TRUE(log.lines()[1].ends_with("... (" + std::to_string(content.size()) + ending)) << log.lines()[1];
    // The marker, its closing text and a newline take 20 bytes, which leaves 20 for the digits of
    // the length.
    for (const auto& line : log.lines()) EXPECT_LE(line.size(), engine::kMaxLogLineBytes + 40);
}

TEST_F(FileOperationTest, UnwritableDirectoryLogsAndWritesNothing) {
    std::string blocker = dataDir() + "/file";
    std::FILE* f = std::fopen(blocker.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // No directory can be made below a plain file, whatever rights the user running the test has.
    engine::FileUtils::getInstance()->setWritablePath(blocker + "/sub");  // a path below a plain file
    engine::LogCapture log;
    FileOperation::saveToFile("x");
    EXPECT_FALSE(engine::BackgroundWriter::getInstance()->waitForPending()) << "the writer reports the failure";
    EXPECT_TRUE(log.contains("can not create file " + blocker + "/sub/ads.data"));
}

// A writer killed at random moments leaves the old document or the new one, never a torn mix.
TEST_F(FileOperationTest, KilledWritesLeaveAWholeDocument) {
    // The documents differ in both letter and length, so a cut-off or mixed file equals neither.
    const std::string oldDoc(200000, 'a');
    const std::string newDoc(300000, 'b');
    FileOperation::saveToFile(oldDoc);
    ASSERT_TRUE(engine::BackgroundWriter::getInstance()->waitForPending());
    for (int round = 0; round < 20; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child never leaves this loop, so it cannot go on to run the rest of the test
            // program.
            for (;;) {
                FileOperation::saveToFile(newDoc);
                FileOperation::saveToFile(oldDoc);
            }
        }
        // The delay grows from 1 ms in round 0 to 14.3 ms in round 19, so the kills fall at
        // different points of the writing.
        usleep(static_cast<useconds_t>(1000 + round * 700));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so nothing writes while the file is read, and no
        // zombie process is left behind.
        waitpid(child, &status, 0);
        std::string content = engine::FileUtils::getInstance()->getFileData(FileOperation::getFilePath()).value_or("");
        EXPECT_TRUE(content == oldDoc || content == newDoc) << "round " << round << ": " << content.size() << " bytes";
    }
}

}  // namespace
