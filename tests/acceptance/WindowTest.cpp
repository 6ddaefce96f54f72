// The launcher's window at any size: the picture keeps the frame's shape
// between bars, and the mouse reaches the game through the same transform.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <jansson.h>

#include "LauncherJson.h"
#include "LauncherRun.h"
#include "Letterbox.h"

namespace {

using desktop::Letterbox;

TEST(LetterboxTest, TheFrameFitsTheWindowWithBarsBesideOrAboveItAndTheMouseFollowsThePicture) {
    const struct {
        engine::Size window;
        engine::Rect shown;
        engine::Vec2 click, game;  // a window position and the game point under it
    } cases[] = {
        {{768, 1024}, {0, 0, 768, 1024}, {384, 645}, {384, 379}},                // as opened
        {{384, 512}, {0, 0, 384, 512}, {192, 322.5f}, {384, 379}},               // half size
        {{1152, 1024}, {192, 0, 768, 1024}, {576, 645}, {384, 379}},             // bars beside
        {{400, 2048}, {0, 757.33f, 400, 533.33f}, {200, 1093.27f}, {384, 379}},  // bars above and below
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        Letterbox box({768, 1024}, c.window);
        EXPECT_NEAR(box.shown().minX(), c.shown.minX(), 0.01);
        EXPECT_NEAR(box.shown().minY(), c.shown.minY(), 0.01);
        EXPECT_NEAR(box.shown().size.width, c.shown.size.width, 0.01);
        EXPECT_NEAR(box.shown().size.height, c.shown.size.height, 0.01);
        auto game = box.toGame(c.click);
        ASSERT_TRUE(game);
        EXPECT_NEAR(game->x, c.game.x, 0.05);
        EXPECT_NEAR(game->y, c.game.y, 0.05);
    }
}

TEST(LetterboxTest, APositionOnABarReachesNothingButADragTakenThereStaysAtTheEdge) {
    Letterbox box({768, 1024}, {1152, 1024});
    EXPECT_FALSE(box.toGame({100, 500}));
    EXPECT_FALSE(box.toGame({1000, 500}));
    EXPECT_TRUE(box.toGame({192, 500}));
    engine::Vec2 edge = box.toGameAtEdge({100, 0});
    EXPECT_FLOAT_EQ(edge.x, 0);
    EXPECT_FLOAT_EQ(edge.y, 1024);
}

TEST(LetterboxTest, TheWindowOpensAtTheFrameOrAtTheLargestOfItsShapeInNinetyPercentOfTheDisplay) {
    const struct {
        engine::Size frame, usable, opening;
    } cases[] = {
        {{768, 1024}, {1920, 1200}, {768, 1024}},                                             // fits
        {{768, 1024}, {1920, 1050}, {708, 945}},                                              // 1080 lines less a panel
        {{1080, 2340}, {1920, 1050}, {436, 945}},                                             // a phone frame
        {{2048, 2732}, {3840, 2100}, {1416, 1890}}, {{1024, 768}, {1000, 2000}, {900, 675}},  // too wide
        {{768, 1024}, {0, 0}, {768, 1024}},  // the display's size unknown
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height << " on " << c.usable.width << "x"
                                        << c.usable.height);
        EXPECT_EQ(Letterbox::openingSize(c.frame, c.usable), c.opening);
    }
}

double firstEventTime(const std::vector<std::string>& trace, const std::string& part) {
    for (const auto& line : trace)
        if (line.find(part) != std::string::npos) return json_number_value(json_object_get(parse(line).get(), "t"));
    return -1;
}

bool runsScene(const std::string& dumpText, const std::string& cls) {
    return dumpText.find("\"class\":\"" + cls + "\"") != std::string::npos;
}

// Through the launcher's own window events: SDL resizes its window and a
// mouse press and release arrive as SDL events.
TEST(WindowTest, AResizedWindowPressesTheButtonDrawnUnderTheMouseAndABarReachesNothing) {
    LauncherRun run;
    std::string dumps = run.dir().path();
    LauncherResult r = run.runInWindow(
        "wait 2.5\n"
        "window-size 400 2048\n"
        // On the bar above the picture, where an unscaled frame has its play button.
        "click 384 645\nwait 0.5\n"
        "dump \"" +
            dumps +
            "/bar.json\"\n"
            // The play button as drawn: (384, 379) of the frame.
            "click 200 1093\nwait 2.5\n"
            "dump \"" +
            dumps +
            "/played.json\"\n"
            // The shown ad's close button, at the frame's top-right corner.
            "click 379 778\nwait 0.5\n"
            "screenshot \"" +
            dumps + "/frame.png\"\n",
        {"--ads", "fill"});
    ASSERT_EQ(r.exitCode, 0) << r.errors;
    EXPECT_TRUE(runsScene(run.dir().read("bar.json"), "MainMenuScene"));
    EXPECT_FALSE(runsScene(run.dir().read("bar.json"), "CharacterSelectionScene"));
    double played = firstEventTime(r.trace, "\"Game_Play\"");
    EXPECT_GT(played, 3.0) << "pressed by the second click, not the first";
    EXPECT_TRUE(runsScene(run.dir().read("played.json"), "CharacterSelectionScene"));
    EXPECT_NE(r.log.find("host: closed Chartboost interstitial"), std::string::npos) << "the ad's close button";

    SDL_Surface* frame = IMG_Load((dumps + "/frame.png").c_str());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->w, 768) << "the game keeps its frame";
    EXPECT_EQ(frame->h, 1024);
    SDL_FreeSurface(frame);
}

}  // namespace
