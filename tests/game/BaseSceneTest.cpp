/*
 * Checks what a screen built on BaseScene offers: its bounds, background, particles, common
 * buttons, bonus message, back key and scene changes. Tests build a small FrameScreen through
 * show(), act on it by taps or direct calls, let time pass with wait(), and then read positions,
 * visibility, the music state or the calls HostRecorder collected. Settings on game() or the
 * director go in before show(), because they are to act on the screen as it is built. Draining the
 * recorder empties it, so each later drain sees just the calls made since the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "BaseScene.h"
#include "CharacterSelectionScene.h"
#include "HostRecorder.h"
#include "HouseIconsBannerLayer.h"
#include "MainMenuScene.h"
#include "PlayBonusMessage.h"
#include "ScreenFixture.h"
#include "engine/platform/MessageBox.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Transitions.h"

namespace {

// A screen on the frame with its common buttons, counting its back presses.
class FrameScreen : public BaseScene {
public:
    // withNavButtons decides whether setNavButtons runs at all; the argument passed on is false
    // either way. A screen made without it is what the back key test uses to reach the quitting
    // branch.
    static FrameScreen* create(bool withNavButtons) {
        auto* screen = createScreen<FrameScreen>();
        if (screen && withNavButtons) screen->setNavButtons(false);
        return screen;
    }
    // The base init must succeed before anything is added. The background comes before the
    // buttons, and both are in place before create() goes on to the navigation buttons.
    bool init() override {
        if (!BaseScene::init()) return false;
        setBackground("0_MainMenuScene/background.png");
        addBaseButtons();
        return true;
    }
    // Replaces the base reaction to Back with a counter, so a test can tell one press from none or
    // two without leaving the screen.
    void prevBtnPressed() override { ++backPresses; }
    int backPresses = 0;
};

class BaseSceneTest : public ScreenFixture {
protected:
    // A recorder that fails to start ends the set-up here, and the test body is then skipped. The
    // drain drops calls recorded so far, so that exact comparisons in the tests start from an
    // empty record.
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
        HostRecorder::drain();
    }
    // Puts the screen into a running scene, which taps and timed actions need. Tests that reset
    // the director call this again and go on with the new pointer.
    FrameScreen* show(bool withNavButtons = false) {
        auto* screen = FrameScreen::create(withNavButtons);
        runScene()->addChild(screen);
        return screen;
    }
};

TEST_F(BaseSceneTest, MoveInBoundClampsIntoThePlayArea) {
    auto* screen = show();
    // Fixes the size the limits are taken from. With 768 by 1024 the expected range is x from
    // 307.2 (0.4 of the width) to 576 (0.75) and y from 102.4 (0.1 of the height) to 614.4 (0.6).
    screen->backgroundSize = {768, 1024};
    const struct {
        engine::Vec2 in, out;
    } cases[] = {
        {{100, 900}, {307.2f, 614.4f}},       {{700, 50}, {576, 102.4f}},  {{400, 500}, {400, 500}},
        {{576, 614.4f}, {576, 614.4f}},  // on the bounds: unchanged
        {{307.2f, 102.4f}, {307.2f, 102.4f}}, {{900, -20}, {576, 102.4f}},
    };
    auto* sprite = engine::Sprite::create();
    // Each axis is clamped by itself: (100, 900) is too far left and too high and lands on (307.2,
    // 614.4), while (900, -20) lands on the opposite corner (576, 102.4).
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.x << "," << c.in.y);
        screen->moveInBound(sprite, c.in);
        EXPECT_NEAR(sprite->getPositionX(), c.out.x, 1e-3);
        EXPECT_NEAR(sprite->getPositionY(), c.out.y, 1e-3);
    }
}

// On a frame narrower than 3:4 the design's picture fills the width only:
// the background shows its middle part of the window's shape over the whole
// window, and the screen lays out on it. On 3:4 and wider nothing changes.
TEST_F(BaseSceneTest, TheBackgroundCoversWindowsNarrowerThanThreeToFour) {
    // The shown width is 1024 * window width / window height, centred in the picture. For 480 by
    // 800 that is 614.4, leaving (768 - 614.4) / 2 = 76.8 on the left. The landscape window keeps
    // the whole picture and lays out on 768 * 3 / 4 = 576 points of width.
    const struct {
        engine::Size window;
        engine::Rect shownPixels;  // of the 768 by 1024 picture
        engine::Size layout;
    } cases[] = {
        {{768, 1024}, {0, 0, 768, 1024}, {768, 1024}},
        {{1536, 2048}, {0, 0, 768, 1024}, {1536, 2048}},
        {{1024, 768}, {0, 0, 768, 1024}, {576, 768}},
        {{480, 800}, {76.8f, 0, 614.4f, 1024}, {480, 800}},
        {{1080, 2340}, {147.69231f, 0, 472.61539f, 1024}, {1080, 2340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        // The window and its content scale must be set between the reset and show(), since the
        // background is cut and sized while the screen is built.
        director().reset();
        director().setOpenGLView(engine::GLView::create(c.window));
        director().setContentScaleFactor(GameApplication::contentScaleFor(c.window));
        auto* screen = show();
        engine::Rect shown = screen->background->getTextureRect();
        EXPECT_NEAR(shown.origin.x, c.shownPixels.origin.x, 1e-3);
        EXPECT_NEAR(shown.size.width, c.shownPixels.size.width, 1e-3);
        EXPECT_EQ(shown.size.height, c.shownPixels.size.height);
        EXPECT_NEAR(screen->backgroundSize.width, c.layout.width, 1e-3);
        EXPECT_NEAR(screen->backgroundSize.height, c.layout.height, 1e-3);
        // Centred with a scale of 1: the fit has to come from the content scale and the cut-out
        // part, not from stretching the sprite.
        EXPECT_EQ(screen->background->getPosition(), (engine::Vec2{c.window.width / 2, c.window.height / 2}));
        EXPECT_EQ(screen->background->getScale(), 1.0f);
    }
}

// Confetti drawn for the design: at the content's scale, and over the part
// of the window the background covers (no black bars beside a landscape one).
TEST_F(BaseSceneTest, ParticlesSpreadOverTheBackgroundAtTheContentsScale) {
    // The area is the part of the window under the background. At 1024 by 768 the background is
    // 576 wide, so it starts at (1024 - 576) / 2 = 224 and ends at 800.
    const struct {
        engine::Size window;
        float scale;
        engine::Rect area;  // where particles may start, in window points
    } cases[] = {
        {{768, 1024}, 1.0f, {0, 0, 768, 1024}},
        {{1536, 2048}, 2.0f, {0, 0, 1536, 2048}},
        {{1024, 768}, 0.75f, {224, 0, 576, 768}},
        {{1080, 2340}, 1080 / 768.f, {0, 0, 1080, 2340}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.window.width << "x" << c.window.height);
        director().reset();
        director().setOpenGLView(engine::GLView::create(c.window));
        director().setContentScaleFactor(GameApplication::contentScaleFor(c.window));
        auto* screen = show();
        auto* confetti = engine::ParticleSystem::create("Particles/endgameParticle.plist");
        ASSERT_NE(confetti, nullptr);
        screen->spreadOverBackground(confetti, 50);
        EXPECT_EQ(confetti->getParent(), screen->background);
        EXPECT_FLOAT_EQ(confetti->getScale(), c.scale);
        // The emitter's origin is the middle of the area and the variance is the half extent
        // around it, so converting both to world space gives the centre and the top right corner.
        // In the landscape case the centre is x = 512 and the corner 800: 288 window points, or
        // 384 in the emitter's own units at scale 0.75.
        engine::Vec2 centre = confetti->convertToWorldSpace({0, 0});
        engine::Vec2 reach = confetti->getConfig().sourcePositionVariance;
        engine::Vec2 corner = confetti->convertToWorldSpace(reach);
        EXPECT_NEAR(centre.x, c.area.midX(), 1e-2);
        EXPECT_NEAR(centre.y, c.area.midY(), 1e-2);
        EXPECT_NEAR(corner.x, c.area.maxX(), 1e-2);
        EXPECT_NEAR(corner.y, c.area.maxY(), 1e-2);
    }
}

TEST_F(BaseSceneTest, TheHouseBannerJoinsScreensBuiltWhileHouseAdsAreOnButNeverTheMainMenu) {
    // The last row has house ads on and still expects no banner, which separates the main menu's
    // exception from the switch being off.
    const struct {
        bool houseAds;
        bool mainMenu;
        size_t banners;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.houseAds << c.mainMenu);
        director().reset();
        // Set before the screen is created, because the banner is added while a screen is being
        // built.
        game().isHouseBannerOn = c.houseAds;
        auto* scene = runScene();
        if (c.mainMenu)
            scene->addChild(MainMenuScene::create());
        else
            scene->addChild(FrameScreen::create(false));
        auto banners = all<HouseIconsBannerLayer>(scene);
        ASSERT_EQ(banners.size(), c.banners);
        // Guards the index: two of the three rows expect an empty list.
        if (c.banners) {
            EXPECT_EQ(banners[0]->getZOrder(), 100);
        }
    }
}

TEST_F(BaseSceneTest, CommonButtonsStartFoldedIntoTheMenuButton) {
    auto* screen = show();
    // Positions are derived from the button's own width, so the test holds for another picture
    // size. The camera touches the left edge, with its centre half a width in, at a height of 1024
    // / 1.2, about 853.3.
    float cw = screen->cameraButton->getContentSize().width;
    EXPECT_FLOAT_EQ(screen->cameraButton->getPositionX(), cw * 0.5f);
    EXPECT_FLOAT_EQ(screen->cameraButton->getPositionY(), 1024 / 1.2f);
    engine::Vec2 m = screen->menuButton->getPosition();
    EXPECT_FLOAT_EQ(m.x, cw * 0.5f + screen->menuButton->getContentSize().width);
    EXPECT_FLOAT_EQ(m.y, screen->cameraButton->getPositionY());
    // Folded means stacked on the menu button's exact position and invisible; both matter, as the
    // unfolding moves start from there.
    for (auto* folded : {screen->homeButton, screen->soundButton, screen->replayButton}) {
        EXPECT_EQ(folded->getPosition(), m);
        EXPECT_FALSE(folded->isVisible());
    }
    // The child order is checked along with the count: the three folded buttons come before the
    // menu button, so they lie beneath it when drawn. The count is asserted first so that the
    // indexing below stays in range.
    const auto& order = screen->baseMenu->getChildren();
    ASSERT_EQ(order.size(), 5u);  // no share button unless the player record offers it
    EXPECT_EQ(order[0].get(), screen->homeButton);
    EXPECT_EQ(order[1].get(), screen->replayButton);
    EXPECT_EQ(order[2].get(), screen->soundButton);
    EXPECT_EQ(order[3].get(), screen->menuButton);
    EXPECT_EQ(order[4].get(), screen->cameraButton);
    EXPECT_EQ(screen->baseMenu->getZOrder(), 60);
    EXPECT_TRUE(game().mayShowHouseBanner);
}

TEST_F(BaseSceneTest, TheMenuButtonUnfoldsAndIsInertForItsLongestMove) {
    auto* screen = show();
    // Taken while folded, as the origin that the unfolded offsets are measured from and that the
    // home button must return to.
    engine::Vec2 m = screen->menuButton->getPosition();
    float hw = screen->homeButton->getContentSize().width;
    float sw = screen->soundButton->getContentSize().width;
    float rw = screen->replayButton->getContentSize().width;

    tap(screen->menuButton);
    EXPECT_TRUE(screen->isMenuOpen);
    EXPECT_TRUE(screen->homeButton->isVisible());
    // Still inside the longest move. The menu is enabled again by 0.4 s, so the tap that follows
    // must not fold it.
    wait(0.3);
    tap(screen->menuButton);  // ignored: the menu is still disabled
    EXPECT_TRUE(screen->isMenuOpen);
    wait(0.1);
    // Each button is placed past the full widths of those before it plus a multiple of its own:
    // 1.35 for home, 1.6 for sound, 1.75 for replay. The factors leave gaps between neighbours.
    EXPECT_FLOAT_EQ(screen->homeButton->getPositionX(), m.x + 1.35f * hw);
    EXPECT_FLOAT_EQ(screen->soundButton->getPositionX(), m.x + hw + 1.6f * sw);
    EXPECT_FLOAT_EQ(screen->replayButton->getPositionX(), m.x + hw + sw + 1.75f * rw);
    EXPECT_TRUE(screen->baseMenu->isEnabled());

    tap(screen->menuButton);  // folds back
    EXPECT_FALSE(screen->isMenuOpen);
    // Folding hides the buttons one after another, the farthest first: replay by 0.15 s, sound by
    // 0.25 s and home by 0.4 s. The menu stays disabled until the last has arrived, so the checks
    // at 0.25 s find it still inert.
    wait(0.15);
    EXPECT_FALSE(screen->replayButton->isVisible());
    EXPECT_TRUE(screen->soundButton->isVisible());
    wait(0.1);
    EXPECT_FALSE(screen->soundButton->isVisible());
    EXPECT_TRUE(screen->homeButton->isVisible());
    EXPECT_FALSE(screen->baseMenu->isEnabled());
    wait(0.15);
    EXPECT_FALSE(screen->homeButton->isVisible());
    EXPECT_EQ(screen->homeButton->getPosition(), m);
    EXPECT_TRUE(screen->baseMenu->isEnabled());
}

TEST_F(BaseSceneTest, TheBonusInvitationShowsOnceWithinItsHoldAndGoesDownAfterTwoPointFourSeconds) {
    auto* screen = show();
    screen->showPlayDailyBonusMessage();
    auto* message = screen->bonusMessage;
    ASSERT_NE(message, nullptr);
    // Positions are given in picture heights: a centre at -p is wholly below the window, p * 0.5
    // rests on the bottom edge, and -p * 0.5 is just out of sight.
    float p = message->pictureHeight();
    EXPECT_EQ(message->getParent(), screen);
    EXPECT_EQ(message->getZOrder(), 300);
    EXPECT_FLOAT_EQ(centreOf(message).y, -p);
    wait(0.4);
    EXPECT_NEAR(centreOf(message).y, p * 0.5f, 1e-3);  // resting on the bottom edge
    // Brings the clock to 1.4 s. The second call must neither add a message nor restart the hold,
    // which is why the slide-down is still expected at 2.4 s.
    wait(1.0);
    screen->showPlayDailyBonusMessage();  // a second locked item within the hold
    EXPECT_EQ(all<PlayBonusMessage>(running()).size(), 1u);
    wait(0.95);  // 2.35 s
    EXPECT_NEAR(centreOf(message).y, p * 0.5f, 1e-3);
    EXPECT_TRUE(screen->isBonusMessageShown);
    // The flag drops when the slide starts, not when it ends, so from here a new request counts as
    // a fresh one.
    wait(0.1);  // 2.45 s: on its way down
    EXPECT_FALSE(screen->isBonusMessageShown);
    EXPECT_GT(std::abs(centreOf(message).y - p * 0.5f), 0.5f);  // a back-in ease lifts it first
    wait(0.4);
    EXPECT_NEAR(centreOf(message).y, -p * 0.5f, 1e-3);

    // From the start of the slide-down a new tap brings it straight back up.
    screen->showPlayDailyBonusMessage();
    // Past the 2.4 s hold but before the slide down has finished, so the next call meets a message
    // in motion.
    wait(2.5);
    screen->showPlayDailyBonusMessage();
    wait(0.4);
    EXPECT_NEAR(centreOf(message).y, p * 0.5f, 1e-3);
}

TEST_F(BaseSceneTest, HidingBeforeAnyMessageDoesNothing) {
    auto* screen = show();
    // No message has been created yet, so hiding must cope with a null bonusMessage and must not
    // create one.
    screen->hidePlayDailyBonusMessage();
    EXPECT_EQ(screen->bonusMessage, nullptr);
    EXPECT_EQ(first<PlayBonusMessage>(running()), nullptr);
}

TEST_F(BaseSceneTest, TheBackKeyFollowsTheBackButtonEvenHiddenAndQuitsWithoutOne) {
    auto* screen = show(true);
    // The key depends on the button's existence, not on its visibility: hidden, it still leads to
    // prevBtnPressed and does not end the game.
    screen->backButton->setVisible(false);
    backKey();
    EXPECT_EQ(screen->backPresses, 1);
    EXPECT_FALSE(director().isEndRequested());

    director().reset();
    // Music has to be playing first, or the paused state expected after quitting would show
    // nothing.
    audio().playBackgroundMusic("Sounds/background_loop.wav", true);
    show(false);
    backKey();
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_EQ(audio().getMusicState(), engine::AudioEngine::MusicState::Paused);
}

TEST_F(BaseSceneTest, NavigationButtonsSitAtTheBottomCorners) {
    auto* screen = show(true);
    // The next button exists but starts hidden. Its centre is half a width in from the right edge
    // at 768, and 102.4 is a tenth of the 1024 height.
    EXPECT_FALSE(screen->nextButton->isVisible());
    EXPECT_FLOAT_EQ(screen->nextButton->getPositionX(), 768 - screen->nextButton->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(screen->nextButton->getPositionY(), 102.4f);
    EXPECT_FLOAT_EQ(screen->backButton->getPositionX(), screen->backButton->getContentSize().width * 0.5f);
    EXPECT_EQ(screen->navMenu->getZOrder(), 150);
    tap(screen->backButton);
    EXPECT_EQ(screen->backPresses, 1);
}

TEST_F(BaseSceneTest, AnUnreplacedNextButtonShowsAnAssertion) {
    std::vector<std::string> titles, texts;
    // The handler keeps references to the two local vectors, so it must not outlive this test. The
    // call returns the handler that was installed before.
    auto previous = engine::setMessageBoxHandler([&](const std::string& title, const std::string& text) {
        titles.push_back(title);
        texts.push_back(text);
    });
    show(true)->nextBtnPressed();
    // Restored ahead of the assertions, because a failing ASSERT leaves the function at once and
    // would skip it.
    engine::setMessageBoxHandler(previous);
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], "Assert error");
    EXPECT_NE(texts[0].find("BaseScene"), std::string::npos);
    EXPECT_NE(texts[0].find("nextBtnPressed"), std::string::npos);
}

TEST_F(BaseSceneTest, TheSoundButtonShowsAndTogglesTheMuteSwitch) {
    audio().playBackgroundMusic("Sounds/background_loop.wav", true);
    // Set before the screen is built, so the button's first picture must come from the stored
    // switch rather than from a click.
    game().isSoundMuted = true;
    auto* screen = show();
    EXPECT_EQ(pictureOf(screen->soundButton->getNormalImage()), "BaseScene/button_mute.png");
    screen->onSoundButtonClicked();
    EXPECT_FALSE(game().isSoundMuted);
    EXPECT_EQ(audio().getMusicState(), engine::AudioEngine::MusicState::Playing);
    EXPECT_EQ(pictureOf(screen->soundButton->getNormalImage()), "BaseScene/button_sound.png");
    // The selected picture has to change with the normal one, or a press would flash the old
    // state.
    EXPECT_EQ(pictureOf(screen->soundButton->getSelectedImage()), "BaseScene/button_sound.png");
    screen->onSoundButtonClicked();
    EXPECT_TRUE(game().isSoundMuted);
    EXPECT_EQ(audio().getMusicState(), engine::AudioEngine::MusicState::Paused);
    EXPECT_EQ(pictureOf(screen->soundButton->getNormalImage()), "BaseScene/button_mute.png");
    // Effects still sound while muted.
    tap(screen->cameraButton);
    EXPECT_TRUE(isPlaying("Sounds/camera.wav"));
}

TEST_F(BaseSceneTest, TheCameraFlashesWhiteThenAsksTheHostForAScreenshot) {
    auto* screen = show();
    tap(screen->cameraButton);
    // One analytics event at the tap and no screenshot request yet; the same event comes a second
    // time together with the request once the flash is over.
    EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{"GASendEvent Engagement|Share|Picture"});
    EXPECT_TRUE(isPlaying("Sounds/camera.wav"));
    auto flashes = all<engine::LayerColor>(screen, [](engine::LayerColor* l) { return l->getZOrder() == 99; });
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->getOpacity(), 255);
    EXPECT_EQ(flashes[0]->getColor(), engine::Color3B::white());
    // Just short of the flash's end nothing more may reach the host. The next 0.1 s takes the
    // clock to 1.05 s, when the layer is fully transparent and the save is requested.
    wait(0.95);
    EXPECT_TRUE(HostRecorder::drain().empty());
    wait(0.1);
    EXPECT_EQ(flashes[0]->getOpacity(), 0);
    EXPECT_EQ(HostRecorder::drain(),
              (std::vector<std::string>{"GASendEvent Engagement|Share|Picture", "saveScreenshotToGallery leg_spa"}));
    EXPECT_EQ(flashes[0]->getParent(), screen);  // stays, invisible
}

TEST_F(BaseSceneTest, TheShareButtonIsOfferedOnlyByThePlayerRecordAndPostsTheStory) {
    // Needed before show(), as the share button joins the menu during building. Its height, 1024 *
    // 0.7 = 716.8, puts it below the camera button.
    game().player->showShareButton = true;
    auto* screen = show();
    ASSERT_EQ(screen->shareButton->getParent(), screen->baseMenu);
    EXPECT_FLOAT_EQ(screen->shareButton->getPositionY(), 1024 * 0.7f);
    tap(screen->shareButton);
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    EXPECT_EQ(HostRecorder::drain(), (std::vector<std::string>{"GASendEvent Networking|Share|FBConnect",
                                                               "postFBStory Check out Velloria by Zundrova!!"}));
}

TEST_F(BaseSceneTest, HomeAndReplayLeadThroughWhiteToTheirScreens) {
    const struct {
        bool home;
        std::vector<std::string> calls;
    } cases[] = {{true, {"GASendEvent Engagement|Button|Home"}}, {false, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.home ? "home" : "replay");
        director().reset();
        auto* screen = show();
        // Drops what building the first screen sent, leaving the calls caused by the click and by
        // the screen it leads to.
        HostRecorder::drain();
        if (c.home)
            screen->onHomeButtonClicked();
        else
            screen->onRefreshButtonClicked();
        EXPECT_TRUE(isPlaying("Sounds/click.wav"));
        auto calls = HostRecorder::drain();
        // The main menu sends its screen name as it is built.
        std::erase(calls, "GASendScreenMeasure Home Screen");
        std::erase(calls, "GASendScreenMeasure Character Selection");
        // rfind with position 0 matches at the start alone, so this removes calls beginning with
        // NN_ and keeps those that merely contain it.
        std::erase_if(calls, [](const std::string& call) { return call.rfind("NN_", 0) == 0; });
        EXPECT_EQ(calls, c.calls);
        // The scene change takes effect on the next frame, so the fade can be seen as the running
        // scene after one frame. By 0.5 s it has given way to the target screen.
        frames(1);
        auto* fade = dynamic_cast<engine::TransitionFade*>(running());
        ASSERT_NE(fade, nullptr);
        EXPECT_EQ(fade->getColor(), engine::Color3B::white());
        wait(0.5);
        if (c.home)
            EXPECT_NE(first<MainMenuScene>(running()), nullptr);
        else
            EXPECT_NE(first<CharacterSelectionScene>(running()), nullptr);
    }
}

}  // namespace
