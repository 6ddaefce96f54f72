// The background writer under the settings store: order of flushes, the wait
// for pending writes, failures reaching the log, and readers never waiting.

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

using namespace engine;

namespace {

// One writer serves the whole process, so jobs left by one test would run into the next unless
// they are waited for.
BackgroundWriter& writer() { return *BackgroundWriter::getInstance(); }

// Holds the worker inside a job until opened, so a test sees what happens
// while a write is still in flight.
class Gate {
public:
    // The job refers to this gate, so the gate must be opened, and the job finished, before the
    // gate goes out of scope.
    BackgroundWriter::Job job() {
        return [this](BackgroundWriter::Report&) {
            std::unique_lock<std::mutex> lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            // Waiting releases the mutex, which is what lets `open` take it from the test's
            // thread.
            changed_.wait(lock, [this] { return open_; });
        };
    }
    void awaitEntered() {
        // Once this returns, the worker is busy with the gate's job, and whatever is posted next
        // stays queued.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return entered_; });
    }
    void open() {
        std::lock_guard<std::mutex> lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    // Both flags are guarded by the mutex. They make a notification that comes before the wait
    // count, since the wait checks the flag first.
    bool entered_ = false, open_ = false;
};

class BackgroundWriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // Pending jobs are finished before the path changes, and the reload comes after it, so the
        // settings are read from this test's own folder.
        writer().waitForPending();
        FileUtils::getInstance()->setWritablePath(dir.path());
        settings().reload();
    }
    void TearDown() override {
        // Runs before `dir` is destroyed, so no write is still under way when the folder goes.
        writer().waitForPending();
        FileUtils::getInstance()->reset();
    }
    Settings& settings() { return *Settings::getInstance(); }
    std::string stored() { return dir.read(Settings::kFileName); }

    TempDir dir;
};

TEST_F(BackgroundWriterTest, JobsRunInPostingOrderAndAWaitingTailOfTheSameKeyIsReplaced) {
    Gate gate;
    writer().post("", gate.job());
    gate.awaitEntered();
    std::vector<std::string> ran;  // touched by the worker only, read after the wait
    // The name is copied into the job because the job runs after this call has returned.
    auto record = [&ran](std::string name) { return [&ran, name](BackgroundWriter::Report&) { ran.push_back(name); }; };
    writer().post("a", record("a1"));
    writer().post("b", record("b1"));
    writer().post("a", record("a2"));
    writer().post("a", record("a3"));  // replaces a2, still waiting at the tail
    writer().post("b", record("b2"));
    EXPECT_FALSE(writer().idle());
    gate.open();
    EXPECT_TRUE(writer().waitForPending());
    EXPECT_TRUE(writer().idle());
    // Only the job at the tail can be replaced. When a2 is posted the tail is b1, so a1 stays, and
    // a3 then takes the place of a2. b2 finds a3 at the tail and is added behind it.
    EXPECT_EQ(ran, (std::vector<std::string>{"a1", "b1", "a3", "b2"}));
}

TEST_F(BackgroundWriterTest, TheLaterOfTwoFlushesIsWhatTheFileHolds) {
    settings().setStringForKey("outfit", "red");
    ASSERT_TRUE(settings().flush());
    settings().setStringForKey("outfit", "blue");
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    EXPECT_NE(stored().find("\"outfit\": \"blue\""), std::string::npos) << stored();
    // Reading the file again shows that the value came from disk and not from memory.
    settings().reload();
    EXPECT_EQ(settings().getStringForKey("outfit"), "blue");
}

TEST_F(BackgroundWriterTest, AFlushInFlightIsNotOnDiskUntilTheWaitYetReadersSeeTheValueAtOnce) {
    // Puts a known old value on disk, so that the check below can tell it from the new one.
    settings().setIntegerForKey("stars", 1);
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    Gate gate;
    writer().post("", gate.job());
    gate.awaitEntered();

    settings().setIntegerForKey("stars", 2);
    EXPECT_TRUE(settings().flush());  // returns with the worker held: it queued, it did not write
    EXPECT_EQ(settings().getIntegerForKey("stars"), 2);
    EXPECT_NE(stored().find("\"stars\": 1"), std::string::npos) << stored();
    EXPECT_FALSE(writer().idle());

    gate.open();
    ASSERT_TRUE(settings().waitForFlushes());
    EXPECT_TRUE(writer().idle());
    EXPECT_NE(stored().find("\"stars\": 2"), std::string::npos) << stored();
}

TEST_F(BackgroundWriterTest, AFailedWriteIsLoggedOnTheMainThreadAndReportedByTheWaitOnce) {
    dir.write("plain-file", "x");
    // No folder can be made below a plain file, so each write fails at its first step.
    FileUtils::getInstance()->setWritablePath(dir.file("plain-file/below"));
    settings().reload();
    settings().setIntegerForKey("k", 1);
    const std::string path = settings().getFilePath();
    struct Case {
        const char* name;
        bool waitForIt;  // else the next frame delivers the line
    };
    for (const Case& c : {Case{"in the wait", true}, Case{"at the next frame", false}}) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // The second pass sets no new value and still expects a failed write, so a flush after a
        // failure has to try again.
        ASSERT_TRUE(settings().flush());
        if (c.waitForIt) {
            EXPECT_FALSE(settings().waitForFlushes());
        } else {
            while (!writer().idle()) std::this_thread::yield();
            // The loop above polls `idle`, because waiting for the flushes would deliver the line
            // itself and hide which thread logs it.
            EXPECT_FALSE(log.contains("could not save")) << "lines are logged on the main thread only";
            // The number of tries is bounded, so a line that never comes fails the test instead of
            // hanging it.
            for (int i = 0; i < 100000 && !log.contains("could not save"); ++i) {
                Director::getInstance()->getScheduler().runMainThreadQueue();
                std::this_thread::yield();
            }
            EXPECT_TRUE(log.contains("could not save")) << "delivered by a frame, without a wait";
            // Logging the line from a frame does not use up the failure: the next wait still
            // reports it.
            EXPECT_FALSE(settings().waitForFlushes());
        }
        EXPECT_TRUE(log.contains("Settings: could not save " + path + ": creating a temporary file failed"));
        // The failure is logged once, whether a frame or the wait delivered it.
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(settings().waitForFlushes()) << "a failure is reported by one wait";
        EXPECT_EQ(settings().getIntegerForKey("k"), 1);
    }
}

TEST_F(BackgroundWriterTest, ReloadWaitsForThePendingFlushRatherThanReadingTheOldFile) {
    settings().setStringForKey("name", "first");
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    settings().setStringForKey("name", "second");
    ASSERT_TRUE(settings().flush());
    // The second flush may still be queued here. Reading the file at once could bring back "first"
    // and lose the newer value from memory.
    settings().reload();
    EXPECT_EQ(settings().getStringForKey("name"), "second");
}

}  // namespace
