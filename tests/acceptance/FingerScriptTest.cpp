// Scripts with several fingers, and touches that end with their screen, as a
// player meets them through the launcher: the background and a shown ad
// cancel a finger that is down, a second finger leaves the held tool alone,
// and the camera's photo is the screen at the tap.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "LauncherJson.h"
#include "LauncherRun.h"

namespace {

// Trace lines of the game's host calls that carry both texts.
int calls(const std::vector<std::string>& trace, const std::string& method, const std::string& arg) {
    int n = 0;
    for (const auto& line : trace) n += line.find(method) != std::string::npos && line.find(arg) != std::string::npos;
    return n;
}

// The first node of a scene dump, depth first, that the test accepts.
json_t* findNode(json_t* node, const std::function<bool(json_t*)>& match) {
    if (!json_is_object(node)) return nullptr;
    if (match(node)) return node;
    json_t* children = json_object_get(node, "children");
    for (size_t i = 0; i < json_array_size(children); ++i)
        if (json_t* found = findNode(json_array_get(children, i), match)) return found;
    return nullptr;
}

// The share of sampled pixels in which two pictures of one size differ clearly.
double differingShare(const std::string& a, const std::string& b) {
    SDL_Surface* pa = IMG_Load(a.c_str());
    SDL_Surface* pb = IMG_Load(b.c_str());
    double share = 1;
    if (pa && pb && pa->w == pb->w && pa->h == pb->h) {
        SDL_Surface* ra = SDL_ConvertSurfaceFormat(pa, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_Surface* rb = SDL_ConvertSurfaceFormat(pb, SDL_PIXELFORMAT_RGBA32, 0);
        int differ = 0, total = 0;
        for (int y = 0; y < ra->h; y += 8)
            for (int x = 0; x < ra->w; x += 8) {
                const Uint8* p = static_cast<const Uint8*>(ra->pixels) + y * ra->pitch + x * 4;
                const Uint8* q = static_cast<const Uint8*>(rb->pixels) + y * rb->pitch + x * 4;
                bool apart = false;
                for (int c = 0; c < 3; ++c) apart = apart || std::abs(p[c] - q[c]) > 24;
                differ += apart;
                ++total;
            }
        share = static_cast<double>(differ) / total;
        SDL_FreeSurface(ra);
        SDL_FreeSurface(rb);
    }
    if (pa) SDL_FreeSurface(pa);
    if (pb) SDL_FreeSurface(pb);
    return share;
}

constexpr const char* kPlay = "0_MainMenuScene/button_play.png";

// A finger on PLAY when the game goes to the background taps nothing when it
// lifts after the return; a new tap plays.
TEST(FingerScriptTest, PauseCancelsTheFingerThatIsDown) {
    LauncherRun run;
    LauncherResult r = run.run(std::string("wait 2.5\ndown-image ") + kPlay + " 0.5 0.5\npause\nwait 0.5\nresume\n" +
                               "up-image " + kPlay + " 0.5 0.5\nwait 1.5\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(calls(r.trace, "GASendScreenMeasure", "Character Selection"), 0);

    LauncherRun again;
    r = again.run(std::string("wait 2.5\ndown-image ") + kPlay + " 0.5 0.5\nfinger 1 down 20 20\nfinger 1 cancel\n" +
                  "up-image " + kPlay + " 0.5 0.5\nwait 1.5\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_EQ(calls(r.trace, "GASendScreenMeasure", "Character Selection"), 1) << "another finger's cancel";
}

// The character selection asks for its interstitial 1.5 s in; a finger put on
// a girl before it shows taps nothing under it, nor after it closes.
TEST(FingerScriptTest, AFingerDownWhenAnAdOpensTapsNothing) {
    LauncherRun run;
    const std::string girl = "Grid/Characters/Character_1/selection.png";
    LauncherResult r = run.run(std::string("wait 2.5\ntap-image ") + kPlay + "\nwait 1.2\ndown-image " + girl +
                                   " 0.5 0.5\nwait 3\nclose-ad\nwait 0.5\nup-image " + girl + " 0.5 0.5\nwait 1.5\n",
                               {"--ads", "fill"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(calls(r.trace, "GASendScreenMeasure", "Character Selection"), 1);
    ASSERT_GE(calls(r.trace, "showInterstitial", ""), 1) << "the ad showed";
    EXPECT_EQ(calls(r.trace, "GASendScreenMeasure", "Washing Screen"), 0);
}

// Finger 0 holds the razor on the leg; finger 1 touches, slides and lifts
// beside it: the razor stays held where finger 0 has it.
TEST(FingerScriptTest, ASecondFingerLeavesTheHeldToolAlone) {
    LauncherRun run;
    const std::string razor = "3_LegSpaScene/Tools/tool_razor.png";
    const std::string background = "3_LegSpaScene/background.png";
    std::string dump = run.dir().file("dump.json");
    LauncherResult r =
        run.run(std::string("wait 2.5\ntap-image ") + kPlay +
                "\nwait 2.5\ntap-image Grid/Characters/Character_1/selection.png\nwait 2.5\n" +
                "scroll-to-image Grid/GridButtons/button_razor.png\n" +
                "tap-image Grid/GridButtons/button_razor.png\nwait 1.2\n" + "down-image " + razor +
                " 0.5 0.5\nmove-image " + background + " 0.6875 0.5029\n" +
                "finger 1 down 700 300\nfinger 1 move 650 320\nfinger 1 up 650 320\n" + "dump \"" + dump + "\"\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    Json state = parse(run.dir().read("dump.json"));
    ASSERT_TRUE(state);
    json_t* tool =
        findNode(json_object_get(state.get(), "scene"), [&](json_t* n) { return field(n, "picture") == razor; });
    ASSERT_NE(tool, nullptr) << run.dir().read("dump.json").substr(0, 400);
    EXPECT_EQ(json_integer_value(json_object_get(tool, "tag")), 41) << "still held";
}

// The menu unfolded, a photo, and at once on to a new selection through white:
// the photo shows the screen as it was at the tap.
TEST(FingerScriptTest, ThePhotoIsTheScreenAtTheCameraTap) {
    LauncherRun run;
    std::string before = run.dir().file("before.png");
    LauncherResult r = run.run(std::string("wait 2.5\ntap-image ") + kPlay +
                               "\nwait 3\ntap-image BaseScene/button_menu.png\nwait 1\nscreenshot \"" + before +
                               "\"\ntap-image BaseScene/button_camera.png\nwait 0.1\n" +
                               "tap-image BaseScene/button_replay.png\nwait 2\n");
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    ASSERT_EQ(calls(r.trace, "saveScreenshotToGallery", "leg_spa"), 1);
    std::string photo = run.dataDir() + "/gallery/leg_spa-1.png";
    EXPECT_LT(differingShare(photo, before), 0.05) << photo;
}

}  // namespace
