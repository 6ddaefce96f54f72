/*
 * Checks the settings store end to end: typed values set in memory, flushed to a JSON file and
 * loaded back. flush() encodes the values and reports whether that worked, while the write happens
 * behind it and its result comes from waitForFlushes(). Tests that look at or alter the file
 * themselves therefore wait first, and reload() stands in for a restart of the game. Crashes and
 * failed writes are played out in forked children, so that the kill or the limit does not hit the
 * test process. The store, the writable path and the clock are shared by all tests, and the
 * fixture sets them up and puts them back.
 */
#include <gtest/gtest.h>
#include <jansson.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <functional>
#include <set>

#include "DecimalCommaLocale.h"
#include "TempDir.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

using namespace engine;

namespace {

using Names = std::vector<std::string>;

// Gives each test an empty writable directory and a store loaded from it.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        FileUtils::getInstance()->setWritablePath(dir.path());
        // The store is one instance for the whole process: without this load it would still hold
        // the values of the test before. The writable path has to be set first, as it decides
        // which file is read.
        settings().reload();
    }
    void TearDown() override {
        // A flush still queued would land in the directory while it is removed, and keep it.
        settings().waitForFlushes();
        // Some tests install a manual clock; it must not carry over into the next test.
        setClock({});
        FileUtils::getInstance()->reset();
    }
    Settings& settings() { return *Settings::getInstance(); }

    // Runs `body` in a forked child and returns its wait status; the child ends
    // with body's result as exit code unless it dies first.
    static int runInChild(const std::function<int()>& body) {
        // Output still buffered at the fork would exist in both processes and could be printed
        // twice.
        std::fflush(nullptr);
        pid_t pid = fork();
        // _exit() skips destructors and exit handlers, so the child does not remove the directory
        // the parent still uses.
        if (pid == 0) _exit(body());
        // If fork() fails the status stays -1, which counts neither as an exit nor as a kill by
        // signal, so the callers' asserts fail.
        int status = -1;
        if (pid > 0) waitpid(pid, &status, 0);
        return status;
    }

    TempDir dir;
};

// The stored JSON object, or null when the file does not parse as one.
struct Stored {
    // Parsed by length and with NUL allowed, as a stored string may contain one. A document that
    // parses but is no object, such as "[1]", is released and treated like one that does not
    // parse.
    explicit Stored(const std::string& text) : root(json_loadb(text.data(), text.size(), JSON_ALLOW_NUL, nullptr)) {
        if (root && !json_is_object(root)) {
            json_decref(root);
            root = nullptr;
        }
    }
    ~Stored() { json_decref(root); }
    // Returns a borrowed reference, valid only while this object lives. A missing key gives null,
    // for which jansson's type checks are false and json_integer_value() is 0.
    json_t* operator[](const char* key) const { return root ? json_object_get(root, key) : nullptr; }
    json_t* root;
};

