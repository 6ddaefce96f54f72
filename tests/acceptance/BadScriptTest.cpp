// A script file that is not a script (random bytes, a NUL, a line a megabyte
// long, invalid UTF-8) stops the launcher with exit code 2 and a message naming
// the line; the launcher never crashes on one.

#include <gtest/gtest.h>

#include <random>
#include <regex>
#include <string>

#include "LauncherRun.h"

namespace {

std::string randomBytes(unsigned seed, size_t n) {
    std::mt19937 random(seed);
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
    return bytes;
}

TEST(BadScriptTest, AFileOfRandomBytesStopsTheRunNamingALine) {
    const std::regex namesALine("line [0-9]+: ");
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        LauncherRun run;
        LauncherResult r = run.run(randomBytes(seed, 4096));
        EXPECT_EQ(r.exitCode, 2) << "-1 is a crash";
        EXPECT_TRUE(std::regex_search(r.errors, namesALine)) << r.errors.substr(0, 400);
    }
}

TEST(BadScriptTest, TheFirstLineThatIsNotACommandIsNamed) {
    struct Case {
        const char* name;
        std::string script;
        const char* message;
    } cases[] = {
        {"random bytes on line 3", "wait 0.1\n# fine\n" + randomBytes(7, 300) + "\nwait 0.1\n", " line 3: "},
        {"a NUL in a number", std::string("wait 0.1\ntap 10\0 20\n", 20), " line 2: "},
        {"a line a megabyte long", "wait 0.1\n" + std::string(1 << 20, 'x') + "\n", " line 2: "},
        {"invalid UTF-8 as a command", "\xff\xfe\xc3\x28 1 2\n", " line 1: "},
        {"an open quote", "wait 0.1\ntap-text \"never closed\n", " line 2: "},
        {"a number past a float", "tap 1e39 10\n", " line 1: "},
        {"a drag past a float", "wait 0.1\ndrag 0 0 -1e39 0 3\n", " line 2: "},
        {"not a number", "tap nan 10\n", " line 1: "},
        {"an infinite wait", "wait inf\n", " line 1: "},
        {"a touch on a picture with one fraction", "wait 0.1\ndown-image a.png 0.5\n", " line 2: "},
        {"a list scroll to a picture in no list", "wait 2.5\nscroll-to-image 0_MainMenuScene/button_play.png\n",
         " line 2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LauncherRun run;
        LauncherResult r = run.run(c.script);
        EXPECT_EQ(r.exitCode, 2) << "-1 is a crash";
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors.substr(0, 400);
    }
}

// A NUL in a line would end the message as a C string: it is shown as \0, and
// the whole line follows the message.
TEST(BadScriptTest, TheMessageShowsTheWholeLineWithANulAsBackslashZero) {
    LauncherRun run;
    LauncherResult r = run.run(std::string("wait 0.1\ntap 10\0 20 # after the NUL\n", 36));
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("line 2: tap: '10\\0' is not a number\n"), std::string::npos) << r.errors;
    EXPECT_NE(r.errors.find("    tap 10\\0 20 # after the NUL\n"), std::string::npos) << r.errors;
    EXPECT_EQ(r.errors.find('\0'), std::string::npos);
}

}  // namespace
