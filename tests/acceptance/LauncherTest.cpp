#include <gtest/gtest.h>
#include <jansson.h>

#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "LauncherRun.h"

namespace {

struct JsonDeleter {
    void operator()(json_t* j) const { json_decref(j); }
};
using Json = std::unique_ptr<json_t, JsonDeleter>;

Json parse(const std::string& text) { return Json(json_loads(text.c_str(), 0, nullptr)); }

std::string field(json_t* object, const char* key) {
    json_t* v = json_object_get(object, key);
    return json_is_string(v) ? json_string_value(v) : "";
}

// Index of the first trace line whose method is `method` (and direction, when given), or -1.
int traceIndex(const std::vector<std::string>& trace, const std::string& method, bool callback = false) {
    for (size_t i = 0; i < trace.size(); ++i) {
        Json line = parse(trace[i]);
        if (!line) continue;
        bool isCallback = field(line.get(), "dir") == "callback";
        if (field(line.get(), "method") == method && isCallback == callback) return static_cast<int>(i);
    }
    return -1;
}

TEST(LauncherTest, ABadScriptLineStopsTheRunNamingTheLineWithExitCodeTwo) {
    struct Case {
        const char* script;
        const char* message;
    } cases[] = {
        {"wait 0.1\n\njump 1 2\n", "line 3"},
        {"tap 10\n", "line 1"},
        {"wait 0.1\ntap-image \"no/such/picture.png\"\n", "line 2"},
        // Past what the runner can count in frames or add to the clock.
        {"wait 1e300\n", "line 1"},
        {"wait 0.1\nclock +1e300\n", "line 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        LauncherRun run;
        LauncherResult r = run.run(c.script);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.errors.find(c.message), std::string::npos) << r.errors;
    }
}

TEST(LauncherTest, AScriptWaitsDumpsTakesAScreenshotAndEndsWithZero) {
    LauncherRun run;
    std::string shot = run.dir().file("shot.png");
    std::string dump = run.dir().file("dump.json");
    LauncherResult r = run.run("wait 0.5\ndump \"" + dump + "\"\nscreenshot \"" + shot + "\"\nquit\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;

    Json state = parse(run.dir().read("dump.json"));
    ASSERT_TRUE(state) << run.dir().read("dump.json");
    EXPECT_NEAR(json_number_value(json_object_get(state.get(), "time")), 0.5, 1e-6);
    json_t* audio = json_object_get(state.get(), "audio");
    ASSERT_TRUE(json_is_object(audio));
    EXPECT_TRUE(json_is_array(json_object_get(audio, "effects")));

    SDL_Surface* picture = IMG_Load(shot.c_str());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->w, 768);
    EXPECT_EQ(picture->h, 1024);
    SDL_FreeSurface(picture);
}

TEST(LauncherTest, TheLaunchStartsAnalyticsThenTheAdServiceInItsOrder) {
    LauncherRun run;
    LauncherResult r = run.run("wait 0.1\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    int analytics = traceIndex(r.trace, "GAStartServices");
    int banner = traceIndex(r.trace, "adMobInitializeBanner");
    int moreApps = traceIndex(r.trace, "cacheMoreApps");
    ASSERT_GE(analytics, 0);
    EXPECT_LT(analytics, banner);
    EXPECT_LT(banner, moreApps);
}

TEST(LauncherTest, SimulatedNetworksAnswerBetweenFramesAfterADelay) {
    struct Case {
        const char* mode;
        const char* callback;  // "" for none
    } cases[] = {{"fill", "bannerLoaded"}, {"nofill", "bannerFailedToLoad"}, {"none", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        LauncherRun run;
        LauncherResult r = run.run("wait 1\n", {"--ads", c.mode});
        ASSERT_EQ(r.exitCode, 0) << r.errors;
        int loaded = traceIndex(r.trace, "bannerLoaded", true);
        int failed = traceIndex(r.trace, "bannerFailedToLoad", true);
        if (std::string(c.callback).empty()) {
            EXPECT_EQ(loaded, -1);
            EXPECT_EQ(failed, -1);
            continue;
        }
        int at = traceIndex(r.trace, c.callback, true);
        ASSERT_GE(at, 0);
        Json line = parse(r.trace[static_cast<size_t>(at)]);
        EXPECT_GT(json_number_value(json_object_get(line.get(), "t")), 0.0) << "never inside the init call";
    }
}

TEST(LauncherTest, AScriptedHostCallbackReachesTheGame) {
    LauncherRun run;
    LauncherResult r = run.run("wait 0.1\nhost bannerFailedToLoad 8\nwait 0.1\n", {"--ads", "none"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_GE(traceIndex(r.trace, "bannerFailedToLoad", true), 0);
    EXPECT_NE(r.log.find("Network: House Ads"), std::string::npos);
}

}  // namespace

namespace {

// The overlay's close-button colour at window point (x, y) of a screenshot.
bool isCloseButtonAt(const std::string& png, int x, int y) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch + x * 4;
    auto near = [](int a, int b) { return a > b - 12 && a < b + 12; };
    bool match = near(p[0], 220) && near(p[1], 40) && near(p[2], 60);
    SDL_FreeSurface(rgba);
    return match;
}

TEST(LauncherTest, AShownInterstitialCoversTheGameUntilItsCloseButtonIsTapped) {
    LauncherRun run;
    std::string during = run.dir().file("during.png"), after = run.dir().file("after.png");
    LauncherResult r = run.run("wait 2.5\ntap-image 0_MainMenuScene/button_play.png\nwait 3\nscreenshot \"" + during +
                                   "\"\ntap 728 984\nwait 0.5\nscreenshot \"" + after + "\"\n",
                               {"--ads", "fill"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_GE(traceIndex(r.trace, "showInterstitial"), 0);
    // A corner of the button, clear of its cross.
    EXPECT_TRUE(isCloseButtonAt(during, 695, 1017)) << "the close button shows over the game";
    EXPECT_FALSE(isCloseButtonAt(after, 695, 1017)) << "closed, the game shows again";
}

}  // namespace
