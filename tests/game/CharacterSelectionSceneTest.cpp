/*
 * Drives the character selection screen frame by frame and reads the outcome from the nodes, the
 * playing sounds and the recorded host calls. SetUp launches the game and empties the record, so
 * what a test drains later was caused by its own steps. Most tests enter through open(), which has
 * already run one frame when it returns. Timed behaviour is pinned by looking shortly before and
 * shortly after the expected moment.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "HostRecorder.h"
#include "LegSpaScene.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "TovlaAdServiceX.h"

namespace {

class CharacterSelectionSceneTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Recording has to run before the launch, and the drain after it drops the launch's own
        // calls, which would otherwise be counted by the tests.
        ASSERT_TRUE(HostRecorder::start());
        launch();  // the ad service starts with the launch
        HostRecorder::drain();
    }
    // Replaces the main menu as its play button does, without the button's transition.
    CharacterSelectionScene* open() {
        director().replaceScene(CharacterSelectionScene::scene());
        // One frame makes the new scene the running one, so that it can be found. The screen's
        // animations are therefore one frame old when a test receives it. The result is null if
        // the screen is not there.
        frames(1);
        return first<CharacterSelectionScene>(running());
    }
    static bool shows(const std::vector<std::string>& calls, const std::string& prefix) {
        // rfind with position 0 matches only at the start of the string, so a call is found
        // whatever arguments follow its name.
        return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
};

TEST_F(CharacterSelectionSceneTest, TheGirlsSlideInFromTheLeftToTheirPlaces) {
    auto* screen = open();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->items.size(), 2u);
    float bw = screen->backgroundSize.width, bh = screen->backgroundSize.height;
    EXPECT_EQ(screen->girlsMenu->getParent(), screen->background);
    EXPECT_EQ(screen->girlsMenu->getZOrder(), 20);
    // The end places are fractions of the background's size, not fixed pixels, and are listed in
    // the order of the items.
    const struct {
        float x, y;
        const char* picture;
    } ends[] = {{0.63f * bw, 0.53f * bh, "Grid/Characters/Character_1/selection.png"},
                {0.35f * bw, 0.18f * bh, "Grid/Characters/Character_2/selection.png"}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_LT(screen->items[i]->getPositionX(), 0.0f) << i;  // still coming in from off the left edge
        EXPECT_EQ(pictureOf(screen->items[i]->getNormalImage()), ends[i].picture);
    }
    // One second is enough for the slide to end; from then on the positions must match exactly.
    wait(1.0);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(screen->items[i]->getPositionX(), ends[i].x);
        EXPECT_FLOAT_EQ(screen->items[i]->getPositionY(), ends[i].y);
    }
}

TEST_F(CharacterSelectionSceneTest, TheGirlsStartSmallAndBreatheInTwoSteps) {
    auto* screen = open();
    auto* girl = screen->items[0].get();
    // The tolerance is wider here than below because the frame run by open() has already changed
    // the scale a little.
    EXPECT_NEAR(girl->getScaleX(), 0.7f, 0.01f);
    wait(0.75);
    EXPECT_NEAR(girl->getScaleX(), 1.03f, 1e-3);
    EXPECT_NEAR(girl->getScaleY(), 0.98f, 1e-3);
    wait(0.75);
    EXPECT_NEAR(girl->getScaleX(), 0.97f, 1e-3);
    EXPECT_NEAR(girl->getScaleY(), 1.02f, 1e-3);
    // Two steps of 0.75 s make one full breath, so 1.5 s later the girl is back at the same scale.
    wait(1.5);
    EXPECT_NEAR(girl->getScaleX(), 0.97f, 1e-3);
}

TEST_F(CharacterSelectionSceneTest, SelectVoiceAtOnceAndTheSpringAfterEightTenths) {
    open();
    EXPECT_TRUE(isPlaying("Sounds/select.wav"));
    EXPECT_FALSE(isPlaying("Sounds/spring.wav"));
    // With the frame from open() this is about 0.77 s, just short of 0.8 s; the next wait brings
    // it to about 0.87 s.
    wait(0.75);
    EXPECT_FALSE(isPlaying("Sounds/spring.wav"));
    wait(0.1);
    EXPECT_TRUE(isPlaying("Sounds/spring.wav"));
    auto calls = HostRecorder::drain();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "GASendScreenMeasure Character Selection"), 1);
}

TEST_F(CharacterSelectionSceneTest, AsksForTheGameStartInterstitialOnceOneAndAHalfSecondsIn) {
    // An interstitial must be ready for "game_start" before the screen opens, or there would be
    // none to show. The drain then drops any calls made by this preparation.
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_InterstitialReady(TovlaAdServiceX::kChartboost, "game_start");
    HostRecorder::drain();
    director().replaceScene(CharacterSelectionScene::scene());
    // The two waits end at 1.45 s and 1.55 s, on either side of the expected 1.5 s. Each drain
    // empties the record, so every check sees only the calls of its own interval.
    wait(1.45);
    EXPECT_FALSE(shows(HostRecorder::drain(), "CB.showInterstitial"));
    wait(0.1);
    EXPECT_TRUE(shows(HostRecorder::drain(), "CB.showInterstitial"));
    // Three more seconds are twice the delay, long enough to catch a timer that repeats.
    wait(3.0);
    EXPECT_FALSE(shows(HostRecorder::drain(), "CB.showInterstitial"));
}

TEST_F(CharacterSelectionSceneTest, ATappedGirlBecomesThePlayersAndTheLegSpaFollows) {
    const struct {
        size_t index;
        const char* label;
    } cases[] = {{0, "WhiteGirl"}, {1, "BlackGirl"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh launch for each girl keeps the first case's choice and scene out of the second.
        launch();
        auto* screen = open();
        // The girls start beyond the left edge, so the tap has to wait until they can be hit.
        wait(1.0);  // in place
        // Drops the calls made by opening the screen, so the single event counted below belongs to
        // the tap.
        HostRecorder::drain();
        tap(screen->items[c.index]);
        EXPECT_EQ(game().player->selectedCharacter, game().characters[c.index].get());
        EXPECT_TRUE(isPlaying("Sounds/click.wav"));
        auto calls = HostRecorder::drain();
        EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("GASendEvent Game_Play|Selection|") + c.label), 1);
        // Leaves time for the scene change to finish: the leg spa must be running and the
        // selection screen gone.
        wait(0.6);
        EXPECT_NE(first<LegSpaScene>(running()), nullptr);
        EXPECT_EQ(first<CharacterSelectionScene>(running()), nullptr);
    }
}

TEST_F(CharacterSelectionSceneTest, NoShareButtonEvenWhenAPlayThroughOfferedIt) {
    // Set before opening, because it is the opening of the screen that must clear it.
    game().player->showShareButton = true;
    auto* screen = open();
    EXPECT_FALSE(game().player->showShareButton);
    ASSERT_NE(screen->shareButton, nullptr);
    // The button is still created, but it has no parent and so is never drawn or found in the
    // scene.
    EXPECT_EQ(screen->shareButton->getParent(), nullptr);
    EXPECT_EQ(button(running(), "BaseScene/button_fb.png"), nullptr);
}

TEST_F(CharacterSelectionSceneTest, CornerButtonsSitLowerWithTheFoldedOnesBehindTheMenuButton) {
    auto* screen = open();
    float cameraHalf = screen->cameraButton->getContentSize().width * 0.5f;
    EXPECT_FLOAT_EQ(screen->cameraButton->getPositionX(), cameraHalf);
    EXPECT_FLOAT_EQ(screen->cameraButton->getPositionY(), 1024 / 1.32f);
    // The menu button stands one menu button's width to the right of the camera button, whose x is
    // half its own width. The shared height of 1024 / 1.32 is about 775.8.
    EXPECT_FLOAT_EQ(screen->menuButton->getPositionX(), cameraHalf + screen->menuButton->getContentSize().width);
    EXPECT_FLOAT_EQ(screen->menuButton->getPositionY(), 1024 / 1.32f);
    for (auto* folded : {screen->homeButton, screen->soundButton, screen->replayButton}) {
        EXPECT_EQ(folded->getPosition(), screen->menuButton->getPosition());
        EXPECT_FALSE(folded->isVisible());
    }
    auto titles = sprites(screen->background, "1_CharacterSelectionScene/title.png");
    ASSERT_EQ(titles.size(), 1u);
    // A title 100 high would sit 160 below the background's top edge.
    EXPECT_FLOAT_EQ(titles[0]->getPositionY(),
                    screen->backgroundSize.height - 1.6f * titles[0]->getContentSize().height);
}

TEST_F(CharacterSelectionSceneTest, BackKeyWithoutABackButtonPausesTheMusicAndQuits) {
    open();
    // Music must be playing first, or the paused state below would not show that the key caused
    // it.
    EXPECT_EQ(audio().getMusicState(), engine::AudioEngine::MusicState::Playing);
    backKey();
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_EQ(audio().getMusicState(), engine::AudioEngine::MusicState::Paused);
}

}  // namespace
