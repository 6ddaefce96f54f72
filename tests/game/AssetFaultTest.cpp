// Screens on a copy of the asset pack with one file taken away or replaced by
// bytes that are no such file: a picture, a sound, a particle definition, a
// particle's picture, a font and the sample server document. Each screen still
// builds, runs its frames and can be left the way a player leaves it, and the
// log names the file that was at fault.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "CharacterSelectionScene.h"
#include "CrossPromoX.h"
#include "DailyBonusBoard.h"
#include "EndScene.h"
#include "ItemGrid.h"
#include "LegSpaScene.h"
#include "LoadingScene.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "ShoesMaking.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/ScrollView.h"

namespace {

namespace fs = std::filesystem;

// Each test copies the asset pack into its own temporary folder, damages one file there, points
// the engine's file search at that copy alone and captures the log. It then launches the game,
// walks the screen that the case chooses, and finally looks for the damaged file's path in the
// captured lines. The table near the end pairs each file with a walk that makes the game ask for
// it. Setup must do its damage before the launch, since the main menu is played first in every
// case.
enum class Damage { Removed, Garbage };
// Picks the branch of playTheScreen(). The switch there has no default, so a new value without its
// own case would play nothing beyond the main menu.
enum class Screen { MainMenu, CharacterSelection, ShoeMaking, EndScene, BonusBoard, Loading };

struct AssetCase {
    const char* name;  // the test's name
    // Relative to the pack's root, with forward slashes: logNamesTheFile() searches the log for
    // this text as well as SetUp() using it as a path.
    const char* file;  // in the pack
    Damage damage;
    Screen screen;
};

// Looks like nothing the engine reads: no picture, sound, property list, font or JSON.
const char kGarbage[] = "\x89PNX\r\n\x1a\0garbage <plist {\"not\": ] RIFF\x01\x02\x03\xff\xfe";

class AssetFaultTest : public ScreenFixture, public ::testing::WithParamInterface<AssetCase> {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
#ifndef VELLORIA_ASSETS_DIR
        // The skip returns from SetUp() and the test body does not run, but TearDown() still does,
        // with log_ null.
        GTEST_SKIP() << "built without the asset pack";
#else
        const AssetCase& c = GetParam();
        fs::copy(VELLORIA_ASSETS_DIR, pack_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Catches a stale path in the table. Without this check fs::remove would quietly do
        // nothing and the test would play an undamaged pack.
        ASSERT_TRUE(fs::exists(pack_.file(c.file))) << c.file << " is not in the pack";
        // The garbage is built with an explicit length because it holds a zero byte: a string made
        // from the bare pointer would stop there, after 7 bytes. The minus one drops the literal's
        // own terminator.
        if (c.damage == Damage::Removed)
            fs::remove(pack_.file(c.file));
        else
            pack_.write(c.file, std::string(kGarbage, sizeof kGarbage - 1));
        // The damaged pack alone: no stand-ins behind it.
        engine::FileUtils::getInstance()->setSearchPaths({pack_.path()});
        // Starts once the pack is ready and before any screen is built, so that complaints made
        // while the screens load are among the captured lines.
        log_ = std::make_unique<engine::LogCapture>();
#endif
    }
    // Runs after skipped and failed setups too, so it relies on nothing SetUp() made. The client
    // is reached through getInstance(), not owned by the fixture, so the transport that the
    // Loading walk installs has to be taken out here.
    void TearDown() override {
        engine::HttpClient::getInstance()->setTransportForTesting(nullptr);
        engine::HttpClient::getInstance()->shutdown();
        log_.reset();
        ScreenFixture::TearDown();
    }

    // Some log line names the file (as the code asked for it, with or without
    // the pack's folder of pictures).
    bool logNamesTheFile() const {
        std::string file = GetParam().file;
        // The 7 is the length of "Images/": "Images/0_MainMenuScene/title.png" is searched for as
        // "0_MainMenuScene/title.png", which is found in both the long and the short form. Paths
        // in other folders, such as "Sounds/click.wav", are searched for whole.
        std::string asked = file.starts_with("Images/") ? file.substr(7) : file;
        return std::any_of(log_->lines().begin(), log_->lines().end(),
                           [&](const std::string& l) { return l.find(asked) != std::string::npos; });
    }

    // Checks that the director's clock moved by the time asked for and that a scene is still
    // running. A failed ASSERT leaves only this helper, not its caller, which is why the walks
    // test their own pointers afterwards.
    void expectFramesRun(double seconds) {
        double before = director().getTotalTime();
        wait(seconds);
        EXPECT_NEAR(director().getTotalTime() - before, seconds, 1e-6);
        ASSERT_NE(running(), nullptr);
    }
    // Gives the screen change a second to finish, then looks for Next in the running scene. The
    // failure is not fatal, so the log is still checked afterwards.
    template <class Next>
    void expectOn() {
        wait(1.0);
        EXPECT_NE(first<Next>(running()), nullptr) << "the screen could not be left";
    }

