// A touch reaches only what the player sees on top: the visible part of a
// list box, and under a modal popup nothing but the popup. Real touches
// through the dispatcher at points taken from the nodes' boxes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "DressingSceneFixture.h"
#include "EdgeTaps.h"
#include "ExitDialog.h"
#include "LegSpaScene.h"
#include "MainMenuScene.h"
#include "PlayBonusMessage.h"
#include "PopupLayer.h"
#include "ShoesMaking.h"
#include "StockingScene.h"
#include "TovlaParentalGateX.h"
#include "TovlaPrivacyPolicyX.h"
#include "TovlaScrollView.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Vec2;

// Three groups of touch tests share this fixture. The list and popup groups are tables whose
// lambdas open a screen and hand back raw pointers into the running scene. One test body per table
// then touches that scene, and two more groups of single tests do the same by hand. What a touch
// did is read from HostRecorder, from player data or from the nodes themselves. Reading the
// recorder empties it, so a test drains it just before the touch it wants to judge. The fixture
// members are made public because the table's lambdas are not members of the class.
class TouchReachTest : public DressingSceneFixture {
public:
    // The table's cases open their screens through these.
    using DressingSceneFixture::firstUnlocked;
    using DressingSceneFixture::player;
    using DressingSceneFixture::start;
    using GameFixture::wait;
    using ScreenFixture::backKey;
    using ScreenFixture::button;
    using ScreenFixture::clock;
    using ScreenFixture::first;
    using ScreenFixture::launch;
    using ScreenFixture::relaunch;
    using ScreenFixture::running;
    using ScreenFixture::tap;

    // Host calls since the last question that start with the prefix.
    static int callsStartingWith(const std::string& prefix) {
        // The drain also throws away the calls that do not match, so a second question straight
        // after the first gives 0, whatever its prefix.
        int n = 0;
        for (const auto& call : HostRecorder::drain()) n += call.starts_with(prefix);
        return n;
    }
    // A point on no menu item of the running scene, nor on `avoid`, in the lower 0.8 of the window.
    Vec2 emptyPoint(const Node* avoid) {
        // Collected once before the scan: nothing runs between the probes, so the items cannot
        // move or change.
        auto items = all<engine::MenuItem>(running());
        // Probes a grid 20 apart, x from 20 to 740 and y from 20 to 780, row by row from y = 20,
        // and takes the first free point.
        for (float y = 20; y < 800; y += 20)
            for (float x = 20; x < 760; x += 20) {
                Vec2 p{x, y};
                // The avoided node is tested by its box like the items are, so a point in a
                // transparent corner of its picture also counts as taken.
                bool onSomething = avoid->worldBoundingBox().containsPoint(p);
                for (auto* item : items) onSomething = onSomething || item->worldBoundingBox().containsPoint(p);
                if (!onSomething) return p;
            }
        // This failure does not stop the test: the caller gets the origin and goes on, but the
        // test is already marked as failed.
        ADD_FAILURE() << "no empty point";
        return {};
    }
};

// --- lists: every scroll view of the game

struct ListCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Opens the screen; gives the view, the box to put across its edge and what counts a reaction.
    std::function<void(TouchReachTest&, engine::ScrollView*&, Node*&, std::function<int()>&)> open;
};

// The test passes itself to the case's open function as a TouchReachTest, so a case can use just
// what that class makes public.
class ListEdgeTest : public TouchReachTest, public ::testing::WithParamInterface<ListCase> {};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of ListCase. A
// failure then prints the case's name and not the bytes of the struct.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }

TEST_P(ListEdgeTest, ABoxAcrossTheViewsEdgeTakesTapsOnlyOnItsVisiblePart) {
    engine::ScrollView* view = nullptr;
    Node* box = nullptr;
    std::function<int()> reactions;
    // Fills all three by reference. The pointers belong to the opened scene and hold only while it
    // runs.
    GetParam().open(*this, view, box, reactions);
    // An empty std::function is false here, so a case that forgot to set its reactions stops now
    // and does not throw when it is first called.
    ASSERT_TRUE(view && box && reactions);
    bool placed = false;
    // The helper gets the tap and the count as callbacks, which keeps it free of any one screen.
    // The 0.3 seconds after each tap give a reaction that needs some frames time to show.
    EdgeTaps taps = tapAcrossTheEdge(
        view, box,
        [this](Vec2 p) {
            tapAt(p);
            wait(0.3);
        },
        reactions, placed);
    // Without this check the zero counts below could pass for a box that never lay across the
    // edge.
    ASSERT_TRUE(placed) << "the box cannot be scrolled onto an edge";
    EXPECT_EQ(taps.justOutside, 0);
    EXPECT_EQ(taps.hiddenPart, 0);
    // Exactly one: a tap that is lost fails, and so does one that is answered twice.
    EXPECT_EQ(taps.visiblePart, 1);
}