TEST_F(SettingsTest, EveryTypeRoundTripsThroughTheFile) {
    // Covers the empty string, characters of up to four bytes in UTF-8, everything JSON must
    // escape, a NUL in the middle, and digits that would lose their form if taken for numbers
    // ("007" as 7, "1.50" as 1.5).
    const std::vector<std::string> strings = {"",
                                              "plain",
                                              "h\xC3\xA9llo \xE2\x9C\xBF \xF0\x9D\x84\x9E",
                                              "quote \" backslash \\ newline \n tab \t",
                                              std::string("nul\0inside", 10),
                                              "007",
                                              "1.50"};
    const std::vector<int> ints = {INT_MIN, INT_MAX, 0, -1};
    // 1e-45f is the smallest float above zero and is lost if too few digits are written or it is
    // rounded down.
    const std::vector<float> floats = {0.1f, FLT_MAX, -FLT_MAX, 1e-45f};
    const std::vector<double> doubles = {0.1, 1e300, -2.5e-310, DBL_MAX, -0.0};
    auto key = [](const char* kind, size_t i) { return std::string(kind) + std::to_string(i); };

    settings().setBoolForKey("yes", true);
    settings().setBoolForKey("no", false);
    for (size_t i = 0; i < strings.size(); ++i) settings().setStringForKey(key("s", i), strings[i]);
    for (size_t i = 0; i < ints.size(); ++i) settings().setIntegerForKey(key("i", i), ints[i]);
    for (size_t i = 0; i < floats.size(); ++i) settings().setFloatForKey(key("f", i), floats[i]);
    for (size_t i = 0; i < doubles.size(); ++i) settings().setDoubleForKey(key("d", i), doubles[i]);

    // Run once before the flush and once after the reload. The defaults passed in differ from
    // every stored value, so a key that went missing cannot pass as read.
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(settings().getBoolForKey("yes", false));
        EXPECT_FALSE(settings().getBoolForKey("no", true));
        for (size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(settings().getStringForKey(key("s", i), "default"), strings[i]) << i;
        for (size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(settings().getIntegerForKey(key("i", i), 7), ints[i]) << i;
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(settings().getFloatForKey(key("f", i), 7.0f), floats[i]) << i;
        for (size_t i = 0; i < doubles.size(); ++i) {
            double d = settings().getDoubleForKey(key("d", i), 7.0);
            EXPECT_EQ(d, doubles[i]) << i;
            // -0.0 == 0.0 is true, so only the sign bit shows whether the minus survived.
            EXPECT_EQ(std::signbit(d), std::signbit(doubles[i])) << i;
        }
    };
    check("in memory");
    ASSERT_TRUE(settings().flush());
    LogCapture log;
    // No wait comes before this: reload() itself has to give back what was just flushed, even with
    // the write still on its way.
    settings().reload();
    check("after reload");
    EXPECT_TRUE(log.lines().empty());
}

// The host's runtime sets the process locale from the environment; the file
// keeps JSON's decimal point under a decimal-comma one.
TEST_F(SettingsTest, RealsRoundTripUnderADecimalCommaLocale) {
    DecimalCommaLocale locale;
    ASSERT_FALSE(locale.path().empty()) << "localedef could not build " << DecimalCommaLocale::kName;
    InLocale in(locale);
    // Without this the test could pass under a locale that uses a decimal point and prove nothing.
    ASSERT_TRUE(in.active());
    settings().setDoubleForKey("volume", 0.7);
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    // Looks only as far as the point, since 0.7 may be written with more digits, such as
    // 0.69999999999999996. A comma from the locale would give "0," and would not be valid JSON
    // here.
    EXPECT_NE(dir.read(Settings::kFileName).find("\"volume\": 0."), std::string::npos) << dir.read(Settings::kFileName);
    settings().reload();
    EXPECT_DOUBLE_EQ(settings().getDoubleForKey("volume"), 0.7);
}

TEST_F(SettingsTest, DecimalStringsStayStrings) {
    settings().setStringForKey("count", "123");
    settings().setIntegerForKey("number", 123);
    ASSERT_TRUE(settings().flush());
    settings().reload();

    EXPECT_EQ(settings().getStringForKey("count", "default"), "123");
    // The text "123" is not converted on request, and the number 123 below is not turned into text
    // either.
    EXPECT_EQ(settings().getIntegerForKey("count", -1), -1);
    EXPECT_EQ(settings().getStringForKey("number", "default"), "default");

    // Looks at the file itself, as the getters alone would not show in which JSON type each value
    // was stored.
    Stored stored(dir.read(Settings::kFileName));
    ASSERT_TRUE(json_is_string(stored["count"]));
    EXPECT_STREQ(json_string_value(stored["count"]), "123");
    EXPECT_TRUE(json_is_integer(stored["number"]));
}

TEST_F(SettingsTest, StoredValuesOfAnotherTypeGiveTheDefault) {
    // Written by hand, with types the getters must turn down. "big" is above INT_MAX (2147483647),
    // and "huge" fits a double but not a float, whose largest value is about 3.4e38.
    dir.write(Settings::kFileName, R"({"str123": "123", "strTrue": "true", "int": 42, "real": 2.5, "intAsReal": 7,
        "bool": true, "big": 9999999999, "huge": 1e300, "null": null, "list": [1], "obj": {}})");
    LogCapture log;
    settings().reload();
    Settings& s = settings();

    // Strings are never numbers or booleans, nor the other way round.
    EXPECT_EQ(s.getIntegerForKey("str123", -1), -1);
    EXPECT_EQ(s.getDoubleForKey("str123", -1), -1);
    EXPECT_FALSE(s.getBoolForKey("strTrue", false));
    EXPECT_EQ(s.getStringForKey("int", "d"), "d");
    EXPECT_EQ(s.getStringForKey("bool", "d"), "d");
    // Integers read integers within int range only.
    EXPECT_EQ(s.getIntegerForKey("int", -1), 42);
    EXPECT_EQ(s.getIntegerForKey("real", -1), -1);
    EXPECT_EQ(s.getIntegerForKey("big", -1), -1);
    EXPECT_EQ(s.getIntegerForKey("bool", -1), -1);
    // Floats and doubles read any number that fits.
    EXPECT_EQ(s.getDoubleForKey("intAsReal", -1), 7.0);
    EXPECT_EQ(s.getFloatForKey("real", -1), 2.5f);
    EXPECT_EQ(s.getFloatForKey("huge", -1), -1.0f);
    EXPECT_EQ(s.getDoubleForKey("huge", -1), 1e300);
    // Booleans read true and false only.
    EXPECT_TRUE(s.getBoolForKey("bool", false));
    EXPECT_FALSE(s.getBoolForKey("int", false));
    // Null, arrays and objects are no one's value.
    EXPECT_TRUE(s.getBoolForKey("null", true));
    EXPECT_EQ(s.getStringForKey("list", "d"), "d");
    EXPECT_EQ(s.getDoubleForKey("obj", -1), -1);
    // A value of another type is not a fault of the file, so nothing is logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, ReadsNeverTouchTheDiskAfterLoad) {
    settings().setIntegerForKey("k", 1);
    ASSERT_TRUE(settings().flush());
    // Needed before the file is changed by hand: a write still queued could land on top of that
    // change.
    ASSERT_TRUE(settings().waitForFlushes());
    dir.write(Settings::kFileName, R"({"k": 99})");
    // The file now says 99; the answer 1 can only come from memory.
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 1);
    std::filesystem::remove(dir.file(Settings::kFileName));
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 1);

    dir.write(Settings::kFileName, R"({"k": 99})");
    settings().reload();
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 99);
}

