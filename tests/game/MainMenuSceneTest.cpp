/*
 * Drives the main menu as a player does, with taps, the back key and waiting, then reads the
 * outcome from the scene tree, the audio engine and the recorded host calls. The fixture launches
 * the app and empties the recorder before each test, so a test's first drain holds what that test
 * caused. What opens over the menu falls in two groups: the parental gate leaves the menu's
 * buttons working, while the bonus board, the congratulation and the exit dialog disable them
 * until closed. Several tests check a delay from both sides, once just before it ends and once
 * just after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BuildSettings.h"
#include "CharacterSelectionScene.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "ExitDialog.h"
#include "HostRecorder.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "TovlaParentalGateX.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Transitions.h"

namespace {

using engine::AudioEngine;

class MainMenuSceneTest : public ScreenFixture {
protected:
    // The recorder has to run before the launch, and the drain comes last so that the launch's own
    // calls don't show up in a test's expected list. If the recorder fails to start, the fatal
    // assertion ends the set-up here and the test body is not run.
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
        launch();
        HostRecorder::drain();
    }
    // Looks the menu up afresh in the running scene at each call, so it stays right after a
    // relaunch. It gives null once another screen has taken over, so the helpers that go through
    // it need the menu on screen.
    MainMenuScene* menu() { return first<MainMenuScene>(running()); }
    engine::MenuItemSprite* play() { return button(running(), "0_MainMenuScene/button_play.png"); }
    engine::MenuItemSprite* feedback() { return button(running(), "0_MainMenuScene/button_feedback.png"); }
    engine::MenuItemSprite* moreFun() { return button(running(), "0_MainMenuScene/button_morefun.png"); }
    engine::MenuItemSprite* privacy() { return button(running(), "TovlaParentalControls/ppx_showBtn.png"); }
    engine::MenuItemSprite* dailyBonus() {
        return button(running(), "Images/0_MainMenuScene/button_daily_dailybonus.png");
    }
    // True only if the buttons respond and the shared game state also points at this menu's
    // buttons. A false result can therefore mean either that they are disabled or that the shared
    // pointer is stale or belongs to another menu.
    bool buttonsEnabled() { return menu()->buttons->isEnabled() && game().mainMenuButtons == menu()->buttons; }
};

TEST_F(MainMenuSceneTest, SetUpPlaysMusicThenTheWelcomeVoiceAFewHundredthsLaterOverParticles) {
    // The launch in the set-up has already been drained, so the menu is started again to record
    // its opening calls from the first one on.
    relaunch();
    auto calls = HostRecorder::drain();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "GASendScreenMeasure Home Screen");
    EXPECT_EQ(audio().getMusicFile(), "Sounds/background_loop.wav");
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Playing);
    EXPECT_FALSE(isPlaying("Sounds/welcome.wav"));
    frames(1);  // 0.0167 s
    EXPECT_FALSE(isPlaying("Sounds/welcome.wav"));
    frames(1);  // 0.033 s: past the 0.02 s wait
    EXPECT_TRUE(isPlaying("Sounds/welcome.wav"));

    auto* particles = first<engine::ParticleSystem>(running());
    ASSERT_NE(particles, nullptr);
    EXPECT_EQ(particles->getParent(), menu()->background);
    EXPECT_EQ(particles->getZOrder(), 50);
    EXPECT_EQ(particles->getPosition(), (engine::Vec2{384, 512}));
    EXPECT_EQ(pictureOf(menu()->background), "0_MainMenuScene/background.png");
    EXPECT_FALSE(game().mayShowHouseBanner);
}

TEST_F(MainMenuSceneTest, AMutedPlayerGetsPausedMusicButStillTheWelcome) {
    director().reset();
    // Set before the scene is built, so the menu's own set-up meets the muted state. The music is
    // still loaded, but paused; the welcome is an effect and plays regardless.
    game().isSoundMuted = true;
    auto* scene = MainMenuScene::scene();
    director().runWithScene(scene);
    EXPECT_EQ(audio().getMusicFile(), "Sounds/background_loop.wav");
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Paused);
    EXPECT_TRUE(game().isSoundMuted);
    wait(0.05);
    EXPECT_TRUE(isPlaying("Sounds/welcome.wav"));
}

TEST_F(MainMenuSceneTest, FiveButtonsInOrderWithTheirPlacesAndBreathing) {
    auto* m = menu();
    float bw = m->backgroundSize.width, bh = m->backgroundSize.height;
    ASSERT_EQ(m->buttons->getParent(), m->background);
    EXPECT_EQ(m->buttons->getZOrder(), 10);
    const struct {
        engine::MenuItemSprite* item;
        engine::Vec2 position;
        float scale;
        float d, s1, s2;  // breathing; d = 0 for none
    } cases[] = {
        {play(), {0.5f * bw, 0.37f * bh}, 1, 0.3f, 0.9f, 1.0f},
        {feedback(), {0.65f * bw, 0.135f * bh}, 1, 0.5f, 0.94f, 1.0f},
        {moreFun(), {0.35f * bw, 0.25f * bh}, 1, 0.5f, 0.94f, 1.0f},
        {privacy(), {0.75f * bw, 0.77f * bh}, 0.7f, 0, 0, 0},
        {dailyBonus(), {0.35f * bw, 0.6f * dailyBonus()->getContentSize().height}, 1, 0.7f, 0.92f, 1.0f},
    };
    // The cases stand in the order in which the buttons are children of the menu, as the loop
    // compares them index by index. A button added or moved in the menu needs the same change
    // here.
    const auto& children = m->buttons->getChildren();
    ASSERT_EQ(children.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const auto& c = cases[i];
        ASSERT_NE(c.item, nullptr);
        EXPECT_EQ(children[i].get(), c.item);
        EXPECT_FLOAT_EQ(c.item->getPositionX(), c.position.x);
        EXPECT_FLOAT_EQ(c.item->getPositionY(), c.position.y);
        EXPECT_FLOAT_EQ(c.item->getScale(), c.scale);
    }
    // Each breathes out to s2 first, then in to s1, with a period of 2d.
    for (const auto& c : cases) {
        if (c.d == 0) continue;
        SCOPED_TRACE(c.d);
        // Both start outside the range of real scales, so the first frame replaces them.
        float lowest = 10, highest = 0;
        // 240 frames are about 4 s. The slowest button has a period of 2 x 0.7 = 1.4 s, so each
        // one passes both of its extremes at least twice, whatever point of its cycle the loop
        // finds it in.
        for (int frame = 0; frame < 240; ++frame) {
            frames(1);
            lowest = std::min(lowest, c.item->getScale());
            highest = std::max(highest, c.item->getScale());
        }
        EXPECT_NEAR(lowest, c.s1, 0.002f);
        EXPECT_NEAR(highest, c.s2, 0.002f);
    }
    // Read after the four loops above, about 16 s in all, so a slow change of the one still button
    // would show too.
    EXPECT_FLOAT_EQ(privacy()->getScale(), 0.7f);
}

TEST_F(MainMenuSceneTest, TheTitleBreathesAboveTheButtons) {
    auto* title = menu()->title;
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getParent(), menu()->background);
    // Title and buttons share the background as parent, so 11 against the buttons' 10 draws the
    // title over them.
    EXPECT_EQ(title->getZOrder(), 11);
    EXPECT_FLOAT_EQ(title->getPositionX(), 0.5f * menu()->backgroundSize.width);
    EXPECT_FLOAT_EQ(title->getPositionY(), 0.65f * menu()->backgroundSize.height);
    EXPECT_FLOAT_EQ(title->getScale(), 0.9f);
    wait(0.7);
    EXPECT_NEAR(title->getScale(), 0.88f, 1e-3);
    wait(0.7);
    EXPECT_NEAR(title->getScale(), 0.87f, 1e-3);
}

TEST_F(MainMenuSceneTest, PlayLeadsToTheCharacterSelectionThroughARotateAndZoom) {
    tap(play());
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    // One frame lets the scene change begin, and the running scene is then the transition itself.
    // The longer wait below lets it finish and hand over to the selection screen.
    frames(1);
    EXPECT_NE(dynamic_cast<engine::TransitionRotoZoom*>(running()), nullptr);
    wait(0.6);
    EXPECT_NE(first<CharacterSelectionScene>(running()), nullptr);
    EXPECT_EQ(first<MainMenuScene>(running()), nullptr);
    auto calls = HostRecorder::drain();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "GASendEvent Game_Play|Button|Play");
}

TEST_F(MainMenuSceneTest, FeedbackOpensOneGateAndASecondTapReplacesIt) {
    tap(feedback());
    auto gates = all<TovlaParentalGateX>(running());
    ASSERT_EQ(gates.size(), 1u);
    // Holding a reference keeps the first gate alive after the menu drops it. Its parent can then
    // still be read below, and the second gate cannot be given the same address, which would spoil
    // the comparison.
    engine::Ptr<TovlaParentalGateX> firstGate = gates[0];
    EXPECT_EQ(firstGate->getParent(), menu());
    EXPECT_EQ(firstGate->getZOrder(), 60);
    EXPECT_FLOAT_EQ(firstGate->getScale(), 1.18f);
    EXPECT_EQ(menu()->feedbackGate.get(), firstGate.get());
    // The gate does not take the menu's buttons away.
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(isPlaying("Sounds/click.wav"));

    wait(1.6);  // slid in
    tap(feedback());
    gates = all<TovlaParentalGateX>(running());
    ASSERT_EQ(gates.size(), 1u);
    EXPECT_NE(gates[0], firstGate.get());
    EXPECT_EQ(firstGate->getParent(), nullptr);
    // Nothing was drained between the two taps, so the list has one report for each.
    EXPECT_EQ(HostRecorder::drain(),
              (std::vector<std::string>{"GASendEvent Networking|Share|Rate", "GASendEvent Networking|Share|Rate"}));
}

TEST_F(MainMenuSceneTest, APassedGateOpensTheRatingPage) {
    // Must come before the tap, because the gate draws its question when it is made.
    engine::setRandomSource(engine::sequenceSource({0, 9, 19}));  // 10 + 20
    tap(feedback());
    wait(1.6);
    auto* gate = menu()->feedbackGate.get();
    ASSERT_EQ(gate->getQuestion(), "10 + 20 =");
    // The answer, 30, is typed from the left: 3, then 0.
    tap(gate->getDigitButtons()[3]);
    tap(gate->getDigitButtons()[0]);
    tap(gate->getDoneButton());
    auto calls = HostRecorder::drain();
    ASSERT_FALSE(calls.empty());
    // The last call is the one to check, since the tap on feedback has already put its own report
    // in the list.
    EXPECT_EQ(calls.back(), "rateApp ");
}

TEST_F(MainMenuSceneTest, MoreFunOpensTheMoreAppsPageAndDropsTheGateKeptFromFeedback) {
    tap(feedback());
    ASSERT_TRUE(menu()->feedbackGate);
    wait(1.6);  // slid in
    // The gate's panel covers the more-fun button; once cancelled it rises away but stays referenced.
    tap(menu()->feedbackGate->getCancelButton());
    wait(1.6);
    EXPECT_EQ(first<TovlaParentalGateX>(running()), nullptr);
    ASSERT_TRUE(menu()->feedbackGate);
    // Drops the report from the feedback tap, so the list below holds the more-fun calls alone.
    HostRecorder::drain();
    tap(moreFun());
    EXPECT_FALSE(menu()->feedbackGate);
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    EXPECT_EQ(HostRecorder::drain(),
              (std::vector<std::string>{"GASendEvent Networking|Share|More", "CB.showMoreApps"}));
}

TEST_F(MainMenuSceneTest, MoreFunTakesAGateStillOnScreenAway) {
    // Calls the handlers directly: with the gate on screen its panel covers the more-fun button,
    // and a tap would not reach it.
    menu()->feedBackButtonCallBack();
    ASSERT_NE(first<TovlaParentalGateX>(running()), nullptr);
    menu()->moreFunButtonCallBack();
    EXPECT_FALSE(menu()->feedbackGate);
    EXPECT_EQ(first<TovlaParentalGateX>(running()), nullptr);
}

// Beside the gate's panel the bonus button still answers: the gate goes first,
// so the board is not opened under it, unseen.
TEST_F(MainMenuSceneTest, TheBonusButtonBesideTheGateTakesTheGateAwayAndOpensTheBoard) {
    tap(feedback());
    wait(1.6);  // slid in
    ASSERT_NE(first<TovlaParentalGateX>(running()), nullptr);
    tap(dailyBonus());
    EXPECT_FALSE(menu()->feedbackGate);
    EXPECT_EQ(first<TovlaParentalGateX>(running()), nullptr);
    EXPECT_NE(first<DailyBonusBoard>(running()), nullptr);
}

TEST_F(MainMenuSceneTest, PrivacyOpensTheBrandsPageThroughTheHostActivity) {
    const struct {
        int brand;
        const char* address;
    } cases[] = {{1, BuildSettings::kPrivacyUrlBrand1},
                 {2, BuildSettings::kPrivacyUrlBrand2},
                 {3, BuildSettings::kPrivacyUrlBrand2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brand);
        // Changed while the menu is running, without a relaunch, so the address has to be chosen
        // at the tap and not when the menu is built. Brand 3 gets the page of brand 2.
        game().brand = c.brand;
        tap(privacy());
        EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{std::string("openURL ") + c.address});
    }
    EXPECT_EQ(first<TovlaParentalGateX>(running()), nullptr);
}

TEST_F(MainMenuSceneTest, TheBoardGrowsInWhileTheButtonsRestAndGivesThemBackWhenClosed) {
    tap(dailyBonus());
    EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{"GASendEvent Game_Play|Button|Daily_Bonus_Button"});
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    auto* board = first<DailyBonusBoard>(running());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getParent(), menu());
    EXPECT_EQ(board->getZOrder(), 3);
    EXPECT_FLOAT_EQ(board->getScale(), 0.5f);
    EXPECT_EQ(centreOf(board), (engine::Vec2{384, 512}));
    EXPECT_FALSE(buttonsEnabled());
    wait(0.75);
    EXPECT_FLOAT_EQ(board->getScale(), 1.0f);

    tap(dailyBonus());  // disabled: nothing happens
    EXPECT_EQ(all<DailyBonusBoard>(running()).size(), 1u);
    EXPECT_TRUE(HostRecorder::drain().empty());

    tap(button(board, "Images/DailyBonus/StatusBoard/cross.png"));
    wait(0.2);
    // The buttons come back when the board has gone, between 0.2 and 0.3 s after the cross, and
    // not at the tap. Otherwise a second board could be opened over the shrinking one.
    EXPECT_FALSE(buttonsEnabled());  // still shrinking
    EXPECT_LT(board->getScale(), 1.0f);
    wait(0.1);
    EXPECT_EQ(first<DailyBonusBoard>(running()), nullptr);
    EXPECT_TRUE(buttonsEnabled());
}

TEST_F(MainMenuSceneTest, TheCongratulationKeepsTheButtonsUntilItsOkay) {
    // The congratulation is decided at launch, so the day has to pass first and the menu start
    // again after it.
    clock().advance(DailyBonus::kMillisPerDay);
    relaunch();
    auto* message = first<DailyBonusMessage>(running());
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->getParent(), menu());
    EXPECT_EQ(message->getZOrder(), 103);
    EXPECT_EQ(centreOf(message), (engine::Vec2{384, 512}));
    EXPECT_FALSE(buttonsEnabled());
    frames(1);
    tap(button(message, "DailyBonus/Popup/okay.png"));
    wait(0.3);
    EXPECT_EQ(first<DailyBonusMessage>(running()), nullptr);
    EXPECT_TRUE(buttonsEnabled());
}

// The congratulation says what was won, after the welcome (a stand-in of three
// seconds here); the rewards come as heel, strap and decoration, day by day.
TEST_F(MainMenuSceneTest, TheCongratulationSaysWhatKindOfRewardWasWonAfterTheWelcome) {
    for (const char* line :
         {"Sounds/vo_bonus_heel.wav", "Sounds/vo_bonus_strap.wav", "Sounds/vo_bonus_decoration.wav"}) {
        SCOPED_TRACE(line);
        // Each pass adds one more day to the same clock, so the three lines are wins on
        // consecutive days and their order in the list matters.
        clock().advance(DailyBonus::kMillisPerDay);
        relaunch();
        ASSERT_NE(first<DailyBonusMessage>(running()), nullptr);
        // The welcome starts after about 0.03 s and lasts 3 s, so it ends near 3.03 s. At 2.9 s it
        // is still heard and the reward line is held back; at 3.2 s they have changed places.
        wait(2.9);
        EXPECT_TRUE(isPlaying("Sounds/welcome.wav"));
        EXPECT_FALSE(isPlaying(line));
        wait(0.3);
        EXPECT_FALSE(isPlaying("Sounds/welcome.wav"));
        EXPECT_TRUE(isPlaying(line));
    }
    relaunch();  // no reward today: the welcome alone
    wait(3.2);
    EXPECT_TRUE(playingEffects().empty());
}

TEST_F(MainMenuSceneTest, OpeningTheBoardSaysWhatItIsForOnceTheWelcomeIsOver) {
    wait(1.0);
    tap(dailyBonus());
    EXPECT_TRUE(isPlaying("Sounds/welcome.wav"));
    EXPECT_FALSE(isPlaying("Sounds/vo_bonus_board.wav"));
    // Adds up to about 3.1 s since the launch, just past the end of the welcome.
    wait(2.1);
    EXPECT_TRUE(isPlaying("Sounds/vo_bonus_board.wav"));
}

TEST_F(MainMenuSceneTest, BackKeyOpensTheExitDialogWhoseNoGivesTheButtonsBack) {
    backKey();
    auto* dialog = first<ExitDialog>(running());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), menu()->background);
    // Above the buttons at 10, the title at 11 and the particles at 50, which are all children of
    // the same background.
    EXPECT_EQ(dialog->getZOrder(), 200);
    EXPECT_FLOAT_EQ(dialog->getScale(), 0.0f);
    EXPECT_FALSE(buttonsEnabled());
    wait(0.75);
    EXPECT_FLOAT_EQ(dialog->getScale(), 1.0f);
    EXPECT_EQ(centreOf(dialog), (engine::Vec2{384, 512}));
    ASSERT_NE(label(dialog, "Do you want to quit ?"), nullptr);

    size_t effects = playingEffects().size();
    tap(button(dialog, "Images/Popup/no.png"));
    wait(0.3);
    EXPECT_EQ(first<ExitDialog>(running()), nullptr);
    EXPECT_TRUE(buttonsEnabled());
    EXPECT_FALSE(director().isEndRequested());
    // At most as many as before, not exactly as many, because an effect already playing may end
    // during the wait.
    EXPECT_LE(playingEffects().size(), effects);  // no sound of its own
}

TEST_F(MainMenuSceneTest, YesOnTheExitDialogPausesTheMusicAndEndsTheDirector) {
    backKey();
    wait(0.75);
    auto* dialog = first<ExitDialog>(running());
    tap(button(dialog, "Images/Popup/yes.png"));
    wait(0.2);
    // Quitting waits for the dialog to close: no end is requested at 0.2 s, but one is by 0.3 s.
    EXPECT_FALSE(director().isEndRequested());
    wait(0.1);
    EXPECT_TRUE(director().isEndRequested());
    EXPECT_EQ(audio().getMusicState(), AudioEngine::MusicState::Paused);
}

}  // namespace
