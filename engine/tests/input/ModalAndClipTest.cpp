// What a touch may reach: only what the player sees on top. Modal layers keep
// touches and device keys from what lies under them; scroll views clip the
// touches of their content as they clip its drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"

using namespace engine;

namespace {

// Counts what reaches it as a standard handler and through the back key.
class Recorder : public Layer {
public:
    static Recorder* create() { return pooled(new Recorder()); }
    void touchesBegan(const TouchSet& set) override { began += static_cast<int>(set.size()); }
    void touchesMoved(const TouchSet& set) override { moved += static_cast<int>(set.size()); }
    void touchesEnded(const TouchSet& set) override { ended += static_cast<int>(set.size()); }
    void keyBackClicked() override { ++backs; }
    int began = 0, moved = 0, ended = 0, backs = 0;

private:
    Recorder() {
        setTouchEnabled(true);
        setKeypadEnabled(true);
    }
};

Node* look(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// A menu at the origin of `parent` with one w×h item centred on `at`, counting its taps.
MenuItem* addButton(Node* parent, Vec2 at, int* taps, float w = 100, float h = 50) {
    auto* item = MenuItemSprite::create(look(w, h), nullptr, [taps](MenuItem*) { ++*taps; });
    item->setPosition(at);
    auto* menu = Menu::create(item);
    menu->setPosition(0, 0);
    parent->addChild(menu);
    return item;
}

class ReachTest : public EngineFixture {
protected:
    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    void tap(Vec2 p) {
        touches().touchBegan(1, p);
        touches().touchEnded(1, p);
    }
};

// The screen: a recorder and a window-wide button under a popup whose panel
// spans (200, 300)..(600, 700) with one button on it, centred at (400, 400).
class ModalTest : public ReachTest {
protected:
    void SetUp() override {
        ReachTest::SetUp();
        scene = runScene();
        screen = Recorder::create();
        scene->addChild(screen);
        screenMenu = dynamic_cast<Menu*>(addButton(screen, {384, 512}, &screenTaps, 768, 1024)->getParent());
        popup = Recorder::create();
        panel = look(400, 400);
        panel->setPosition(200, 300);
        popup->addChild(panel);
        addButton(panel, {200, 100}, &popupTaps);
        scene->addChild(popup, 10);
    }
    Scene* scene = nullptr;
    Recorder* screen = nullptr;
    Menu* screenMenu = nullptr;  // its window-wide button swallows what it takes
    Recorder* popup = nullptr;
    Node* panel = nullptr;
    int screenTaps = 0, popupTaps = 0;
};

struct ModalCase {
    const char* name;
    bool panelOnly;  // the modal area is the panel, not the window
    Vec2 at;
    int screenTaps, popupTaps;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class ModalCaseTest : public ModalTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalCaseTest, ATouchInTheModalAreaReachesOnlyThePopup) {
    const ModalCase& c = GetParam();
    popup->setModal(true, c.panelOnly ? panel : nullptr);
    tap(c.at);
    EXPECT_EQ(screenTaps, c.screenTaps);
    EXPECT_EQ(popupTaps, c.popupTaps);
}

INSTANTIATE_TEST_SUITE_P(Modal, ModalCaseTest,
                         ::testing::Values(ModalCase{"PanelButton", true, {400, 400}, 0, 1},
                                           ModalCase{"PanelBesideItsButton", true, {250, 650}, 0, 0},
                                           ModalCase{"BesideThePanel", true, {100, 100}, 1, 0},
                                           ModalCase{"WindowModalBesideThePanel", false, {100, 100}, 0, 0},
                                           ModalCase{"WindowModalPanelButton", false, {400, 400}, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Debug builds stop at an area that is not the popup's own; release builds
// keep it as the area all the same.
TEST_F(ModalTest, AModalAreaOutsideTheLayerIsAssertedInDebug) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Node* stray = look(100, 100);
    screen->addChild(stray);
    EXPECT_DEBUG_DEATH(popup->setModal(true, stray), "modal area must be one of the layer's descendants");
    Node* loose = look(100, 100);
    EXPECT_DEBUG_DEATH(popup->setModal(true, loose), "modal area must be one of the layer's descendants");
    // The panel's own children are descendants too; turning modal off takes any area.
    popup->setModal(true, panel->getChildren().front());
    EXPECT_TRUE(popup->isModal());
    popup->setModal(false, loose);
    EXPECT_FALSE(popup->isModal());
}

TEST_F(ModalTest, WithoutModalATapOnThePanelBesideItsButtonGoesThrough) {
    tap({250, 650});
    EXPECT_EQ(screenTaps, 1);
}

TEST_F(ModalTest, StandardHandlersUnderThePanelGetNoTouchAndBesideItDo) {
    screenMenu->setEnabled(false);
    popup->setModal(true, panel);
    tap({250, 650});
    EXPECT_EQ(screen->began, 0);
    EXPECT_EQ(popup->began, 1);
    tap({100, 100});
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->ended, 1);
}

TEST_F(ModalTest, TheBackKeyReachesOnlyThePopupWhateverItsArea) {
    popup->setModal(true, panel);
    director().getKeypadDispatcher().dispatch(DeviceKey::Back);
    EXPECT_EQ(screen->backs, 0);
    EXPECT_EQ(popup->backs, 1);
    popup->setModal(false);
    director().getKeypadDispatcher().dispatch(DeviceKey::Back);
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(ModalTest, AHiddenOrDetachedModalLayerKeepsNothing) {
    popup->setModal(true);
    popup->setVisible(false);
    tap({100, 100});
    EXPECT_EQ(screenTaps, 1);
    popup->setVisible(true);
    popup->removeFromParent();
    tap({100, 100});
    director().getKeypadDispatcher().dispatch(DeviceKey::Back);
    EXPECT_EQ(screenTaps, 2);
    EXPECT_EQ(screen->backs, 1);
}

TEST_F(ModalTest, WhatIsDrawnAboveTheModalLayerStillAnswers) {
    popup->setModal(true);
    int aboveTaps = 0;
    auto* above = Layer::create();
    addButton(above, {100, 100}, &aboveTaps);
    scene->addChild(above, 20);
    tap({100, 100});
    EXPECT_EQ(aboveTaps, 1);
    EXPECT_EQ(screenTaps, 0);
}

TEST_F(ModalTest, ATouchBegunUnderThePopupStaysKeptAfterThePopupLetsGo) {
    screenMenu->setEnabled(false);
    popup->setModal(true);
    touches().touchBegan(1, {100, 100});
    popup->setModal(false);
    touches().touchMoved(1, {110, 100});
    touches().touchEnded(1, {110, 100});
    EXPECT_EQ(screen->began + screen->moved + screen->ended, 0);
    EXPECT_EQ(screenTaps, 0);
    tap({100, 100});
    EXPECT_EQ(screen->began, 1);
    EXPECT_EQ(screen->ended, 1);
}

TEST_F(ModalTest, ATouchThatBeginsOffTheWindowReachesNothing) {
    screenMenu->setEnabled(false);
    tap({-5, 100});
    tap({100, 1030});
    EXPECT_EQ(screen->began, 0);
    EXPECT_EQ(popup->began, 0);
    tap({768, 1024});  // the window's corner is on it
    EXPECT_EQ(screen->began, 1);
}

// A 200×100 view at (100, 100) in the window, scrolling horizontally; boxes
// of 100×50 in a menu in its container, centred on y = 150.
class ClippedTouchTest : public ReachTest {
protected:
    void SetUp() override {
        ReachTest::SetUp();
        scene = runScene();
        view = ScrollView::create({200, 100});
        view->setDirection(ScrollView::Direction::Horizontal);
        view->setPosition(100, 100);
        view->setContentSize({800, 100});
        scene->addChild(view);
    }
    Scene* scene = nullptr;
    ScrollView* view = nullptr;
};

struct ClipCase {
    const char* name;
    float boxX;  // the box's centre in the container
    float tapX;  // in the window
    bool taps;
};

void PrintTo(const ClipCase& c, std::ostream* os) { *os << c.name; }

class ClipCaseTest : public ClippedTouchTest, public ::testing::WithParamInterface<ClipCase> {};

TEST_P(ClipCaseTest, ABoxTakesTapsOnlyWhereItShowsInTheView) {
    const ClipCase& c = GetParam();
    int taps = 0;
    addButton(view, {c.boxX, 50}, &taps);
    tap({c.tapX, 150});
    EXPECT_EQ(taps, c.taps ? 1 : 0);
}

// The view spans x 100..300 in the window.
INSTANTIATE_TEST_SUITE_P(Clip, ClipCaseTest,
                         ::testing::Values(ClipCase{"WhollyInView", 50, 150, true},
                                           ClipCase{"VisiblePartOfABoxAcrossTheEdge", 200, 275, true},
                                           ClipCase{"HiddenPartOfABoxAcrossTheEdge", 200, 325, false},
                                           ClipCase{"BoxWhollyOutOfView", 450, 550, false},
                                           ClipCase{"ScrolledBackIntoNothingLeftOfTheView", -50, 75, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClippedTouchTest, AScrolledBoxTakesTapsWhereItNowShows) {
    int taps = 0;
    addButton(view, {450, 50}, &taps);
    tap({550, 150});
    view->setContentOffset({-300, 0});  // the box now spans 250..350 in the window
    tap({325, 150});
    EXPECT_EQ(taps, 0);
    tap({275, 150});
    EXPECT_EQ(taps, 1);
}

TEST_F(ClippedTouchTest, NestedViewsClipToBothAndTheVisibleBoundsAreWhatShows) {
    // An inner view of 200×100 at (150, 0) in the container: x 250..450 in the window, cut by the outer at 300.
    auto* inner = ScrollView::create({200, 100});
    inner->setPosition(150, 0);
    view->addChild(inner);
    int taps = 0;
    MenuItem* box = addButton(inner, {100, 50}, &taps, 180, 50);  // x 260..440 in the window
    tap({320, 150});
    EXPECT_EQ(taps, 0) << "inside the inner view but outside the outer";
    tap({280, 150});
    EXPECT_EQ(taps, 1);
    auto shown = box->visibleBoundsInWorld();
    ASSERT_TRUE(shown.has_value());
    EXPECT_EQ(*shown, Rect(260, 125, 40, 50));
    view->setContentOffset({-400, 0});
    EXPECT_FALSE(box->visibleBoundsInWorld().has_value());
}

TEST_F(ClippedTouchTest, AScrollViewTakesNoDragThatBeginsOutsideAViewAboveIt) {
    auto* inner = ScrollView::create({200, 100});
    inner->setDirection(ScrollView::Direction::Horizontal);
    inner->setContentSize({600, 100});
    inner->setPosition(150, 0);  // x 250..450 in the window
    view->addChild(inner);
    touches().touchBegan(1, {350, 150});
    EXPECT_FALSE(inner->isDragging());
    touches().touchEnded(1, {350, 150});
}

}  // namespace