TEST_F(SettingsTest, FlushReplacesTheFileLeavingNoTemporaries) {
    // The first round creates the file, the next two replace one that is already there.
    for (int i = 0; i < 3; ++i) {
        settings().setIntegerForKey("round", i);
        ASSERT_TRUE(settings().flush());
        ASSERT_TRUE(settings().waitForFlushes());
        EXPECT_EQ(dir.list(), Names{Settings::kFileName});
    }
    // The temporary Stored lives until the end of the statement, so the borrowed value is still
    // valid when it is read.
    EXPECT_EQ(json_integer_value(Stored(dir.read(Settings::kFileName))["round"]), 2);
    struct stat st {};
    ASSERT_EQ(::stat((dir.path() + "/" + Settings::kFileName).c_str(), &st), 0);
    // 0077 selects the permissions of group and others: 0600 leaves 0, while 0644 would leave 044
    // and fail.
    EXPECT_EQ(st.st_mode & 0077, 0u) << "the player's settings are for this user only";
}

TEST_F(SettingsTest, FlushOfUnchangedBytesLeavesTheFileAlone) {
    const std::string file = dir.file(Settings::kFileName);
    // The inode number tells a file that was replaced from one left alone, even when the bytes are
    // equal. 0 means there is no file.
    auto inode = [&file] {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    settings().setIntegerForKey("k", 1);
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    const ino_t first = inode();
    // Otherwise a file that was never written would give 0 each time, and the comparisons below
    // would pass.
    ASSERT_NE(first, ino_t(0));

    // The same values again, also loaded back from the file: nothing is rewritten.
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    EXPECT_EQ(inode(), first);
    settings().reload();
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    EXPECT_EQ(inode(), first);

    // Other bytes on disk than the values', changed either way: replaced.
    dir.write(Settings::kFileName, R"({"k": 99})");
    // The values have not changed since the last flush, only the file has. Comparing with what was
    // last saved would miss that; the bytes on disk have to count.
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 1);
    EXPECT_EQ(json_integer_value(Stored(dir.read(Settings::kFileName))["k"]), 1);
    const ino_t restored = inode();
    EXPECT_NE(restored, first);
    settings().setIntegerForKey("k", 2);
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    EXPECT_EQ(json_integer_value(Stored(dir.read(Settings::kFileName))["k"]), 2);
    EXPECT_NE(inode(), restored);
}

