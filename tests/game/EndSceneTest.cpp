/*
 * Checks the scene that closes a round: the girl in her chosen items, the camera flash and photo
 * frame, the music and voice-overs, the interstitial and the ways out. The tests set the choices
 * and the mute flag on the shared player and game objects, then start the scene, which shows them
 * from its first frame. Time moves on just through wait() and frames(), so timed effects are
 * checked on both sides of their moment. One test reaches the scene by tapping through the earlier
 * screens, and the last one compares rendered pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "DressingSceneFixture.h"
#include "EndScene.h"
#include "ShoesMaking.h"
#include "StockingScene.h"
#include "TovlaAdServiceX.h"
#include "engine/scene/LayerColor.h"

namespace {

using engine::AudioEngine;
using engine::Sprite;
using engine::Vec2;

class EndSceneTest : public DressingSceneFixture {
protected:
    // Writes the four choices straight to the player, with null for a choice not made. Call it
    // before starting the scene, as the tests here do, since they check the look right after the
    // start.
    void choose(Heel* heel, Strap* strap, Stocking* stocking, LegDecoration* decoration) {
        player().selectedHeel = heel;
        player().selectedStrap = strap;
        player().selectedStocking = stocking;
        player().selectedLegDecoration = decoration;
    }
    engine::MenuItemSprite* nextGirl(EndScene* end) { return button(end, "Images/8_EndScene/nxt_character.png"); }
    // Leaves through the next-girl button and lets the fade end.
    void leave(EndScene* end) {
        // A failed ASSERT in this helper ends the helper and not the test that called it, so a
        // caller that needs the new screen checks for it again.
        ASSERT_NE(nextGirl(end), nullptr);
        tap(nextGirl(end));
        wait(0.6);
        ASSERT_NE(screen<CharacterSelectionScene>(), nullptr);
    }
};

TEST_F(EndSceneTest, TheGirlWearsHerFinishedLookWithEachEmptyChoiceLeftOff) {
    // The rows cover both girls fully dressed, then two complementary gaps (no heel and stocking,
    // no strap and decoration), then nothing at all. The girl is an index, 0 or 1, and also
    // decides the picture folders below.
    struct Case {
        size_t girl;
        Heel* heel;
        Strap* strap;
        Stocking* stocking;
        LegDecoration* decoration;
    } cases[] = {
        {1, game().heels[6], game().straps[7], game().stockings[2], game().legDecorations[8]},
        {0, game().heels[8], game().straps[6], game().stockings[4], game().legDecorations[6]},
        {1, nullptr, game().straps[6], nullptr, game().legDecorations[7]},
        {1, game().heels[7], nullptr, game().stockings[0], nullptr},
        {0, nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        player().selectedCharacter = game().characters[c.girl];
        choose(c.heel, c.strap, c.stocking, c.decoration);
        EndScene* end = start<EndScene>();
        ASSERT_NE(end, nullptr);
        Sprite* girl = end->getGirl();
        ASSERT_NE(girl, nullptr);
        // The folder carries the number that the character path needs: for index 0, "girl_1/" has
        // "1" at position 5, which gives "Grid/Characters/Character_1/girl.png".
        std::string set = c.girl == 0 ? "girl_1/" : "girl_2/";
        EXPECT_EQ(girl->getPictureName(), "Grid/Characters/Character_" + set.substr(5, 1) + "/girl.png");
        EXPECT_EQ(girl->getParent(), end->background);
        EXPECT_FLOAT_EQ(girl->getScale(), 0.7f);
        engine::Size b = end->backgroundSize, g = girl->getContentSize();
        EXPECT_EQ(girl->getPosition(), Vec2(0.54f * b.width, 0.26f * b.height));

        // The expected list holds a name for each choice that is not null, so the last row expects
        // an empty list. The stocking's path also depends on the girl, while the other three items
        // supply their whole names themselves.
        std::vector<std::string> expected;
        if (c.heel) expected.push_back(c.heel->getStockingHeelImageName());
        if (c.strap) expected.push_back(c.strap->getStockingStrapImageName());
        if (c.stocking) expected.push_back("5_StockingScene/stockings/" + set + c.stocking->imageName + ".png");
        if (c.decoration) expected.push_back(c.decoration->getInGameImageName());
        auto worn = pictureNamesIn(girl);
        // Both lists are sorted because the order of the parts is not the point here. A part worn
        // twice would still fail, since the lists would differ in length.
        std::sort(worn.begin(), worn.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(worn, expected);
        // Placed by her unscaled size: the parts shrink with her.
        if (c.heel) {
            Sprite* heel = picturesIn(girl, c.heel->getStockingHeelImageName())[0];
            EXPECT_EQ(heel->getPosition(), Vec2(0.31f * g.width, 0.1255f * g.height));
            EXPECT_FLOAT_EQ(heel->getScale(), 0.63f);
        }
        if (c.decoration) {
            Sprite* decoration = picturesIn(girl, c.decoration->getInGameImageName())[0];
            EXPECT_EQ(decoration->getPosition(), Vec2(0.425f * g.width, 0.57f * g.height));
            EXPECT_EQ(decoration->getZOrder(), 10);
        }
        // Counts the child nodes themselves, so an extra child fails even if it adds no picture
        // name. In the last row she must have none.
        EXPECT_EQ(girl->getChildren().size(), expected.size()) << "nothing else on her";
    }
}

TEST_F(EndSceneTest, SetUpFlashesFramesThePhotoAndShowsTheChairBodyParticlesAndNextGirl) {
    EndScene* end = start<EndScene>();
    ASSERT_NE(end, nullptr);
    // The layer and the frame are read again after the wait below, so both must stay alive when
    // their effects end: the flash fades to opacity 0 instead of being removed.
    auto flashes = all<engine::LayerColor>(end);
    ASSERT_EQ(flashes.size(), 1u);
    EXPECT_EQ(flashes[0]->getZOrder(), 99);
    EXPECT_GT(flashes[0]->getOpacity(), 200);
    auto frames_ = picturesIn(end->background, "8_EndScene/frame.png");
    ASSERT_EQ(frames_.size(), 1u);
    // The frame starts at under a tenth of its size and must be at full size within the second
    // waited below. The camera sound is likewise silent now and playing by then.
    EXPECT_LT(frames_[0]->getScale(), 0.1f);
    EXPECT_FALSE(isPlaying("Sounds/camera.wav"));

    ASSERT_EQ(picturesIn(end->background, "8_EndScene/chair.png").size(), 1u);
    EXPECT_EQ(picturesIn(end->background, "8_EndScene/chair.png")[0]->getZOrder(), 1);
    // No character is chosen in this test, so the second girl's body comes from the player state
    // the fixture starts with.
    ASSERT_EQ(picturesIn(end->background, "Grid/Characters/Character_2/end_body.png").size(), 1u);
    EXPECT_EQ(picturesIn(end->background, "Grid/Characters/Character_2/end_body.png")[0]->getZOrder(), 3);
    auto particles = particlesIn(end->background);
    ASSERT_EQ(particles.size(), 1u);
    EXPECT_EQ(particles[0]->getZOrder(), 50);
    EXPECT_EQ(particles[0]->getPosition(), end->background->getPosition());
    auto* next = nextGirl(end);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getPosition(), Vec2(0.75f * end->backgroundSize.width, 0.18f * end->backgroundSize.height));
    // The button sits in a container of its own on the background, so the drawing order is checked
    // on that container and not on the button.
    EXPECT_EQ(next->getParent()->getParent(), end->background);
    EXPECT_EQ(next->getParent()->getZOrder(), 100);
    EXPECT_EQ(end->nextButton, nullptr);
    EXPECT_EQ(end->backButton, nullptr);

    wait(1.0);
    EXPECT_EQ(flashes[0]->getOpacity(), 0);
    EXPECT_FLOAT_EQ(frames_[0]->getScale(), 1.0f);
    EXPECT_TRUE(isPlaying("Sounds/camera.wav"));
}

TEST_F(EndSceneTest, MusicIsTheEndTrackThenTheRegularOneAndStaysPausedWhenMuted) {
    for (bool muted : {false, true}) {
        SCOPED_TRACE(muted ? "muted" : "sound on");
        // Set before the scene starts, because the music state is checked straight after the
        // start. Muting changes neither the track nor the looping, just whether the music is
        // paused, and this must hold again after the change of screen.
        game().isSoundMuted = muted;
        auto state = muted ? AudioEngine::MusicState::Paused : AudioEngine::MusicState::Playing;
        EndScene* end = start<EndScene>();
        ASSERT_NE(end, nullptr);
        EXPECT_EQ(audio().getMusicFile(), "Sounds/end_scene_bgm.wav");
        EXPECT_TRUE(audio().isMusicLooping());
        EXPECT_EQ(audio().getMusicState(), state);
        leave(end);
        EXPECT_EQ(audio().getMusicFile(), "Sounds/background_loop.wav");
        EXPECT_TRUE(audio().isMusicLooping());
        EXPECT_EQ(audio().getMusicState(), state);
    }
}

TEST_F(EndSceneTest, TheEndVoiceOverPlaysAtTheStartAndEveryEightSeconds) {
    // Installed before the scene starts, because the first voice-over is already picked during the
    // set-up.
    engine::setRandomSource(engine::sequenceSource({6, 3}));  // vo_end_1, vo_end_2, vo_end_1...
    EndScene* end = start<EndScene>();
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(voiceOverPlaying(), "Sounds/vo_end_1.wav");
    // 480 frames a period; the set-up ran one.
    int elapsed = 1;
    const char* next[] = {"Sounds/vo_end_2.wav", "Sounds/vo_end_1.wav"};
    for (int k = 1; k <= 2; ++k) {
        const char* file = next[k - 1];
        unsigned before = voiceId();
        // Stops three frames short of the period, then steps six frames across it. For k = 1 that
        // is 480 - 3 - 1 = 476 frames, reaching frame 477 and then 483; for k = 2 it is 960 - 3 -
        // 483 = 474, reaching 957 and then 963. The voice id shows whether a new playback has
        // begun.
        frames(480 * k - 3 - elapsed);
        EXPECT_EQ(voiceId(), before) << "just before " << file;
        frames(6);
        elapsed = 480 * k + 3;
        EXPECT_NE(voiceId(), before);
        EXPECT_EQ(voiceOverPlaying(), file);
    }
}

TEST_F(EndSceneTest, TheGameEndInterstitialIsAskedForAfterOneAndAHalfSeconds) {
    auto* ads = TovlaAdServiceX::sharedTovlaAdServiceX();
    ads->NAS_Initialize();
    // The ready report has to be in place before the scene asks for the ad. The drain that follows
    // clears what these calls recorded, so the counts below start from nothing.
    ads->NAS_InterstitialReady(TovlaAdServiceX::kChartboost, "game_end");
    HostRecorder::drain();
    EndScene* end = start<EndScene>();
    ASSERT_NE(end, nullptr);
    const std::string shown = "Cross Promotion|Ad Show Call|Interstitial Chartboost game_end";
    // At 60 frames a second the request is due at frame 90. These 85 frames stay short of it and
    // the next 6 pass it, and exactly one request may appear by then.
    frames(85);  // 1.43 s
    auto early = events();
    EXPECT_EQ(std::count(early.begin(), early.end(), shown), 0);
    frames(6);  // 1.52 s
    auto late = events();
    EXPECT_EQ(std::count(late.begin(), late.end(), shown), 1);
    ads->NAS_Initialize();  // no ready report left behind for later tests
}

TEST_F(EndSceneTest, TheShareButtonIsHereAndGoneAgainInTheCharacterSelection) {
    EndScene* end = start<EndScene>();
    ASSERT_NE(end, nullptr);
    // The flag lives on the player and so outlasts the scene. Leaving must clear it, or the next
    // screen could still show the button.
    EXPECT_TRUE(player().showShareButton);
    ASSERT_NE(end->shareButton, nullptr);
    EXPECT_EQ(end->shareButton, button(end, "BaseScene/button_fb.png"));
    EXPECT_EQ(end->shareButton->getParent(), end->baseMenu);
    EXPECT_TRUE(end->shareButton->isShownInTree());
    // Camera and menu buttons are raised to 0.85 of the background's height.
    EXPECT_FLOAT_EQ(end->cameraButton->getPositionY(), 0.85f * end->backgroundSize.height);
    EXPECT_FLOAT_EQ(end->homeButton->getPositionY(), end->menuButton->getPositionY());

    leave(end);
    EXPECT_FALSE(player().showShareButton);
    auto* selection = screen<CharacterSelectionScene>();
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(button(selection, "BaseScene/button_fb.png"), nullptr);
}

TEST_F(EndSceneTest, TheBackKeyPausesTheMusicAndEndsTheGame) {
    EndScene* end = start<EndScene>();
    ASSERT_NE(end, nullptr);
    // Back does not return to an earlier screen from here: it asks the director to end. The music
    // is paused rather than left playing.
    backKey();
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Paused);
    EXPECT_TRUE(director().isEndRequested());
}

TEST_F(EndSceneTest, APlayThroughFromTheShoeMakingClosesTheLoopAtTheCharacterSelection) {
    ShoesMaking* shoes = start<ShoesMaking>();
    ASSERT_NE(shoes, nullptr);
    // The grid slides in, so its boxes are tapped after that time has passed. The same wait is
    // needed after each change of category, which brings in another list.
    wait(ItemGrid::kSlideInSeconds);
    size_t heel = firstUnlocked(shoes->getGrid().items());
    tapBox(shoes->getGrid(), heel);
    tap(button(shoes, "4_ShoesMaker/buttons/button_strap.png"));
    wait(ItemGrid::kSlideInSeconds);
    tapBox(shoes->getGrid(), firstUnlocked(shoes->getGrid().items()));
    tap(shoes->nextButton);
    wait(0.6);

    StockingScene* stockings = screen<StockingScene>();
    ASSERT_NE(stockings, nullptr);
    wait(ItemGrid::kSlideInSeconds);
    tapBox(stockings->getGrid(), 1);
    tap(button(stockings, "5_StockingScene/buttons/button_adons.png"));
    wait(ItemGrid::kSlideInSeconds);
    tapBox(stockings->getGrid(), firstUnlocked(stockings->getGrid().items()));
    tap(stockings->nextButton);
    wait(0.6);

    EndScene* end = screen<EndScene>();
    ASSERT_NE(end, nullptr);
    // Four pictures show that each choice made by tapping survived two changes of screen, without
    // choose() writing to the player.
    EXPECT_EQ(pictureNamesIn(end->getGirl()).size(), 4u) << "heel, strap, stocking and decoration";
    leave(end);
    EXPECT_NE(screen<CharacterSelectionScene>(), nullptr);
}

}  // namespace

namespace {

using EndSceneDrawingTest = EndSceneTest;

// Uses the same fixture under a suite name of its own, so a test filter can run or leave out the
// drawing test separately.
TEST_F(EndSceneDrawingTest, TheFinishedLookIsDrawnOnTheGirl) {
    startRendering();
    EndScene* plain = start<EndScene>();
    ASSERT_NE(plain, nullptr);
    wait(1.5);  // the flash is gone and the photo frame is up
    engine::Rect girlArea = plain->getGirl()->worldBoundingBox();
    auto undressed = regionOf(girlArea);
    EXPECT_TRUE(saveFrame("end_plain"));

    choose(game().heels[6], game().straps[7], game().stockings[2], game().legDecorations[8]);
    EndScene* dressed = start<EndScene>();
    ASSERT_NE(dressed, nullptr);
    wait(1.5);
    // The girl must cover the same area in both scenes, or the two regions could not be compared
    // point by point.
    EXPECT_EQ(dressed->getGirl()->worldBoundingBox(), girlArea);
    // More than a twentieth must differ: for a region of 20,000 entries, at least 1,001. This
    // leaves no doubt that the clothes were drawn.
    EXPECT_GT(changed(undressed, regionOf(girlArea)), undressed.size() / 20);
    EXPECT_TRUE(saveFrame("end_dressed"));
}

}  // namespace
