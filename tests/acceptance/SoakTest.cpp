// The launcher's soak: the whole loop played again and again headless, ads
// filling and failing at random, every shown ad closed by its close button.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <regex>
#include <sstream>

#include "LauncherRun.h"

namespace {

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) out.push_back(line);
    return out;
}

size_t count(const std::string& text, const std::string& part) { return linesWith(text, part).size(); }

long number(const std::string& line, const std::string& pattern) {
    std::smatch m;
    return std::regex_search(line, m, std::regex(pattern)) ? std::stol(m[1]) : -1;
}

// Seed 5, chosen for what it covers in three loops: at launch the host fails
// the banner (house ads from then on) and game_start and fills game_end; the
// soak then caches game_end ready (loop 2) and both placements ready (loop 3),
// and both girls play.
TEST(SoakTest, ThreeLoopsWithRandomAdsEachReachTheEndSceneAndEveryShownAdIsClosed) {
    LauncherRun run;
    LauncherResult r = run.runDemo({"--soak", "3", "--ads", "random", "--seed", "5"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    const std::string& out = r.errors;  // standard output and error together

    auto loops = linesWith(out, "soak loop ");
    ASSERT_EQ(loops.size(), 3u) << out;
    std::vector<std::string> girls;
    long adsClosed = 0;
    for (size_t i = 0; i < loops.size(); ++i) {
        SCOPED_TRACE(loops[i]);
        EXPECT_EQ(number(loops[i], "soak loop (\\d+)/3"), static_cast<long>(i + 1));
        EXPECT_GT(number(loops[i], "rss (\\d+) KB"), 0);
        EXPECT_GE(number(loops[i], "textures (\\d+)"), 0);
        adsClosed += number(loops[i], "ads closed (\\d+)");
        girls.push_back(number(loops[i], "girl (\\d)") == 1 ? "WhiteGirl" : "BlackGirl");
    }
    // The girls the soak says it picked are those the game saw, in order.
    std::vector<std::string> selected;
    for (const auto& line : r.trace)
        if (line.find("\"Selection\"") != std::string::npos)
            selected.push_back(line.find("WhiteGirl") != std::string::npos ? "WhiteGirl" : "BlackGirl");
    EXPECT_EQ(selected, girls);
    EXPECT_EQ(selected, (std::vector<std::string>{"BlackGirl", "WhiteGirl", "BlackGirl"}))
        << "other choices than seed 5's";
    EXPECT_EQ(count(r.log, "GASendScreenMeasure [\"Final Screen\"]"), 3u) << "a loop missed the end scene";
    EXPECT_EQ(count(r.log, "GASendScreenMeasure [\"Character Selection\"]"), 4u);

    // The host answered every request at random from the launcher's seed: the
    // launch's three, the banner's retry that won AdMob back and AdMob's new
    // load on taking the slot, and each placement's load after its show; the
    // soak's own reports for the placements left without an ad come on top.
    EXPECT_EQ(count(r.log, "host: ads fill or fail at random, seed 5"), 1u);
    EXPECT_EQ(count(r.log, "host: random ads: fill"), 5u);
    EXPECT_EQ(count(r.log, "host: random ads: fail"), 3u);
    EXPECT_EQ(count(r.log, "callback AdsHandler.bannerFailedToLoad"), 1u);
    EXPECT_EQ(count(r.log, "callback AdsHandler.bannerLoaded"), 2u);
    EXPECT_EQ(count(r.log, "callback AdsHandler.interstitialReady"), 4u);
    EXPECT_EQ(count(r.log, "callback AdsHandler.interstitialFailedToLoad"), 4u);
    EXPECT_EQ(count(r.log, "Method: Closed | Network: Chartboost"), 3u) << "each show ended by the return";

    // Every ad shown was closed, by a tap on its close button, before the next touch.
    size_t shown = count(r.log, "host: showing ");
    EXPECT_EQ(shown, 3u);
    EXPECT_EQ(count(r.log, "host: closed "), shown);
    EXPECT_EQ(adsClosed, static_cast<long>(shown));

    auto summary = linesWith(out, "soak summary: 3 loops");
    ASSERT_EQ(summary.size(), 1u) << out;
    EXPECT_EQ(number(summary[0], "cached again (\\d+) ready"), 1);
    EXPECT_EQ(number(summary[0], "ready, (\\d+) failed"), 2);
    EXPECT_EQ(number(summary[0], "ads closed (\\d+)"), adsClosed);
    EXPECT_EQ(number(summary[0], "after loop 1 (\\d+) KB"), number(loops[0], "rss (\\d+) KB"));
    EXPECT_EQ(number(summary[0], "after loop 3 (\\d+) KB"), number(loops[2], "rss (\\d+) KB"));
    // Three loops: the reference window is loop 3 alone, the last window loops 1 to 3.
    long rss[3];
    for (int i = 0; i < 3; ++i) rss[i] = number(loops[static_cast<size_t>(i)], "rss (\\d+) KB");
    std::sort(std::begin(rss), std::end(rss));
    long reference = number(summary[0], "median of loops 3-3 \\(reference\\) (\\d+) KB");
    EXPECT_EQ(reference, number(loops[2], "rss (\\d+) KB"));
    EXPECT_EQ(number(summary[0], "of the last 3 (\\d+) KB"), rss[1]);
    std::smatch ratio;
    ASSERT_TRUE(std::regex_search(summary[0], ratio, std::regex("\\| ratio (\\d+\\.\\d+) \\|")));
    EXPECT_NEAR(std::stod(ratio[1]), static_cast<double>(rss[1]) / static_cast<double>(reference), 1e-4);
    long peak = number(summary[0], "peak (\\d+) KB");
    for (const auto& line : loops) EXPECT_GE(peak, number(line, "rss (\\d+) KB"));

    EXPECT_FALSE(std::filesystem::exists(run.dataDir() + "/demo")) << "a soak takes no screenshots";
}

TEST(SoakTest, BadSoakOptionsAreRefusedBeforeAnythingStarts) {
    const std::vector<std::string> cases[] = {
        {"--soak"},
        {"--soak", "0"},
        {"--soak", "-2"},
        {"--soak", "three"},
        {"--soak", "2", "--script", "x.txt"},
        {"--soak", "2", "--dumps-only"},
        {"--script", "x.txt", "--dumps-only"},
        {"--ads", "sometimes"},
    };
    for (const auto& extra : cases) {
        SCOPED_TRACE(extra.back());
        LauncherRun run;
        LauncherResult r = run.runDemo(extra);
        EXPECT_EQ(r.exitCode, 2) << r.errors;
        EXPECT_NE(r.errors.find("usage: velloria"), std::string::npos) << r.errors;
        EXPECT_TRUE(r.trace.empty());
    }
}

}  // namespace

namespace {

// The JVM's flags as it prints them at start, e.g. "size_t MaxNewSize = 2097152 {product} {command line}".
long jvmFlag(const std::string& output, const std::string& flag) {
    std::smatch m;
    std::regex line("\\b" + flag + "\\s+=\\s+(\\d+)");
    return std::regex_search(output, m, line) ? std::stol(m[1]) : -1;
}

// Each frame's host calls leave a little garbage in the JVM; the default
// collector on a heap sized from the machine's memory spread it over fresh pages.
TEST(SoakTest, TheHostsJvmCollectsItsGarbageInOneSmallYoungGeneration) {
    const char* previous = std::getenv("JAVA_TOOL_OPTIONS");
    std::string kept = previous ? previous : "";
    setenv("JAVA_TOOL_OPTIONS", "-XX:+PrintFlagsFinal", 1);
    LauncherRun run;
    LauncherResult r = run.run("wait 0.1\n");
    if (previous)
        setenv("JAVA_TOOL_OPTIONS", kept.c_str(), 1);
    else
        unsetenv("JAVA_TOOL_OPTIONS");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    long maxYoung = jvmFlag(r.errors, "MaxNewSize");
    ASSERT_GT(maxYoung, 0) << r.errors.substr(0, 2000);
    EXPECT_LE(maxYoung, 8L << 20);
    EXPECT_TRUE(std::regex_search(r.errors, std::regex("\\bUseSerialGC\\s+=\\s+true")));
}

}  // namespace