TEST_F(SettingsTest, LoadRemovesTemporariesLeftByAnInterruptedFlushOnly) {
    // Names of the form the store uses for its temporaries: ".tmp" and eight hex digits after the
    // file's own name.
    dir.write("UserDefault.json.tmp0a1b2c3d", R"({"half": )");
    // A link that points nowhere has to go as well; a check that follows the link would take it
    // for absent and leave it.
    std::filesystem::create_symlink("/nonexistent/elsewhere", dir.file("UserDefault.json.tmpffff0000"));
    dir.write("UserDefault.json.corrupt-1", "kept");
    dir.write("UserDefault.json.tmp-note", "kept: not a name of ours");
    dir.write("ads.data.tmp0a1b2c3d", "kept: another file's");
    dir.write("notes.txt", "kept");
    settings().reload();
    // The list is in byte order, capitals first. UserDefault.json is not in it: loading without a
    // file does not create one.
    EXPECT_EQ(dir.list(),
              (Names{"UserDefault.json.corrupt-1", "UserDefault.json.tmp-note", "ads.data.tmp0a1b2c3d", "notes.txt"}));
}

TEST_F(SettingsTest, FlushedValueSurvivesTheProcessBeingKilled) {
    int status = runInChild([this] {
        settings().setStringForKey("outfit", "blue dress");
        settings().setIntegerForKey("stars", 17);
        // flush() alone only means that the values were encoded. The promise that they survive a
        // kill holds once the wait has succeeded.
        if (!settings().flush() || !settings().waitForFlushes()) return 1;
        settings().setIntegerForKey("never flushed", 1);
        // SIGKILL cannot be caught, so no exit handler or destructor gets a chance to save
        // anything late.
        raise(SIGKILL);
        return 2;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended with status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    LogCapture log;
    // The child's values were set in its own copy of the memory, so what the parent reads now can
    // only come from the file.
    settings().reload();
    EXPECT_EQ(settings().getStringForKey("outfit"), "blue dress");
    EXPECT_EQ(settings().getIntegerForKey("stars"), 17);
    EXPECT_TRUE(log.lines().empty());
}

// A child flushes over and over, alternating a short and a long value, while this
// process reads the file; then the child is killed wherever it is.
TEST_F(SettingsTest, NeitherAReaderNorAKillMidFlushSeesATornFile) {
    // Over this pipe the child reports that round 0 is on disk, so the parent never reads before
    // there is a file.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(ready[0]);
        for (int round = 0;; ++round) {
            settings().setIntegerForKey("round", round);
            // The blob follows from the round number, so one read can tell whether both belong
            // together: round 26 has 10 times 'a', round 27 has 40000 times 'b'.
            settings().setStringForKey("blob",
                                       std::string(round % 2 ? 40000 : 10, static_cast<char>('a' + round % 26)));
            if (!settings().flush()) _exit(1);
            // Only round 0 is waited for. Later rounds flush again at once, to keep writes going
            // on while the parent reads.
            if (round == 0 && (!settings().waitForFlushes() || write(ready[1], "x", 1) != 1)) _exit(1);
        }
    }
    // With the parent's own write end closed, read() returns 0 if the child dies early, instead of
    // blocking forever.
    close(ready[1]);
    char byte = 0;
    bool started = read(ready[0], &byte, 1) == 1;
    close(ready[0]);

    // The order of the checks matters: the first character is looked at only once the blob is
    // known to be a string of the right length, so a file that did not parse gives false and no
    // null access.
    auto consistent = [](const Stored& s) {
        json_int_t round = json_integer_value(s["round"]);
        return json_is_integer(s["round"]) && json_is_string(s["blob"]) &&
               json_string_length(s["blob"]) == (round % 2 ? 40000u : 10u) &&
               json_string_value(s["blob"])[0] == 'a' + round % 26;
    };
    int torn = 0;
    std::set<json_int_t> rounds;
    // Ends after six different rounds have been seen, or after 100000 reads if the child is slow.
    for (int reads = 0; started && rounds.size() < 6 && reads < 100000; ++reads) {
        Stored s(dir.read(Settings::kFileName));
        if (!consistent(s)) ++torn;
        rounds.insert(json_integer_value(s["round"]));
    }
    // The child is killed and collected before the asserts, so a failing one does not leave it
    // flushing in the background.
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(started);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped flushing by itself";
    EXPECT_EQ(torn, 0);
    // At least two different rounds show that the file was in fact replaced while it was being
    // read.
    EXPECT_GE(rounds.size(), 2u);

    LogCapture log;
    settings().reload();
    EXPECT_TRUE(consistent(Stored(dir.read(Settings::kFileName))));
    EXPECT_GE(settings().getIntegerForKey("round", -1), 0);
    EXPECT_TRUE(log.lines().empty());
    // The kill may have left a temporary behind; the reload() above has to have removed it.
    EXPECT_EQ(dir.list(), Names{Settings::kFileName});
}

struct CorruptFile {
    const char* what;
    // A std::string, since one of the cases contains NUL bytes.
    std::string bytes;
};

class CorruptSettingsTest : public SettingsTest, public ::testing::WithParamInterface<CorruptFile> {};

TEST_P(CorruptSettingsTest, IsSetAsideUnchangedAndDefaultsAreUsed) {
    const std::string aside = "UserDefault.json.corrupt-1700000000123";
    // The name a corrupt file is moved to ends in the clock's milliseconds, so a fixed clock makes
    // it predictable.
    ManualClock clock(1'700'000'000'123);
    setClock(clock.source());
    dir.write(Settings::kFileName, GetParam().bytes);

    LogCapture log;
    settings().reload();
    // The truncated case does contain "a": 1. Getting 42 shows that nothing is taken from the part
    // before the error.
    EXPECT_EQ(settings().getIntegerForKey("a", 42), 42);
    EXPECT_EQ(settings().getStringForKey("name", "default"), "default");
    EXPECT_TRUE(log.contains("corrupt")) << (log.lines().empty() ? "" : log.lines()[0]);
    EXPECT_TRUE(log.contains(aside));
    EXPECT_EQ(dir.list(), Names{aside});
    EXPECT_TRUE(dir.read(aside) == GetParam().bytes);

    settings().setIntegerForKey("a", 5);
    ASSERT_TRUE(settings().flush());
    settings().reload();
    EXPECT_EQ(settings().getIntegerForKey("a", 42), 5);
    // Saving new values must not touch the file set aside, which still has the player's old bytes.
    EXPECT_TRUE(dir.read(aside) == GetParam().bytes);
}

// The array and the string are valid JSON but no object, and in "{} {}" something follows the
// first object. In the invalid UTF-8, 0xC3 announces a second byte that 0x28 cannot be.
INSTANTIATE_TEST_SUITE_P(Files, CorruptSettingsTest,
                         ::testing::Values(CorruptFile{"truncated", R"({"a": 1, "name": "x)"},
                                           CorruptFile{"array", "[1, 2]"}, CorruptFile{"string", R"("just text")"},
                                           CorruptFile{"empty", ""},
                                           CorruptFile{"binary", std::string("\x89PNG\r\n\x1A\n\0\0\xFF", 11)},
                                           CorruptFile{"two objects", "{} {}"},
                                           CorruptFile{"invalid UTF-8", "{\"name\": \"\xC3\x28\"}"}),
                         [](const auto& info) {
                             std::string name = info.param.what;
                             // GoogleTest does not accept spaces or dashes in these names, so
                             // "invalid UTF-8" becomes "invalidUTF8". The cast is there because
                             // isalnum() is undefined for negative values.
                             std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                             return name;
                         });

TEST_F(SettingsTest, ASecondCorruptFileInTheSameMillisecondKeepsTheFirst) {
    // The clock stands still, so both files want the same name. The second has to get a suffix and
    // not overwrite the first.
    ManualClock clock(1000);
    setClock(clock.source());
    LogCapture log;
    dir.write(Settings::kFileName, "first");
    settings().reload();
    dir.write(Settings::kFileName, "second");
    settings().reload();

    ASSERT_EQ(dir.list(), (Names{"UserDefault.json.corrupt-1000", "UserDefault.json.corrupt-1000-1"}));
    EXPECT_EQ(dir.read("UserDefault.json.corrupt-1000"), "first");
    EXPECT_EQ(dir.read("UserDefault.json.corrupt-1000-1"), "second");
}

TEST_F(SettingsTest, UnwritableDirectoryLogsAndKeepsWorkingInMemory) {
    dir.write("plain-file", "x");
    // A plain file stands where the parent folder should be, so the directory cannot be created,
    // not even by root, whom permissions would not stop.
    FileUtils::getInstance()->setWritablePath(dir.file("plain-file/settings"));
    LogCapture log;
    settings().reload();
    settings().setIntegerForKey("k", 3);
    EXPECT_TRUE(settings().flush()) << "the values encode; the writer fails";
    EXPECT_FALSE(settings().waitForFlushes());
    EXPECT_TRUE(log.contains("could not save"));
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 3);
    settings().setIntegerForKey("k", 4);
    EXPECT_EQ(settings().getIntegerForKey("k", 0), 4);
}