// The lambdas take the fixture as auto&, so its type is dependent and a member template needs the
// word template, as in t.template start<ShoesMaking>().
INSTANTIATE_TEST_SUITE_P(
    EveryList, ListEdgeTest,
    ::testing::Values(ListCase{"ShoeMakingHeels",
                               [](auto& t, auto*& view, auto*& box, auto& reactions) {
                                   auto* shoes = t.template start<ShoesMaking>();
                                   // The touch points come from the boxes of the nodes, so the
                                   // grid must have come to rest before they are read.
                                   t.wait(ItemGrid::kSlideInSeconds);
                                   const ItemGrid& grid = shoes->getGrid();
                                   view = grid.scrollView();
                                   // The index found among the items is used on the boxes, so both
                                   // lists must keep the same order. The item must be unlocked,
                                   // because a locked one brings up the play-bonus message.
                                   box = grid.boxes().at(TouchReachTest::firstUnlocked(grid.items()));
                                   reactions = [] {
                                       return TouchReachTest::callsStartingWith("GASendEvent Engagement");
                                   };
                               }},
                      ListCase{"ShoeMakingAddOns",
                               [](auto& t, auto*& view, auto*& box, auto& reactions) {
                                   auto* shoes = t.template start<ShoesMaking>();
                                   t.wait(ItemGrid::kSlideInSeconds);
                                   t.tap(t.button(shoes, "4_ShoesMaker/buttons/button_adons.png"));
                                   // The tab's tap starts another slide. The view and the box are
                                   // asked for only after it, so that they belong to the add-on
                                   // list.
                                   t.wait(ItemGrid::kSlideInSeconds);
                                   view = shoes->getGrid().scrollView();
                                   box = shoes->getGrid().boxes().at(1);
                                   // The last count must outlive this lambda and be shared by all
                                   // copies of the std::function, which a captured local reference
                                   // could not do. It starts at 0, as no add-on has been placed
                                   // yet.
                                   auto counted = std::make_shared<size_t>(0);
                                   reactions = [counted] {
                                       size_t now = TouchReachTest::player().placedAdons.size();
                                       // Gives only what was added since the last question: with 0
                                       // remembered and 1 placed it returns 1, and asked again
                                       // with no new tap it returns 0.
                                       int added = static_cast<int>(now - *counted);
                                       *counted = now;
                                       return added;
                                   };
                               }},
                      ListCase{"Stockings",
                               [](auto& t, auto*& view, auto*& box, auto& reactions) {
                                   auto* stockings = t.template start<StockingScene>();
                                   t.wait(ItemGrid::kSlideInSeconds);
                                   view = stockings->getGrid().scrollView();
                                   box = stockings->getGrid().boxes().at(2);
                                   reactions = [] {
                                       return TouchReachTest::callsStartingWith("GASendEvent Engagement");
                                   };
                               }},
                      ListCase{"LegSpaPalette",
                               [](auto& t, auto*& view, auto*& box, auto& reactions) {
                                   auto* spa = t.template start<LegSpaScene>();
                                   t.wait(0.6);
                                   PopupLayer* palette = spa->getPalette();
                                   view = palette->getScrollView();
                                   // Taken by position; at() throws if the palette has fewer than
                                   // three buttons, so a changed palette is noticed.
                                   box = palette->getItemButtons().at(2);
                                   // A reported tap shrinks its button.
                                   reactions = [palette] {
                                       int shrunk = 0;
                                       for (const auto& b : palette->getItemButtons())
                                           if (b->getScale() < 1) {
                                               ++shrunk;
                                               // The action must stop before the scale is set, or
                                               // it would go on to write its own scale over the 1.
                                               // Without the reset the same tap would be counted
                                               // again at the next question.
                                               b->stopAllActions();
                                               b->setScale(1);
                                           }
                                       return shrunk;
                                   };
                               }},
                      ListCase{"BonusBoardStrip",
                               [](auto& t, auto*& view, auto*& box, auto& reactions) {
                                   t.launch();
                                   t.wait(0.1);
                                   t.tap(t.button(t.running(), "Images/0_MainMenuScene/button_daily_dailybonus.png"));
                                   // The strip's boxes are read only after this wait, once the
                                   // board has had time to open.
                                   t.wait(2.1);
                                   auto* board = TouchReachTest::template first<DailyBonusBoard>(t.running());
                                   view = board->dayScroll;
                                   // The ninth day. The board keeps the ownership and the case
                                   // only borrows the pointer.
                                   box = board->dayButtons.at(8).get();
                                   // Every reward is still locked: a counted tap names it.
                                   reactions = [] {
                                       return TouchReachTest::callsStartingWith("GASendEvent Game_Play|Button|");
                                   };
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- modal popups on the main menu

struct PopupCase {
    const char* name;
    // The test stops on a null result, so a popup that did not open is reported as such.
    std::function<Node*(TouchReachTest&)> open;  // returns the popup
    // With a picture, the test point must lie inside that sprite's box. With null it may lie
    // anywhere in the 768 by 1024 window.
    const char* panelPicture;                    // the modal area, or null for the window
    // Only the exit dialog's own row has 1: the dialog already open must stay the single one. In
    // the other rows the back key must open none.
    size_t exitDialogsAfterBack;
};

class ModalPopupTest : public TouchReachTest, public ::testing::WithParamInterface<PopupCase> {
protected:
    // The main menu's five buttons.
    std::vector<engine::MenuItemSprite*> menuButtons() {
        // A button that is not found is left out, so the callers never meet a null pointer but may
        // get fewer than five.
        std::vector<engine::MenuItemSprite*> out;
        for (const char* picture : {"0_MainMenuScene/button_play.png", "0_MainMenuScene/button_feedback.png",
                                    "0_MainMenuScene/button_morefun.png", "TovlaParentalControls/ppx_showBtn.png",
                                    "Images/0_MainMenuScene/button_daily_dailybonus.png"})
            if (auto* b = button(running(), picture)) out.push_back(b);
        return out;
    }
    // A point on one of the menu's buttons, inside `area` and on none of the popup's own buttons.
    std::optional<Vec2> menuButtonPointIn(const Rect& area, Node* popup) {
        // A tap on one of the popup's own buttons would rightly get an answer, so those boxes are
        // ruled out.
        auto own = all<engine::MenuItem>(popup);
        for (auto* b : menuButtons()) {
            Rect box = b->worldBoundingBox();
            // Tries 49 points per button, at one to seven eighths of each side, so never on the
            // rim. A box from x = 100 with width 80 is probed at 110, 120 and so on up to 170.
            for (int i = 1; i < 8; ++i)
                for (int j = 1; j < 8; ++j) {
                    Vec2 p{box.minX() + box.size.width * i / 8, box.minY() + box.size.height * j / 8};
                    bool onOwn = false;
                    for (auto* item : own) onOwn = onOwn || item->worldBoundingBox().containsPoint(p);
                    // A button or a panel may reach past the window, where no real touch can land,
                    // so the window's upper limits are checked too.
                    if (area.containsPoint(p) && !onOwn && p.x < 768 && p.y < 1024) return p;
                }
        }
        return std::nullopt;
    }
};

void PrintTo(const PopupCase& c, std::ostream* os) { *os << c.name; }

TEST_P(ModalPopupTest, TapsBesideItsButtonsReachNothingBelowAndTheBackKeyOpensNoDialog) {
    const PopupCase& c = GetParam();
    Node* popup = c.open(*this);
    ASSERT_NE(popup, nullptr);
    Rect area{0, 0, 768, 1024};
    // The box is measured after the case has waited for its popup, so it is where the panel came
    // to rest.
    if (c.panelPicture) area = sprites(popup, c.panelPicture).at(0)->worldBoundingBox();
    auto point = menuButtonPointIn(area, popup);
    // Keeps the test from passing for nothing: with no menu button beneath the point, silence
    // would prove nothing.
    ASSERT_TRUE(point.has_value()) << "no menu button lies under the popup";
    // Opening the popup may have made host calls of its own; they must not count as an answer to
    // the tap.
    HostRecorder::drain();
    tapAt(*point);
    frames(2);
    EXPECT_TRUE(HostRecorder::drain().empty()) << "a button under the popup answered";
    // The play button changes the scene, so a tap that reached it would show here even without a
    // host call.
    EXPECT_EQ(director().getNextScene(), nullptr);
    // Still having a parent means that the tap did not close the popup either.
    EXPECT_NE(popup->getParent(), nullptr);

    backKey();
    wait(1.0);
    EXPECT_EQ(all<ExitDialog>(running()).size(), c.exitDialogsAfterBack);
    // The back key must not quit the game while a popup is up. For the exit dialog this is its
    // second press, the first having opened it.
    EXPECT_FALSE(director().isEndRequested());
    EXPECT_NE(popup->getParent(), nullptr);
}

// The gate is the only row with a panel picture, since the menu beside its panel still answers.
// The others must hold touches over the whole window.
INSTANTIATE_TEST_SUITE_P(
    EveryPopup, ModalPopupTest,
    ::testing::Values(PopupCase{"ParentalGatePanel",
                                [](auto& t) -> Node* {
                                    t.launch();
                                    t.wait(0.1);
                                    t.tap(t.button(t.running(), "0_MainMenuScene/button_feedback.png"));
                                    t.wait(1.6);  // slid in
                                    return TouchReachTest::template first<TovlaParentalGateX>(t.running());
                                },
                                "TovlaParentalControls/pgx_background.png", 0},
                      PopupCase{"ExitDialog",
                                [](auto& t) -> Node* {
                                    t.launch();
                                    t.wait(0.1);
                                    // This dialog has no menu button; the back key opens it.
                                    t.backKey();
                                    t.wait(1.0);
                                    return TouchReachTest::template first<ExitDialog>(t.running());
                                },
                                nullptr, 1},
                      PopupCase{"BonusBoard",
                                [](auto& t) -> Node* {
                                    t.launch();
                                    t.wait(0.1);
                                    t.tap(t.button(t.running(), "Images/0_MainMenuScene/button_daily_dailybonus.png"));
                                    t.wait(1.0);
                                    return TouchReachTest::template first<DailyBonusBoard>(t.running());
                                },
                                nullptr, 0},
                      PopupCase{"CongratulationMessage",
                                [](auto& t) -> Node* {
                                    t.launch();
                                    // The bonus message needs a launch on a later day than the
                                    // last one, so the clock moves one day between the two
                                    // launches.
                                    t.clock().advance(DailyBonus::kMillisPerDay);
                                    t.relaunch();
                                    t.wait(0.1);
                                    return TouchReachTest::template first<DailyBonusMessage>(t.running());
                                },
                                nullptr, 0},
                      PopupCase{"PrivacyPanel",
                                [](auto& t) -> Node* {
                                    t.launch();
                                    t.wait(0.1);
                                    // Called directly with the menu scene as parent, so the test
                                    // needs no button that leads to the panel.
                                    TovlaPrivacyPolicyX::showPrivacyPolicy(
                                        TouchReachTest::template first<MainMenuScene>(t.running()));
                                    t.wait(3.1);  // slid in
                                    return TouchReachTest::template first<TovlaPrivacyPolicyX>(t.running());
                                },
                                nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ModalPopupTest, BesideTheGatesPanelTheMenuStillAnswers) {
    launch();
    wait(0.1);
    tap(button(running(), "0_MainMenuScene/button_feedback.png"));
    wait(1.6);
    auto* gate = first<TovlaParentalGateX>(running());
    ASSERT_NE(gate, nullptr);
    Rect panel = sprites(gate, "TovlaParentalControls/pgx_background.png").at(0)->worldBoundingBox();
    engine::MenuItemSprite* outside = nullptr;
    // The loop runs to the end, so the last button clear of the panel is taken. Boxes must not
    // meet at all, so the whole button can be tapped.
    for (auto* b : menuButtons())
        if (!b->worldBoundingBox().intersectsRect(panel)) outside = b;
    ASSERT_NE(outside, nullptr) << "every menu button lies under the panel";
    HostRecorder::drain();
    tap(outside);
    frames(1);
    // Any host call will do, as it is left open which button was found.
    EXPECT_FALSE(HostRecorder::drain().empty());
}

TEST_F(ModalPopupTest, OnceTheGateStartsToLeaveItsPanelKeepsNothing) {
    launch();
    wait(0.1);
    tap(button(running(), "0_MainMenuScene/button_feedback.png"));
    wait(1.6);
    auto* gate = first<TovlaParentalGateX>(running());
    ASSERT_NE(gate, nullptr);
    // No time passes between this tap and the back key, so the gate is still in the scene, on its
    // way out, when the key comes.
    tap(gate->getCancelButton());
    backKey();
    frames(1);
    // While the gate is up the same key opens no dialog, as its row in the popup table shows. Here
    // it must open exactly one.
    EXPECT_EQ(all<ExitDialog>(running()).size(), 1u);
}

// --- the play-bonus message and the add-on drag

TEST_F(TouchReachTest, ThePlayBonusMessageTakesNoTouchAndTapsPassUnderIt) {
    auto* shoes = start<ShoesMaking>();
    wait(ItemGrid::kSlideInSeconds);
    const ItemGrid& grid = shoes->getGrid();
    // Tapping a locked item is what brings up the message that the next tap has to pass.
    tapBox(grid, firstLocked(grid.items()));
    wait(0.5);
    ASSERT_NE(first<PlayBonusMessage>(running()), nullptr);
    EXPECT_TRUE(first<PlayBonusMessage>(running())->isVisible());
    // Drops whatever the tap on the locked item reported, so the count below belongs to the second
    // tap alone.
    HostRecorder::drain();
    tapBox(grid, firstUnlocked(grid.items()));
    EXPECT_EQ(callsStartingWith("GASendEvent Engagement"), 1);
}

TEST_F(TouchReachTest, ACancelledTouchEndsTheAddOnDrag) {
    auto* shoes = start<ShoesMaking>();
    wait(ItemGrid::kSlideInSeconds);
    tap(button(shoes, "4_ShoesMaker/buttons/button_adons.png"));
    wait(ItemGrid::kSlideInSeconds);
    // Places one add-on, the thing that is dragged below.
    tapBox(shoes->getGrid(), 0);
    ASSERT_EQ(shoes->getPlacedAdonPictures().size(), 1u);
    Node* adon = shoes->getPlacedAdonPictures()[0];
    auto& touches = director().getTouchDispatcher();
    Vec2 from = centreOf(adon);
    touches.touchBegan(1, from);
    touches.touchMoved(1, from + Vec2{20, -20});
    touches.touchCancelled(1, from + Vec2{20, -20});
    // Read after the cancel: the test does not say where the add-on should rest, only that it
    // stays there.
    Vec2 held = adon->getPosition();

    // A touch that starts away from the add-on and from every menu item can move the add-on only
    // if the cancelled drag is still going on.
    Vec2 elsewhere = emptyPoint(adon);
    touches.touchBegan(2, elsewhere);
    touches.touchMoved(2, elsewhere + Vec2{30, 10});
    touches.touchEnded(2, elsewhere + Vec2{30, 10});
    EXPECT_EQ(adon->getPosition(), held);
    // The picture and the player's own record are separate, so both are checked.
    EXPECT_EQ(player().placedAdons[0]->getPosition(), held);
}

}  // namespace