    void mainMenu() {
        launch();
        expectFramesRun(2.0);
        ASSERT_NE(first<MainMenuScene>(running()), nullptr);
    }
    void leaveTheMenu() {
        engine::MenuItemSprite* play = button(running(), "0_MainMenuScene/button_play.png");
        ASSERT_NE(play, nullptr);
        tap(play);
        expectOn<CharacterSelectionScene>();
    }
    // The frame's menu button unfolds the home button, which leads to the main menu.
    void goHome(BaseScene* screen) {
        ASSERT_NE(screen, nullptr);
        tap(screen->menuButton);
        // Time for the menu to unfold before the home button is tapped.
        wait(0.6);
        tap(screen->homeButton);
        expectOn<MainMenuScene>();
    }
    // Goes straight to S without the screens that lead to it in play. Returns null if S is not in
    // the running scene, so callers must check the result.
    template <class S>
    S* open() {
        director().replaceScene(S::scene());
        expectFramesRun(0.6);
        return first<S>(running());
    }

    void playTheScreen() {
        mainMenu();
        Player& player = *game().player;
        // Screens opened directly skip the character selection, so a girl is chosen by hand. The
        // EndSceneGirlMissing row damages Character_2/girl.png, so this index and that path have
        // to go together.
        player.selectedCharacter = game().characters[1].get();
        switch (GetParam().screen) {
            case Screen::MainMenu:
                leaveTheMenu();
                break;
            case Screen::CharacterSelection: {
                leaveTheMenu();
                auto* screen = first<CharacterSelectionScene>(running());
                ASSERT_NE(screen, nullptr);
                expectFramesRun(2.0);  // the girls slide in
                // Both girls must be offered even though this walk's rows spoil the selection
                // picture of one.
                ASSERT_EQ(screen->items.size(), 2u);
                tap(screen->items[1].get());
                expectOn<LegSpaScene>();
                break;
            }
            case Screen::ShoeMaking: {
                auto* shoes = open<ShoesMaking>();
                ASSERT_NE(shoes, nullptr);
                expectFramesRun(ItemGrid::kSlideInSeconds);
                const ItemGrid& grid = shoes->getGrid();
                auto unlocked =
                    std::find_if(grid.items().begin(), grid.items().end(), [](BaseItem* i) { return !i->isLocked; });
                ASSERT_NE(unlocked, grid.items().end());
                // The position found in items() is used as the index into boxes(), so the two
                // lists must keep the same order.
                engine::MenuItem* box = grid.boxes()[static_cast<size_t>(unlocked - grid.items().begin())].get();
                engine::ScrollView* view = grid.scrollView();
                // Scrolls the box towards the middle of the view so that the tap can land on it.
                // With a view 600 wide and a least offset of -400, a box at 900 gives 300 - 900 =
                // -600, held to -400, and a box at 100 gives 200, held to 0. std::clamp needs the
                // least offset to be no greater than 0.
                float x = view->getViewSize().width / 2 - box->getPositionX();
                view->setContentOffset({std::clamp(x, view->minContainerOffset().x, 0.0f), 0});
                tap(box);  // puts the heel on and sparkles
                expectFramesRun(1.0);
                goHome(shoes);
                break;
            }
            case Screen::EndScene: {
                // Stands for the choices made on the screens skipped here. The indexes are
                // unchecked, so the game's lists must hold at least 7 heels, 8 straps, 3 stockings
                // and 9 leg decorations.
                player.selectedHeel = game().heels[6].get();
                player.selectedStrap = game().straps[7].get();
                player.selectedStocking = game().stockings[2].get();
                player.selectedLegDecoration = game().legDecorations[8].get();
                auto* end = open<EndScene>();
                ASSERT_NE(end, nullptr);
                expectFramesRun(2.0);
                engine::MenuItemSprite* next = button(end, "Images/8_EndScene/nxt_character.png");
                ASSERT_NE(next, nullptr);
                tap(next);
                expectOn<CharacterSelectionScene>();
                break;
            }
            case Screen::BonusBoard: {
                engine::MenuItemSprite* open = button(running(), "Images/0_MainMenuScene/button_daily_dailybonus.png");
                ASSERT_NE(open, nullptr);
                tap(open);
                expectFramesRun(2.5);  // the boxes slide in
                auto* board = first<DailyBonusBoard>(running());
                ASSERT_NE(board, nullptr);
                // The rows for this walk spoil the board's font, yet its day labels must still
                // exist.
                EXPECT_NE(label(board, "Day1"), nullptr);
                EXPECT_NE(label(board, "Day18"), nullptr);
                engine::MenuItemSprite* close = button(board, "Images/DailyBonus/StatusBoard/cross.png");
                ASSERT_NE(close, nullptr);
                tap(close);
                expectFramesRun(0.5);
                EXPECT_EQ(first<DailyBonusBoard>(running()), nullptr);
                leaveTheMenu();
                break;
            }
            case Screen::Loading: {
                // A launch through the loading scene whose request finds no
                // server: the service falls back to the cache, absent on a
                // first launch, and then to the sample document.
                engine::HttpClient::getInstance()->setTransportForTesting([](const engine::HttpRequest&) {
                    return engine::HttpOutcome{false, 0, "", "no route to the server"};
                });
                game().isRequestPending = true;
                director().replaceScene(
                    CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(MainMenuScene::create()));
                expectFramesRun(1.0);
                ASSERT_NE(first<LoadingScene>(running()), nullptr);
                // Waits in real time, as frames alone do not bring the request to its end: each
                // turn runs the work queued for the main thread, then sleeps a millisecond if a
                // request is still pending. The limit of 2000 turns, roughly two seconds or a
                // little more, keeps a stuck request from hanging the test.
                for (int i = 0; i < 2000 && engine::HttpClient::getInstance()->getPendingCount() > 0; ++i) {
                    director().getScheduler().runMainThreadQueue();
                    if (engine::HttpClient::getInstance()->getPendingCount() > 0) SDL_Delay(1);
                }
                expectFramesRun(3.0);  // the splash's wait
                EXPECT_EQ(first<LoadingScene>(running()), nullptr);
                expectOn<MainMenuScene>();
                leaveTheMenu();
                break;
            }
        }
    }