TEST_F(SettingsTest, FailedWriteKeepsTheOldFileAndCleansUp) {
    settings().setStringForKey("name", "old");
    ASSERT_TRUE(settings().flush());
    ASSERT_TRUE(settings().waitForFlushes());
    const std::string before = dir.read(Settings::kFileName);

    // A file size limit makes the write itself fail part way.
    int status = runInChild([this, &before] {
        // Going over the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored, the write fails with an error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Enough room for the old file's size and 16 bytes more, far less than the new
        // 100000-character value, so the write starts and then breaks off.
        limit.rlim_cur = before.size() + 16;
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        LogCapture log;
        settings().setStringForKey("name", std::string(100000, 'n'));
        if (!settings().flush()) return 3;
        // The exit codes tell the failures apart: 10 the limit could not be set, 1 the failed
        // write was not reported, 2 it was not logged as expected, 3 the flush was refused or the
        // value lost.
        if (settings().waitForFlushes()) return 1;
        if (!log.contains("could not save") || !log.contains("writing")) return 2;
        return settings().getStringForKey("name").size() == 100000 ? 0 : 3;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Checked in the parent, which has no limit: the failed write must have gone to another file
    // than the one in use.
    EXPECT_EQ(dir.read(Settings::kFileName), before);
    EXPECT_EQ(dir.list(), Names{Settings::kFileName});
}

TEST_F(SettingsTest, ValuesWithoutAJsonFormAreRefusedAndTheOldValueKept) {
    settings().setDoubleForKey("d", 1.5);
    settings().setFloatForKey("f", 2.5f);
    settings().setStringForKey("s", "old");
    LogCapture log;
    // JSON has no form for NaN or infinity, and its strings must be valid UTF-8. Each setter has
    // to refuse right away, as a bad value kept in memory could make every later flush fail.
    settings().setDoubleForKey("d", std::nan(""));
    settings().setFloatForKey("f", INFINITY);
    settings().setStringForKey("s", "bad \xC3\x28 bytes");
    // One line for each refused value, so none is dropped silently.
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_EQ(settings().getDoubleForKey("d"), 1.5);
    EXPECT_EQ(settings().getFloatForKey("f"), 2.5f);
    EXPECT_EQ(settings().getStringForKey("s"), "old");
    EXPECT_TRUE(settings().flush());
}

}  // namespace
