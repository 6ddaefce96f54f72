// A touch ends with its screen, and what a finger took belongs to it: stale
// taps after a screen change, loops that outlive the leg spa, a popup opening
// over a finger, a second finger beside a held tool or a dragged add-on, and
// the shoe making's add-ons against its grid and its category buttons.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DressingSceneFixture.h"
#include "HostRecorder.h"
#include "LegSpaFixture.h"
#include "MainMenuScene.h"
#include "ShoesMaking.h"
#include "StockingScene.h"
#include "TovlaParentalGateX.h"
#include "engine/input/TouchDispatcher.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Sprite;
using engine::Vec2;

// Gives the tests direct access to touches with chosen finger ids, so they can interleave several
// fingers or change the screen while one is down.
engine::TouchDispatcher& touches() { return engine::Director::getInstance()->getTouchDispatcher(); }

// --- the leg spa

class SpaFingerTest : public LegSpaFixture {};

TEST_F(SpaFingerTest, ASecondFingerNeitherMovesNorDropsTheHeldTool) {
    take(kRazor);
    press();
    moveTo(kKnee);
    Sprite* tool = spa_->getTool();
    const int hair = spa_->getHairLeg()->getOpacity();

    // The second finger goes through a full begin, move and end, and the third is cancelled, so
    // both ways for a finger to leave are tried. Neither may drop the tool, move it, change the
    // hair or stop the razor's sound.
    const Vec2 elsewhere = world(kOtherLeg);
    touches().touchBegan(2, elsewhere);
    touches().touchMoved(2, world(kShin));
    touches().touchEnded(2, world(kShin));
    touches().touchBegan(3, elsewhere);
    touches().touchCancelled(3, elsewhere);
    EXPECT_EQ(tool->getTag(), LegSpaScene::kToolHeld);
    EXPECT_EQ(tool->getPosition(), kKnee);
    EXPECT_EQ(spa_->getHairLeg()->getOpacity(), hair);
    EXPECT_TRUE(isPlaying("Sounds/razor.wav"));

    // The first finger still has it.
    moveTo(kShin);
    EXPECT_EQ(tool->getPosition(), kShin);
    release();
    EXPECT_EQ(tool->getTag(), LegSpaScene::kToolResting);
    EXPECT_FALSE(isPlaying("Sounds/razor.wav"));
}

