/*
 * Draws game screens into an off-screen 768x1024 picture and samples its pixels to tell a drawn
 * screen from a blank one. Each test brings up a screen or dialog, lets it play for a moment and
 * calls shoot, which draws one more frame and judges it. The dialogs are opened mostly by calling
 * the scenes' button callbacks directly. The renderer is made after the base fixture is set up and
 * let go before that is torn down.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "CharacterSelectionScene.h"
#include "DailyBonus.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "engine/render/Renderer.h"

namespace {

// Each home screen drawn headless: the frame must show a picture, not an empty
// or single-coloured window. With VELLORIA_SCREENSHOT_DIR set, the frames are
// also saved there as PNG files for a person to look at.
class ScreenshotTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        renderer_ = engine::Renderer::createHeadless(768, 1024);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        // Detached before it is freed, so that the director isn't left holding a renderer that is
        // gone.
        renderer_->detachFromDirector();
        renderer_.reset();
        ScreenFixture::TearDown();
    }

    // Draws one more frame and checks it; saves it when asked to.
    void shoot(const std::string& name) {
        renderer_->attachToDirector();
        frames(1);
        auto pixels = renderer_->readPixels();
        ASSERT_FALSE(pixels.empty());
        std::set<uint32_t> colours;
        int black = 0, total = 0;
        // Every fourth pixel in both directions is enough: 192 by 256, or 49152 samples, of which
        // fewer than 4915 may be black. The mask leaves out the top byte, so only the three colour
        // channels count.
        for (int y = 0; y < pixels.height(); y += 4) {
            const uint32_t* row = pixels.row(y);
            for (int x = 0; x < pixels.width(); x += 4) {
                colours.insert(row[x] & 0xFFFFFF);
                black += (row[x] & 0xFFFFFF) == 0;
                ++total;
            }
        }
        EXPECT_GT(colours.size(), 20u) << name;
        EXPECT_LT(black, total / 10) << name << ": the background does not fill the window";
        if (const char* dir = std::getenv("VELLORIA_SCREENSHOT_DIR")) {
            EXPECT_TRUE(renderer_->saveScreenshot(std::string(dir) + "/" + name + ".png")) << name;
        }
    }

    std::unique_ptr<engine::Renderer> renderer_;
};

TEST_F(ScreenshotTest, MainMenuAndItsDialogs) {
    launch();
    wait(1.0);
    shoot("main_menu");

    auto* menu = first<MainMenuScene>(running());
    menu->onDailyBonusButtonButtonCallBack();
    wait(2.2);
    shoot("main_menu_board");
    tap(button(running(), "Images/DailyBonus/StatusBoard/cross.png"));
    wait(0.3);

    menu->feedBackButtonCallBack();
    wait(1.6);
    shoot("main_menu_gate");
    menu->moreFunButtonCallBack();

    backKey();
    wait(0.8);
    shoot("main_menu_exit");
}

TEST_F(ScreenshotTest, CongratulationAfterADay) {
    launch();
    clock().advance(DailyBonus::kMillisPerDay);
    relaunch();
    wait(0.5);
    shoot("main_menu_congratulation");
}

TEST_F(ScreenshotTest, CharacterSelectionWithItsMenuAndTheBonusInvitation) {
    // Runs the scene directly, without the launch and the main menu before it.
    director().runWithScene(CharacterSelectionScene::scene());
    wait(1.2);
    shoot("character_selection");
    auto* screen = first<CharacterSelectionScene>(running());
    screen->onMenuButtonClicked();
    screen->showPlayDailyBonusMessage();
    wait(0.5);
    shoot("character_selection_menu_invitation");
}

}  // namespace