    // GoogleTest builds a new fixture object for each test, so one case's damage cannot reach
    // another.
    TempDir pack_;
    std::unique_ptr<engine::LogCapture> log_;
};

TEST_P(AssetFaultTest, TheScreenBuildsRunsAndCanBeLeftAndTheLogNamesTheFile) {
    playTheScreen();
    // Reached even when playTheScreen() stops at a fatal failure, since that returns only from the
    // walk. The captured lines are printed to show what was logged instead.
    EXPECT_TRUE(logNamesTheFile()) << ::testing::PrintToString(log_->lines());
}

// A new row needs a unique name of letters, digits and underscores, as GoogleTest requires of
// parameter names, and a screen whose walk makes the game ask for the file.
const AssetCase kCases[] = {
    {"MenuBackgroundMissing", "Images/0_MainMenuScene/background.png", Damage::Removed, Screen::MainMenu},
    {"MenuTitleGarbage", "Images/0_MainMenuScene/title.png", Damage::Garbage, Screen::MainMenu},
    {"GirlSelectionPictureGarbage", "Images/Grid/Characters/Character_1/selection.png", Damage::Garbage,
     Screen::CharacterSelection},
    {"GirlSelectionPictureMissing", "Images/Grid/Characters/Character_1/selection.png", Damage::Removed,
     Screen::CharacterSelection},
    {"EndSceneGirlMissing", "Images/Grid/Characters/Character_2/girl.png", Damage::Removed, Screen::EndScene},
    {"MenuMusicMissing", "Sounds/background_loop.wav", Damage::Removed, Screen::MainMenu},
    {"WelcomeVoiceGarbage", "Sounds/welcome.wav", Damage::Garbage, Screen::MainMenu},
    {"ClickMissing", "Sounds/click.wav", Damage::Removed, Screen::ShoeMaking},
    {"EndMusicGarbage", "Sounds/end_scene_bgm.wav", Damage::Garbage, Screen::EndScene},
    {"MenuParticlesMissing", "Particles/endgameParticle.plist", Damage::Removed, Screen::MainMenu},
    {"MenuParticlesGarbage", "Particles/endgameParticle.plist", Damage::Garbage, Screen::MainMenu},
    {"MenuParticlePictureGarbage", "Particles/confetti.png", Damage::Garbage, Screen::MainMenu},
    {"SparkleParticlesGarbage", "Particles/ColoredStars.plist", Damage::Garbage, Screen::ShoeMaking},
    {"BoardFontMissing", "Fonts/GROBOLD.ttf", Damage::Removed, Screen::BonusBoard},
    {"BoardFontGarbage", "Fonts/GROBOLD.ttf", Damage::Garbage, Screen::BonusBoard},
    {"SampleDocumentMissing", "SampleJson.txt", Damage::Removed, Screen::Loading},
    {"SampleDocumentGarbage", "SampleJson.txt", Damage::Garbage, Screen::Loading},
};

// The row's name ends the test's full name, as in
// Pack/AssetFaultTest.TheScreenBuildsRunsAndCanBeLeftAndTheLogNamesTheFile/ClickMissing, so a
// filter can pick one case.
INSTANTIATE_TEST_SUITE_P(Pack, AssetFaultTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<AssetCase>& info) { return std::string(info.param.name); });

}  // namespace
