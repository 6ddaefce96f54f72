#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jansson.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

#include "FrameLayout.h"
#include "LauncherJson.h"
#include "LauncherRun.h"

namespace {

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
        // A finger line says what is wrong with it.
        {"finger 10 down 1 2\n", "line 1: finger: N must be a finger number from 0 to 9"},
        {"wait 0.1\nfinger 1 hop 1 2\n", "line 2: finger: expected: finger N down|move|up X Y"},
        {"finger 1 down 5\n", "line 1: finger: expected: X Y"},
        {"finger 1 cancel 5 5\n", "line 1: finger: takes no arguments"},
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

// The build's class-data archive fits the JVM and the jar: the host's classes,
// and every JDK class the launch needs up to the first frame, are mapped from
// it, not loaded and verified one by one. (A class missing from the archive
// is loaded without a word, only slower.)
TEST(LauncherTest, TheLaunchMapsEveryClassFromTheBuildsClassDataArchive) {
    LauncherRun run;
    const std::string classLog = run.dir().file("classes.txt");
    ASSERT_EQ(setenv("JAVA_TOOL_OPTIONS", ("-Xlog:class+load=info:file=" + classLog).c_str(), 1), 0);
    LauncherResult r = run.runUnrecorded("wait 0.0167\n");
    unsetenv("JAVA_TOOL_OPTIONS");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(r.log.find("class-data archive"), std::string::npos) << r.log;
    std::string classes = run.dir().read("classes.txt");
    for (const char* name : {"com.velloria.host.HostRuntime", "com.tovlasoft.AdNetworks.AdsHandler"}) {
        size_t at = classes.find(std::string(name) + " source: ");
        ASSERT_NE(at, std::string::npos) << name << " was never loaded";
        EXPECT_EQ(classes.substr(at, classes.find('\n', at) - at), std::string(name) + " source: shared objects file");
    }
    std::istringstream lines(classes);
    for (std::string line; std::getline(lines, line);) {
        if (line.find(" source: ") == std::string::npos) continue;
        EXPECT_NE(line.find(" source: shared objects file"), std::string::npos) << line;
    }
}

// The JVM takes an archive that does not fit it without a word, only slower;
// the launcher says so. (An archive made with compressed object pointers does
// not fit a JVM without them.)
TEST(LauncherTest, AClassDataArchiveTheJvmRefusesIsLogged) {
    LauncherRun run;
    ASSERT_EQ(setenv("JAVA_TOOL_OPTIONS", "-XX:-UseCompressedOops", 1), 0);
    LauncherResult r = run.run("wait 0.0167\n");
    unsetenv("JAVA_TOOL_OPTIONS");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_NE(r.log.find("the JVM refused the class-data archive"), std::string::npos) << r.log;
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

#include <httplib.h>

#include <thread>

namespace {

// --config-server: the loading scene starts the request against a local server,
// the good answer becomes the cache, and the game goes on to its next scene.
TEST(LauncherTest, AConfigServerRunIsAnsweredCachedAndLeadsOn) {
    const std::string document = R"({"crossPromoMode": false,
        "adPlacementPriorities": [{"adPlacementTag": "at_launch", "adPriorities": [
            {"adNetworkName": "ADMOB", "adTypeTag": "Banner", "priority": 1}]}],
        "crossPromo": {"crossPromoDetails": [{"priority": 1, "gameImpl": {
            "gameImplementationName": "Tiny Bakery", "icon": "http://127.0.0.1:1/none.png",
            "link": "market://details?id=com.velloria.example.tinybakery",
            "gameImplementationKey": "k", "packageName": "com.velloria.example.tinybakery"}}]}})";
    httplib::Server server;
    int requests = 0;
    server.Get(R"(/rest/game/impl/.*)", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(document, "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });

    LauncherRun run;
    std::string dump = run.dir().file("dump.json");
    LauncherResult r =
        run.run("wait 4\ndump \"" + dump + "\"\n", {"--config-server", "http://127.0.0.1:" + std::to_string(port)});
    server.stop();
    serving.join();

    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(requests, 1);
    EXPECT_NE(r.log.find("SDK::Http Response Game Implementation"), std::string::npos);
    std::ifstream cache(run.dataDir() + "/ads.data");
    std::string cached((std::istreambuf_iterator<char>(cache)), std::istreambuf_iterator<char>());
    EXPECT_EQ(cached, document);
    Json state = parse(run.dir().read("dump.json"));
    ASSERT_TRUE(state);
    json_t* scene = json_object_get(state.get(), "scene");
    json_t* first = json_array_get(json_object_get(scene, "children"), 0);
    EXPECT_EQ(field(first, "class"), "MainMenuScene") << "the loading scene has led on";
}

TEST(LauncherTest, AConfigServerOffThisMachineIsRefused) {
    LauncherRun run;
    LauncherResult r = run.run("wait 0.1\n", {"--config-server", "http://config.example.invalid"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.errors.find("--config-server takes"), std::string::npos) << r.errors;
}

size_t occurrences(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// --self-test: the ad service's report on a fresh service, with the blank
// lines its lines ask for, and no game, host or data folder started.
TEST(LauncherTest, TheSelfTestPrintsItsReportWithItsBlankLinesAndExits) {
    LauncherRun run;
    LauncherResult r = run.runDemo({"--self-test"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    std::string rule;
    for (int i = 0; i < 56; ++i) rule += "x-";
    rule += "x";
    const std::string header = "\n" + rule + "\n" + std::string(42, ' ') + "Tovla Ad Services Test\n" + rule + "\n\n\n";
    EXPECT_TRUE(r.errors.starts_with(header + "- - Test # 1 | Interstitial | Happy Scenario (one placement, no "
                                              "failures) - - \n- - Test End - - \n\n- - Test # 2 |"))
        << r.errors;
    EXPECT_EQ(occurrences(r.errors, "- - Test End - - \n\n"), 8u) << r.errors;
    EXPECT_TRUE(r.errors.ends_with("Network: House Ads\n- - Test End - - \n\n")) << r.errors;
    EXPECT_EQ(occurrences(r.errors, "Method: Show | Network: House Ads"), 5u);
    EXPECT_EQ(r.errors.find("jni:"), std::string::npos) << r.errors;
    EXPECT_FALSE(std::filesystem::exists(run.dataDir()));
    EXPECT_TRUE(r.trace.empty());
}

}  // namespace

namespace {

// The demo plays the whole loop twice; `demoRun` runs it with the given ad mode.
struct DemoRun {
    LauncherRun run;
    LauncherResult result;
    // No script: the launcher plays its demo headless into <data>/demo, with
    // its screenshots or (`dumpsOnly`) with neither screenshots nor painting.
    explicit DemoRun(const char* ads, const char* frame = "768x1024", bool dumpsOnly = false) {
        std::vector<std::string> options = {"--ads", ads, "--frame", frame};
        if (dumpsOnly) options.push_back("--dumps-only");
        result = run.runDemo(options);
    }
    Json dump(const std::string& stem) { return parse(run.dir().read("data/demo/" + stem + ".json")); }
};

bool hasClass(json_t* node, const std::string& cls) {
    if (!node) return false;
    if (field(node, "class") == cls) return true;
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child) if (hasClass(child, cls)) return true;
    return false;
}

// Each node's shown flag and visible part, checked against the window; the grid boxes a list has scrolled away.
void checkVisibleParts(json_t* node, int& hiddenBoxes) {
    json_t* seen = json_object_get(node, "visibleRect");
    bool shown = json_is_true(json_object_get(node, "shown"));
    if (shown) {
        EXPECT_TRUE(json_is_object(seen)) << field(node, "picture");
        if (json_is_object(seen)) {
            double x = json_number_value(json_object_get(seen, "x")), w = json_number_value(json_object_get(seen, "w"));
            EXPECT_GE(x, -0.01);
            EXPECT_LE(x + w, 768.01);
        }
    } else if (field(node, "picture") == "4_ShoesMaker/grid_items/box.png" && json_is_null(seen)) {
        ++hiddenBoxes;
    }
    size_t i;
    json_t* child;
    json_array_foreach(json_object_get(node, "children"), i, child) checkVisibleParts(child, hiddenBoxes);
}

double traceTime(const std::string& line) {
    Json j = parse(line);
    return json_number_value(json_object_get(j.get(), "t"));
}

// The time of the first trace line of `method` whose arguments contain `arg`.
double firstCall(const std::vector<std::string>& trace, const std::string& method, const std::string& arg,
                 double after = -1) {
    for (const auto& line : trace) {
        if (line.find("\"method\": \"" + method + "\"") == std::string::npos) continue;
        if (line.find(arg) == std::string::npos) continue;
        double t = traceTime(line);
        if (t > after) return t;
    }
    return -1;
}

TEST(DemoTest, WithoutFillTheWholeLoopRunsTwiceAndEveryFrameSceneCarriesTheHouseBanner) {
    DemoRun demo("nofill");
    ASSERT_EQ(demo.result.exitCode, 0) << demo.result.errors;
    const char* screens[] = {"05-character-selection", "06-leg-spa",   "09-shoe-making",
                             "11-stockings",           "13-end-scene", "14-character-selection",
                             "18-shoe-making",         "22-end-scene"};
    const char* classes[] = {"CharacterSelectionScene", "LegSpaScene", "ShoesMaking", "StockingScene", "EndScene",
                             "CharacterSelectionScene", "ShoesMaking", "EndScene"};
    for (size_t i = 0; i < std::size(screens); ++i) {
        SCOPED_TRACE(screens[i]);
        Json state = demo.dump(screens[i]);
        ASSERT_TRUE(state);
        json_t* scene = json_object_get(state.get(), "scene");
        EXPECT_TRUE(hasClass(scene, classes[i]));
        EXPECT_TRUE(hasClass(scene, "HouseIconsBannerLayer")) << "house ads after AdMob failed";
    }
    EXPECT_GT(std::filesystem::file_size(demo.run.dir().file("data/demo/01-main-menu.png")), 0u);
    Json menu = demo.dump("01-main-menu");
    EXPECT_FALSE(hasClass(json_object_get(menu.get(), "scene"), "HouseIconsBannerLayer"));
    Json shoes = demo.dump("10-shoes-made");
    int hiddenBoxes = 0;
    checkVisibleParts(json_object_get(shoes.get(), "scene"), hiddenBoxes);
    EXPECT_GT(hiddenBoxes, 0) << "the add-on grid is longer than its view";
}

TEST(DemoTest, TheDumpShowsOnlyWhatLiesInTheWindowAndInItsLists) {
    LauncherRun run;
    LauncherResult r = run.run(
        "wait 2.5\ntap-image 0_MainMenuScene/button_feedback.png\nwait 1.8\n"
        "tap-image TovlaParentalControls/pgx_background.png\n"
        "tap-image TovlaParentalControls/pgx_keypad_base.png\nkey back\nwait 1\n"
        "dump \"" +
        run.dir().file("gate.json") + "\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    // Nothing under the gate's panel answered, and the back key opened no dialog under it.
    for (const auto& line : r.trace) {
        EXPECT_EQ(line.find("Game_Play"), std::string::npos) << line;
        EXPECT_EQ(line.find("showMoreApps"), std::string::npos) << line;
    }
    Json gate = parse(run.dir().read("gate.json"));
    EXPECT_TRUE(hasClass(json_object_get(gate.get(), "scene"), "TovlaParentalGateX"));
    EXPECT_FALSE(hasClass(json_object_get(gate.get(), "scene"), "ExitDialog"));
}

TEST(DemoTest, WithFillTheInterstitialsShowOneAndAHalfSecondsIntoTheirScenes) {
    DemoRun demo("fill");
    ASSERT_EQ(demo.result.exitCode, 0) << demo.result.errors;
    const auto& trace = demo.result.trace;
    // Each screen's analytics screen name marks when it was built.
    double selection = firstCall(trace, "GASendScreenMeasure", "Character Selection");
    double startShown = firstCall(trace, "showInterstitial", "cb_rev_loop");
    ASSERT_GE(selection, 0);
    ASSERT_GE(startShown, 0);
    EXPECT_NEAR(startShown - selection, 1.5, 0.1);
    double end = firstCall(trace, "GASendScreenMeasure", "Final Screen");
    ASSERT_GE(end, 0);
    double endShown = firstCall(trace, "showInterstitial", "cb_rev_loop", end);
    ASSERT_GE(endShown, 0);
    EXPECT_NEAR(endShown - end, 1.5, 0.1);
    Json menu = demo.dump("05-character-selection");
    EXPECT_FALSE(hasClass(json_object_get(menu.get(), "scene"), "HouseIconsBannerLayer")) << "AdMob filled";

    // Each placement is cached again after each show, so every loop shows both
    // ads: two loops and the third character selection, after two at launch.
    auto calls = [&](const std::string& method) {
        return std::count_if(trace.begin(), trace.end(), [&](const std::string& line) {
            return line.find("\"method\": \"" + method + "\"") != std::string::npos &&
                   line.find("\"dir\"") == std::string::npos;
        });
    };
    EXPECT_EQ(calls("showInterstitial"), 5);
    EXPECT_EQ(calls("cacheInterstitial"), 2 + 5);
    Json secondEnd = demo.dump("22-end-scene");
    json_t* shown = json_object_get(json_object_get(secondEnd.get(), "ads"), "interstitials");
    EXPECT_EQ(json_integer_value(json_object_get(json_object_get(shown, "game_start"), "shows")), 2);
    EXPECT_EQ(json_integer_value(json_object_get(json_object_get(shown, "game_end"), "shows")), 2);
}

// Every touch of the demo comes from the scene, so it plays at any frame the
// game scales to, with its ads shown and closed; and on every screen of it
// nothing a player needs is cut off, covered by another button or pushed out
// of the window.
class DemoFrameTest : public ::testing::TestWithParam<const char*> {};

// Only the dumps are judged: the demo paints nothing at the frame, which at the
// large frames took most of its time (DemoTest has the painted demo).
TEST_P(DemoFrameTest, TheWholeLoopRunsTwiceWithEveryScreenInsideTheWindow) {
    DemoRun demo("fill", GetParam(), true);
    ASSERT_EQ(demo.result.exitCode, 0) << demo.result.errors;
    const char* screens[] = {"08-leg-spa-done", "12-stockings-chosen", "13-end-scene", "22-end-scene",
                             "23-character-selection-again"};
    const char* classes[] = {"LegSpaScene", "StockingScene", "EndScene", "EndScene", "CharacterSelectionScene"};
    for (size_t i = 0; i < std::size(screens); ++i) {
        SCOPED_TRACE(screens[i]);
        Json state = demo.dump(screens[i]);
        ASSERT_TRUE(state);
        EXPECT_TRUE(hasClass(json_object_get(state.get(), "scene"), classes[i]));
    }
    EXPECT_GE(firstCall(demo.result.trace, "showInterstitial", "cb_rev_loop"), 0) << "an ad showed and was closed";

    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(GetParam(), "%dx%d", &width, &height), 2);
    FrameLayout layout(VELLORIA_ASSETS_DIR);
    int screensJudged = 0;
    for (const auto& entry : std::filesystem::directory_iterator(demo.run.dir().file("data/demo"))) {
        EXPECT_NE(entry.path().extension(), ".png") << "--dumps-only saves no screenshot";
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().filename().string());
        Json state = demo.dump(entry.path().stem().string());
        ASSERT_TRUE(state);
        ++screensJudged;
        for (const std::string& fault : layout.faults(json_object_get(state.get(), "scene"), width, height))
            ADD_FAILURE() << fault;
    }
    EXPECT_EQ(screensJudged, 23);
}

// The frames of common phones and tablets, in portrait, and one landscape.
INSTANTIATE_TEST_SUITE_P(EveryFrame, DemoFrameTest,
                         ::testing::Values("480x800", "540x960", "576x1024", "600x1024", "720x1280", "800x1280",
                                           "1080x1920", "1080x2340", "1440x3200", "768x1024", "1536x2048", "2048x2732",
                                           "1024x768"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