TEST_F(SpaFingerTest, AHeldToolsLoopAndJetStopWhenTheScreenChangesOrTheGameGoesAway) {
    // The two rows pair a tool with a way of losing the screen: leaving through the home button,
    // or the game going to the background.
    const struct {
        const char* name;
        Tool tool;
        const char* loop;
        bool background;
    } cases[] = {{"shower, home", kShower, "Sounds/shower.wav", false},
                 {"cream, background", kCream, "Sounds/cream.wav", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        openSpa();
        take(c.tool);
        press();
        moveTo(kKnee);
        ASSERT_TRUE(isPlaying(c.loop));
        // Taken while the tool is held, so the same sprite can be checked for its resting tag
        // after the interruption.
        Sprite* tool = spa_->getTool();
        if (c.background) {
            // Pausing the director stands for the game going to the background. The finger is
            // still down at this point, so the loop and the particles must stop without a touch
            // end.
            director().pause();
        } else {
            // The menu is opened first and given time to show the home button, which another
            // finger then taps while the first still holds the tool.
            spa_->onMenuButtonClicked();
            wait(0.4);
            tapWithOtherFinger(spa_->homeButton);  // the other finger leaves the spa
        }
        EXPECT_FALSE(isPlaying(c.loop));
        EXPECT_EQ(spa_->getShowerParticles(), nullptr);
        EXPECT_EQ(spa_->getCreamParticles(), nullptr);
        EXPECT_EQ(tool->getTag(), LegSpaScene::kToolResting);
        // The finger that held it lifts later: nothing more happens.
        release();
        EXPECT_FALSE(isPlaying(c.loop));
        director().resume();
        wait(1.0);
    }
}

// --- screens with menus

class StaleTapTest : public DressingSceneFixture {};

// A finger on a stocking when the back key starts the change to the shoe
// making: lifting it 0.1 s later chooses nothing.
TEST_F(StaleTapTest, AFingerDownWhenTheScreenChangesTapsNothingWhenItLifts) {
    auto* stockings = start<StockingScene>();
    ASSERT_NE(stockings, nullptr);
    wait(ItemGrid::kSlideInSeconds);
    const ItemGrid& grid = stockings->getGrid();
    // An unlocked box is used so that nothing but the change of screen can explain why the lift
    // chooses nothing.
    engine::MenuItem* box = grid.boxes()[firstUnlocked(grid.items())];
    engine::ScrollView* view = grid.scrollView();
    // Scrolls the box to the middle of the view, within the scroll limits. In a view 600 wide, a
    // box at 500 needs an offset of 300 - 500 = -200, while a box at 100 would need +200 and is
    // held at 0.
    view->setContentOffset(
        {std::clamp(view->getViewSize().width / 2 - box->getPositionX(), view->minContainerOffset().x, 0.0f), 0});
    ASSERT_TRUE(view->isNodeVisible(box));
    const Vec2 at = centreOf(box);
    // Clears earlier calls, so that a "Stockings" call found at the end must come from the touch
    // or the screen change.
    HostRecorder::drain();
    touches().touchBegan(1, at);
    // The change starts while the finger is still down, and the lift comes 0.1 s later, which is
    // the order this test is about.
    backKey();
    wait(0.1);
    touches().touchEnded(1, at);
    wait(1.0);
    EXPECT_NE(screen<ShoesMaking>(), nullptr);
    EXPECT_EQ(player().selectedStocking, nullptr);
    for (const auto& call : HostRecorder::drain()) EXPECT_EQ(call.find("Stockings"), std::string::npos) << call;
}

TEST_F(StaleTapTest, AGateOpeningOverAFingerOnPlayKeepsItFromStartingTheGame) {
    launch();
    auto* menu = first<MainMenuScene>(running());
    ASSERT_NE(menu, nullptr);
    const Vec2 play = centreOf(button(running(), "0_MainMenuScene/button_play.png"));
    // The finger must be down on play before the gate opens; the gate then has to cancel a touch
    // that has already begun, not just block new ones.
    touches().touchBegan(2, play);
    menu->feedBackButtonCallBack();  // the rating gate opens over the finger
    ASSERT_NE(first<TovlaParentalGateX>(running()), nullptr);
    touches().touchEnded(2, play);
    wait(1.0);
    // Finding the very same menu object after a second shows that no change of screen was started.
    EXPECT_EQ(first<MainMenuScene>(running()), menu) << "the play button's tap was cancelled by the gate";
}

// --- the shoe making's add-ons

class AddOnFingerTest : public DressingSceneFixture {
protected:
    // Leaves each test with the shoe making open on its add-ons and exactly one add-on placed. If
    // a check here fails, the test body is not run, so adon is set whenever a test uses it.
    void SetUp() override {
        DressingSceneFixture::SetUp();
        shoes = start<ShoesMaking>();
        ASSERT_NE(shoes, nullptr);
        wait(ItemGrid::kSlideInSeconds);
        tap(button(shoes, "4_ShoesMaker/buttons/button_adons.png"));
        wait(ItemGrid::kSlideInSeconds);
        tapBox(shoes->getGrid(), game().adons.size() - 1);
        ASSERT_EQ(shoes->getPlacedAdonPictures().size(), 1u);
        adon = shoes->getPlacedAdonPictures()[0];
    }
    // Carries the add-on by its middle so that its middle ends at the window point.
    void carryTo(Vec2 to) { drag(centreOf(adon), {centreOf(adon) + Vec2{1, 0}, to}); }
    // The position stored with the player, as opposed to the one of the sprite on screen. The
    // tests compare the two to show that a drag is also saved.
    Vec2 placedAt() const { return player().placedAdons[0]->getPosition(); }
    engine::ScrollView* gridView() const { return shoes->getGrid().scrollView(); }
    Rect panelBox() const { return shoes->getGrid().panel()->worldBoundingBox(); }

    ShoesMaking* shoes = nullptr;
    Sprite* adon = nullptr;
};

TEST_F(AddOnFingerTest, ASecondFingerNeitherMovesNorStealsTheDraggedAddOn) {
    const Vec2 from = centreOf(adon);
    touches().touchBegan(1, from);
    touches().touchMoved(1, from + Vec2{20, 0});
    const Vec2 held = adon->getPosition();
    // Lands on the add-on where it is now, after the first finger's move, so this finger would
    // pick it up if the add-on were free.
    touches().touchBegan(2, centreOf(adon));  // on the add-on itself
    touches().touchMoved(2, centreOf(adon) + Vec2{-60, 40});
    touches().touchEnded(2, centreOf(adon) + Vec2{-60, 40});
    EXPECT_EQ(adon->getPosition(), held);
    touches().touchMoved(1, from + Vec2{40, 0});
    // The first finger has gone from 20 to 40 to the right of its start, so the add-on moves
    // another 20 from where it was held, with nothing added by the second finger.
    EXPECT_EQ(adon->getPosition(), (held + Vec2{20, 0}));
    EXPECT_EQ(placedAt(), adon->getPosition());
    touches().touchEnded(1, from + Vec2{40, 0});
}

TEST_F(AddOnFingerTest, PickingAnAddOnUpAboveThePanelDoesNotScrollTheGrid) {
    // The view reaches above the panel: put the add-on's middle there.
    const Rect view = gridView()->viewRectInWorld();
    // Makes sure there is a strip that belongs to the view but lies above the panel. The point
    // chosen next is halfway up that strip.
    ASSERT_GT(view.maxY(), panelBox().maxY() + 10);
    const Vec2 above{view.midX(), (view.maxY() + panelBox().maxY()) / 2};
    carryTo(above);
    ASSERT_EQ(centreOf(adon), above);
    const Vec2 offset = gridView()->getContentOffset();
    // The drag runs sideways, the way the grid scrolls, so the grid would move if it also took
    // this touch.
    drag(above, {above + Vec2{-20, 0}, above + Vec2{-80, 0}});
    EXPECT_EQ(centreOf(adon), (above + Vec2{-80, 0}));
    EXPECT_EQ(gridView()->getContentOffset(), offset);
}

TEST_F(AddOnFingerTest, TheGridScrollsOnlyFromInsideItsPanel) {
    const Rect view = gridView()->viewRectInWorld();
    // Uses the same strip above the panel, moved 150 to the right to miss the add-on. With nothing
    // to pick up there, a still grid shows that the panel's bounds decide, not the add-on.
    const Vec2 above{view.midX() + 150, (view.maxY() + panelBox().maxY()) / 2};
    ASSERT_FALSE(adon->worldBoundingBox().containsPoint(above));
    const Vec2 offset = gridView()->getContentOffset();
    drag(above, {above + Vec2{-20, 0}, above + Vec2{-80, 0}});
    wait(0.5);
    EXPECT_EQ(gridView()->getContentOffset(), offset);

    const Vec2 inside{view.midX(), panelBox().midY()};
    touches().touchBegan(1, inside);
    touches().touchMoved(1, inside + Vec2{-40, 0});
    touches().touchMoved(1, inside + Vec2{-80, 0});
    // Read while the finger is still down, so the change comes from the drag itself and not from
    // what the view does after the lift.
    EXPECT_NE(gridView()->getContentOffset(), offset);
    touches().touchEnded(1, inside + Vec2{-80, 0});
}

TEST_F(AddOnFingerTest, AnAddOnUnderThePanelCannotBePulledOutByItsMargin) {
    // Into the panel's left margin, beside the list's view.
    const Rect view = gridView()->viewRectInWorld();
    // Halfway between the left edges of the panel and the view: with edges at 10 and 30 this is
    // 20. The point is on the panel but outside the list, so the list's own touch area does not
    // cover it.
    const Vec2 margin{(panelBox().minX() + view.minX()) / 2, panelBox().midY()};
    ASSERT_LT(panelBox().minX() + 2, view.minX());
    carryTo(margin);
    ASSERT_EQ(centreOf(adon), margin);
    // The add-on lies beneath the panel here, so the panel keeps the touch and the add-on must not
    // follow the finger.
    drag(margin, {margin + Vec2{0, 40}, margin + Vec2{0, 200}});
    EXPECT_EQ(centreOf(adon), margin);
}

TEST_F(AddOnFingerTest, AnAddOnDroppedOnACategoryButtonCanBePickedUpAgain) {
    auto* heels = button(shoes, "4_ShoesMaker/buttons/button_heel.png");
    const Vec2 onButton = centreOf(heels);
    carryTo(onButton);
    ASSERT_EQ(centreOf(adon), onButton);
    drag(onButton, {onButton + Vec2{0, 40}, onButton + Vec2{0, 200}});
    EXPECT_EQ(centreOf(adon), (onButton + Vec2{0, 200}));
    // Here the add-on wins over the button beneath it, the reverse of the panel. Once it has been
    // dragged 200 up, the same button is free and switches the category.
    EXPECT_EQ(shoes->getCategory(), ShoesMaking::kAdons) << "the button under the add-on took no tap";
    // Beside the add-on the button still answers.
    tap(heels);
    EXPECT_EQ(shoes->getCategory(), ShoesMaking::kHeels);
}

TEST_F(AddOnFingerTest, AScreenThatLeavesLetsGoOfTheDraggedAddOn) {
    const Vec2 from = centreOf(adon);
    touches().touchBegan(1, from);
    touches().touchMoved(1, from + Vec2{20, 0});
    // Leaves the screen while the finger still holds the add-on. The later move to 60 must be
    // ignored, so the add-on stays at 20 and the position saved with the player stays equal to it.
    shoes->nextBtnPressed();
    touches().touchMoved(1, from + Vec2{60, 0});
    touches().touchEnded(1, from + Vec2{60, 0});
    EXPECT_EQ(centreOf(adon), (from + Vec2{20, 0}));
    EXPECT_EQ(placedAt(), adon->getPosition());
}

}  // namespace
