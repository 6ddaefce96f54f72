// Every popup lies inside the window on phone and tablet frames alike, opened
// as the game opens it, with the asset pack's pictures and the launch's
// content scale.

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "ExitDialog.h"
#include "LegSpaScene.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "TovlaPrivacyPolicyX.h"

namespace engine {
// The frame in a test's name and messages.
void PrintTo(const Size& size, std::ostream* out) { *out << size.width << "x" << size.height; }
}  // namespace engine

namespace {

constexpr int64_t kDay = 24LL * 60 * 60 * 1000;

// Phone and tablet sizes, the last one in landscape. Each entry becomes its own run of every
// TEST_P below, named after its width and height, so a size may stand here only once: gtest
// refuses two instances of one name.
const engine::Size kFrames[] = {{480, 800},   {540, 960},  {720, 1280},  {1080, 1920}, {1080, 2340},
                                {1440, 3200}, {768, 1024}, {1536, 2048}, {2048, 2732}, {1024, 768}};

class PopupFitTest : public ScreenFixture, public testing::WithParamInterface<engine::Size> {
protected:
    // The launch at the frame; `bonusDue` comes back a day later, when the
    // main menu congratulates.
    void launchAtFrame(bool bonusDue = false) {
        launchAt();
        if (!bonusDue) return;
        // One second more than a full day, so the bonus is past due and not right on the boundary.
        // The first launch has to come before this step, as the day is counted from it. The scene,
        // settings and process state are then renewed so that the second launch starts like a new
        // run.
        clock().advance(kDay + 1000);
        director().reset();
        engine::Settings::getInstance()->reload();
        freshProcessState();
        launchAt();
    }
    void launchAt() {
        director().reset();
        // Set before the launch runs, because the launch works out its content scale from the
        // frame.
        engine::GLView::sharedOpenGLView()->setFrameSize(GetParam());
        GameApplication app;
        app.applicationDidFinishLaunching();
        director().setFixedStep(true);
    }

    // The node's content rectangle in window points.
    static engine::Rect worldBox(const engine::Node* node) {
        engine::Size s = node->getContentSize();
        engine::Vec2 corners[] = {node->convertToWorldSpace({0, 0}), node->convertToWorldSpace({s.width, 0}),
                                  node->convertToWorldSpace({0, s.height}),
                                  node->convertToWorldSpace({s.width, s.height})};
        // Takes the smallest and largest coordinates over all four corners, so the box is right
        // even when the node or a parent is turned or mirrored. A 100x50 node turned by 90 degrees
        // gives a box 50 wide and 100 high.
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (engine::Vec2 c : corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
    void expectInsideTheWindow(const std::string& panelPicture) {
        SCOPED_TRACE(panelPicture);
        auto panels = sprites(running(), panelPicture);
        // Exactly one panel must be up; the lookup of panels[0] below depends on it. A failed
        // ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(panels.size(), 1u);
        engine::Rect box = worldBox(panels[0]);
        engine::Size win = director().getWinSize();
        // Half a point is allowed on each side for rounding: an edge at -0.3 passes, one at -0.6
        // fails.
        EXPECT_GE(box.minX(), -0.5f);
        EXPECT_GE(box.minY(), -0.5f);
        EXPECT_LE(box.maxX(), win.width + 0.5f);
        EXPECT_LE(box.maxY(), win.height + 0.5f);
    }
};

TEST_P(PopupFitTest, TheExitDialogFitsWithYesAndNoApart) {
    launchAtFrame();
    wait(1);
    backKey();
    wait(1);
    expectInsideTheWindow("Images/Popup/background.png");
    auto* no = button(running(), "Images/Popup/no.png");
    auto* yes = button(running(), "Images/Popup/yes.png");
    ASSERT_NE(no, nullptr);
    ASSERT_NE(yes, nullptr);
    // Also fixes the order, No on the left. With No ending at 300 and Yes starting at 303 the gap
    // is 3 and passes; overlapping or swapped buttons give a negative number.
    EXPECT_GT(worldBox(yes).minX() - worldBox(no).maxX(), 2.0f) << "a visible gap between them";
}

TEST_P(PopupFitTest, TheParentalGateFits) {
    launchAtFrame();
    wait(2.5);
    tap(button(running(), "0_MainMenuScene/button_feedback.png"));
    wait(2);
    expectInsideTheWindow("TovlaParentalControls/pgx_background.png");
}

TEST_P(PopupFitTest, TheBonusBoardFits) {
    launchAtFrame();
    wait(2.5);
    tap(button(running(), "Images/0_MainMenuScene/button_daily_dailybonus.png"));
    wait(1.5);
    expectInsideTheWindow("DailyBonus/StatusBoard/background.png");
}

TEST_P(PopupFitTest, TheCongratulationFits) {
    // The congratulation opens by itself when the bonus is due, so nothing is tapped here.
    launchAtFrame(true);
    wait(1);
    expectInsideTheWindow("DailyBonus/Popup/background.png");
}

TEST_P(PopupFitTest, ThePrivacyPanelFits) {
    launchAtFrame();
    wait(1);
    TovlaPrivacyPolicyX::showPrivacyPolicy(running());
    // The panel slides in from above the window, so measuring it too early would find it outside.
    wait(2);
    expectInsideTheWindow("TovlaParentalControls/ppx_background.png");
}

TEST_P(PopupFitTest, TheToolPaletteFits) {
    launchAtFrame();
    director().replaceScene(LegSpaScene::scene());
    wait(1.5);
    expectInsideTheWindow("Grid/grid_background.png");
}

// The casts to int keep the names valid: a float would print as 480.000000, and gtest allows no
// dot in a test name. The first frame gives "480x800".
INSTANTIATE_TEST_SUITE_P(EveryFrame, PopupFitTest, testing::ValuesIn(kFrames), [](const auto& info) {
    return std::to_string(int(info.param.width)) + "x" + std::to_string(int(info.param.height));
});

}  // namespace
