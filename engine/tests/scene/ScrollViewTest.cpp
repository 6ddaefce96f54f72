// Scroll view offsets, drags, bounce, visibility, clipping and drags that start on menu items.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"

using namespace engine;

namespace {

// A 200×100 view at (100, 100) in the window onto 600×300 of content.
class ScrollViewTest : public EngineFixture {
protected:
    // The view is handed to the scene here, so `scene` and `view` are plain pointers that hold no
    // reference. A test that takes the view out of its parent has to hold one itself.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        view = ScrollView::create({200, 100});
        view->setPosition(100, 100);
        view->setContentSize({600, 300});
        scene->addChild(view);
    }
    // Touches go in at the dispatcher, so each test also covers how a touch finds its way to the
    // view or to a menu item.
    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    // Down at `from`, `steps` even moves to `to`, up at `to`, as the launcher's drag.
    void drag(Vec2 from, Vec2 to, int steps = 10, bool release = true) {
        // Touch id 1 is used throughout, so a drag must be ended or cancelled before the next one
        // starts. With `release` false the finger stays down and the caller has to finish the
        // touch.
        touches().touchBegan(1, from);
        // The float cast keeps `i / steps` from being an integer division, which would give 0
        // until the last step. At `i == steps` the finger is exactly at `to`, so the release adds
        // no travel.
        for (int i = 1; i <= steps; ++i) touches().touchMoved(1, from + (to - from) * (float(i) / steps));
        if (release) touches().touchEnded(1, to);
    }
    void expectOffset(Vec2 expected) {
        // A tolerance is needed because the offset comes from fractional steps, and tenths are not
        // exact in binary.
        Vec2 o = view->getContentOffset();
        EXPECT_NEAR(o.x, expected.x, 1e-3);
        EXPECT_NEAR(o.y, expected.y, 1e-3);
    }

    Scene* scene = nullptr;
    ScrollView* view = nullptr;
};

// The centre of the view: 100 + 200 / 2 and 100 + 100 / 2.
constexpr Vec2 kInView{200, 150};

TEST_F(ScrollViewTest, OffsetLimitsFollowTheContentSizeAndTheContainerScale) {
    // The lower limit is the view size minus the content size: 200 - 600 = -400 and 100 - 300 =
    // -200.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-400, -200));
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    view->getContainer()->setScale(2);
    // The scaled content counts as 1200×600, which gives 200 - 1200 = -1000 and 100 - 600 = -500.
    EXPECT_EQ(view->minContainerOffset(), Vec2(-1000, -500));
    // The inset range reaches a fifth of the view further on each side: 200 / 5 = 40 and 100 / 5 =
    // 20. It depends on the view size and not on the container's scale.
    EXPECT_EQ(view->minInsetOffset(), Vec2(-1040, -520));
    EXPECT_EQ(view->maxInsetOffset(), Vec2(40, 20));
    view->setDirection(ScrollView::Direction::Horizontal);
    // An axis that does not scroll has no inset, so y falls back to the plain limits -500 and 0.
    EXPECT_EQ(view->minInsetOffset(), Vec2(-1040, -500));
    EXPECT_EQ(view->maxInsetOffset(), Vec2(40, 0));
}

TEST_F(ScrollViewTest, SettingTheOffsetMovesTheContainerAtOnceOrInAShortMove) {
    view->setContentOffset({-100, -50});
    EXPECT_EQ(view->getContainer()->getPosition(), Vec2(-100, -50));
    view->setContentOffset({-300, -50}, true);
    // One frame in, the offset must lie strictly between start and target. A jump would already
    // read -300, and a move that had not started would still read -100.
    frames(1);
    EXPECT_GT(view->getContentOffset().x, -300);
    EXPECT_LT(view->getContentOffset().x, -100);
    wait(ScrollView::kAnimationSeconds);
    EXPECT_EQ(view->getContentOffset(), Vec2(-300, -50));
    // Beyond the range is allowed when bouncing is on, clamped when it is off.
    view->setContentOffset({50, 0});
    // 50 is also beyond the inset limit of 40, so that limit holds back drags but not an offset
    // set by code.
    EXPECT_EQ(view->getContentOffset(), Vec2(50, 0));
    view->setBounceable(false);
    view->setContentOffset({50, -900});
    // Each axis is clamped by itself: x from 50 down to 0, y from -900 up to -200.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -200));
}

// `held` and `settled` differ only where the drag ends in the inset, because that is the part the
// view gives back on release.
struct DragCase {
    const char* name;
    ScrollView::Direction direction;
    bool bounceable;
    Vec2 start;    // offset before the drag
    Vec2 move;     // finger travel
    Vec2 held;     // offset at the end of the drag, finger still down
    Vec2 settled;  // offset once released and settled
};

// GoogleTest finds this overload by argument type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class ScrollViewDragTest : public ScrollViewTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(ScrollViewDragTest, DragsStayInTheInsetRangeAndSettleIntoTheScrollRange) {
    const DragCase& c = GetParam();
    view->setDirection(c.direction);
    view->setBounceable(c.bounceable);
    // The start offset is set after direction and bounce, because an offset is clamped or not by
    // the bounce setting in force when it is set.
    view->setContentOffset(c.start);
    // The finger stays down so that the held offset can be read before the release starts the
    // settling move.
    drag(kInView, kInView + c.move, 10, false);
    EXPECT_TRUE(view->isDragging());
    expectOffset(c.held);
    touches().touchEnded(1, kInView + c.move);
    EXPECT_FALSE(view->isDragging());
    // The extra 0.05 s gives the settling move a few frames to reach its end.
    wait(ScrollView::kAnimationSeconds + 0.05);
    expectOffset(c.settled);
}

using D = ScrollView::Direction;
// In `pastTheEndStopsAtAFifth` the finger asks for -350 - 300 = -650, is held at -400 - 40 = -440
// and settles at -400. In `notBounceableClampsAtTheEnd`, -440 and -240 stop at -400 and -200
// during the drag, so nothing is left to settle. `horizontalKeepsTheOtherAxis` moves the finger 70
// up and y still stays at -30. The lambda turns each name into a test name, so names must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollViewDragTest,
    ::testing::Values(
        DragCase{"withinRange", D::Both, true, {-100, -100}, {-50, 30}, {-150, -70}, {-150, -70}},
        DragCase{"pastTheStartStopsAtAFifth", D::Horizontal, true, {0, 0}, {300, 0}, {40, 0}, {0, 0}},
        DragCase{"pastTheEndStopsAtAFifth", D::Horizontal, true, {-350, 0}, {-300, 0}, {-440, 0}, {-400, 0}},
        DragCase{"verticalPastTheTop", D::Vertical, true, {0, -200}, {0, -80}, {0, -220}, {0, -200}},
        DragCase{"verticalIntoTheInset", D::Vertical, true, {0, 0}, {0, 15}, {0, 15}, {0, 0}},
        DragCase{"notBounceableClamps", D::Horizontal, false, {0, 0}, {300, 0}, {0, 0}, {0, 0}},
        DragCase{"notBounceableClampsAtTheEnd", D::Both, false, {-390, -190}, {-50, -50}, {-400, -200}, {-400, -200}},
        DragCase{"horizontalKeepsTheOtherAxis", D::Horizontal, true, {0, -30}, {-60, 70}, {-60, -30}, {-60, -30}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, ClaimsOnlyTouchesThatBeginInsideTheViewAndSwallowsNone) {
    // A touch layer behind the view that counts the touches reaching it.
    struct Screen : Layer {
        int began = 0;
        void touchesBegan(const TouchSet& s) override { began += static_cast<int>(s.size()); }
    };
    Ptr<Screen> screen = adopt(new Screen);
    screen->setTouchEnabled(true);
    scene->addChild(screen, -1);

    drag({50, 150}, {0, 150});  // beside the view
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    drag(kInView, kInView + Vec2(-30, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(-30, 0));
    // Both touches arrive here, including the second one, which the view claimed and scrolled
    // with.
    EXPECT_EQ(screen->began, 2);
}

TEST_F(ScrollViewTest, DragsFollowTheFingerInTheViewsOwnSpace) {
    // A panel scaled by 2 at the origin: the view spans (200, 200)..(600, 400) in the window.
    Ptr<ScrollView> keep = view;
    // `keep` holds a reference while the view has no parent. Without it the view could be
    // destroyed before the panel takes it.
    view->removeFromParentAndCleanup(false);
    auto* panel = Node::create();
    panel->setScale(2);
    panel->addChild(view);
    scene->addChild(panel);
    EXPECT_EQ(view->viewRectInWorld(), Rect(200, 200, 400, 200));
    // The finger travels 60 in the window, which is 60 / 2 = 30 in the view's own space.
    drag({300, 250}, {240, 250});
    EXPECT_EQ(view->getContentOffset(), Vec2(-30, 0));
    drag({150, 250}, {50, 250});  // left of the view now
    EXPECT_EQ(view->getContentOffset(), Vec2(-30, 0));
}

// Items 100×50 in a menu inside the container; A's centre is at (150, 150) in the window.
class ScrollMenuTest : public ScrollViewTest {
protected:
    // The menu sits at the container's origin, so item positions are container positions. With the
    // view at (100, 100), `a` covers x 100..200 and y 125..175 in the window. Both items count
    // into `taps`, so a tap on the wrong one shows up too.
    void SetUp() override {
        ScrollViewTest::SetUp();
        view->setDirection(ScrollView::Direction::Horizontal);
        auto* normal = Node::create();
        normal->setContentSize({100, 50});
        a = MenuItemSprite::create(normal, nullptr, [this](MenuItem*) { ++taps; });
        a->setPosition(50, 50);
        auto* far = Node::create();
        far->setContentSize({100, 50});
        outside = MenuItemSprite::create(far, nullptr, [this](MenuItem*) { ++taps; });
        // Its centre is at 100 + 450 = 550 in the window, while the view ends at 300.
        outside->setPosition(450, 50);  // beyond the view's right edge
        auto* menu = Menu::create(a, outside);
        menu->setPosition(0, 0);
        view->addChild(menu);
    }
    MenuItemSprite* a = nullptr;
    MenuItemSprite* outside = nullptr;
    int taps = 0;
};

TEST_F(ScrollMenuTest, ADragThatStartsOnAnItemScrollsTheViewAndDoesNotTap) {
    touches().touchBegan(1, {150, 150});
    EXPECT_TRUE(a->isSelected());
    // Each move goes 10 to the left. The first only equals the slop, the second goes beyond it,
    // and from then on the view has the touch and the item is no longer selected.
    for (int i = 1; i <= 10; ++i) touches().touchMoved(1, {150.0f - 10 * i, 150});
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(view->isDragging());
    // Back onto the item's old place and released there: still a drag, not a tap.
    touches().touchMoved(1, {150, 150});
    touches().touchEnded(1, {150, 150});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(view->isDragging());

    drag({150, 150}, {50, 150});
    EXPECT_EQ(taps, 0);
    // The first touch ended where it began and left the offset at 0. The full 100 of this drag is
    // applied, so the distance covered before the view took over is not lost.
    EXPECT_EQ(view->getContentOffset(), Vec2(-100, 0)) << "the content follows the finger from the touch's start";
}

TEST_F(ScrollMenuTest, SmallMovesAndMovesAcrossTheScrollAxisStayATap) {
    drag({150, 150}, {140, 150}, 2);  // exactly the slop
    // The travel of 20 is twice the slop, but it lies on the axis that does not scroll. It ends at
    // y 170, inside the item's 125..175, so the release still counts as a tap.
    drag({150, 150}, {150, 170}, 4);  // vertical on a horizontal strip, still on the item
    EXPECT_EQ(taps, 2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_FALSE(view->isDragging());
}

TEST_F(ScrollMenuTest, ACancelledHandedOverDragBouncesBack) {
    view->getContainer()->setPosition(0, 0);
    // The finger moves 100 to the right from offset 0, and the drag is held at the inset limit of
    // 40.
    drag({150, 150}, {250, 150}, 10, false);
    EXPECT_EQ(view->getContentOffset(), Vec2(40, 0));
    // A cancelled touch must settle the content as a release does, or the view would stay stuck at
    // 40.
    touches().touchCancelled(1, {250, 150});
    wait(0.2);
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
    EXPECT_EQ(taps, 0);
}

TEST_F(ScrollMenuTest, AnItemOutsideTheViewTakesNoTapAndIsNotVisible) {
    // The point is the centre of `outside`, so only the view's edge keeps the tap from it.
    touches().touchBegan(1, {550, 150});
    touches().touchEnded(1, {550, 150});
    EXPECT_EQ(taps, 0);
    EXPECT_FALSE(view->isNodeVisible(outside));
    EXPECT_TRUE(view->isNodeVisible(a));
}

struct VisibilityCase {
    const char* name;
    Vec2 nodeAt;  // lower-left of a 20×20 node in the container
    Vec2 offset;
    bool visible;
};

void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

class ScrollViewVisibilityTest : public ScrollViewTest, public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(ScrollViewVisibilityTest, ANodeIsVisibleWhenItsWorldBoxMeetsTheView) {
    const VisibilityCase& c = GetParam();
    auto* node = Node::create();
    node->setContentSize({20, 20});
    node->setPosition(c.nodeAt);
    view->addChild(node);
    // Children added to the view land in its container, so `nodeAt` is a container position and
    // moves with the offset.
    EXPECT_EQ(node->getParent(), view->getContainer());
    view->setContentOffset(c.offset);
    EXPECT_EQ(view->isNodeVisible(node), c.visible);
}

// Touching counts as visible: a node at x 200 shares the edge with the view and one at 201 does
// not. On the left, -20 + 20 = 0 still touches and -21 + 20 = -1 does not. `scrolledIntoView` puts
// the node at 400 - 300 = 100, and `scrolledOutOfView` puts it at 90 - 300 = -210.
INSTANTIATE_TEST_SUITE_P(Cases, ScrollViewVisibilityTest,
                         ::testing::Values(VisibilityCase{"inside", {90, 40}, {0, 0}, true},
                                           VisibilityCase{"touchingTheRightEdge", {200, 40}, {0, 0}, true},
                                           VisibilityCase{"pastTheRightEdge", {201, 40}, {0, 0}, false},
                                           VisibilityCase{"touchingTheLeftEdge", {-20, 40}, {0, 0}, true},
                                           VisibilityCase{"pastTheLeftEdge", {-21, 40}, {0, 0}, false},
                                           VisibilityCase{"pastTheTop", {90, 101}, {0, 0}, false},
                                           VisibilityCase{"scrolledIntoView", {400, 40}, {-300, 0}, true},
                                           VisibilityCase{"scrolledOutOfView", {90, 40}, {-300, 0}, false},
                                           VisibilityCase{"partlyInside", {190, 90}, {0, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScrollViewTest, ClipCommandsSurroundTheContainersDrawing) {
    view->addChild(LayerColor::create({255, 0, 0, 255}, 600, 300));
    auto* inner = ScrollView::create({300, 50});
    inner->setPosition(100, 20);  // sticks out of the outer view on the right
    inner->addChild(LayerColor::create({0, 255, 0, 255}, 50, 50));
    view->addChild(inner);
    scene->addChild(LayerColor::create({0, 0, 255, 255}, 10, 10));  // after the view, unclipped
    // The offset shifts the inner view too: 100 - 50 + 100 = 150 is its left edge in the window,
    // and 100 + 20 = 120 its lower one.
    view->setContentOffset({-50, 0});
    frames(1);

    using K = DrawCommand::Kind;
    const auto& cmds = director().getDrawList().commands();
    std::vector<K> kinds;
    for (auto& c : cmds) kinds.push_back(c.kind);
    // Pushes and pops must nest, and the blue quad must come after the last pop, or it would be
    // clipped by the view. The assertion stops the test here if the list is shorter, so the
    // indexes below stay in range.
    ASSERT_EQ(kinds, (std::vector<K>{K::PushClip, K::Quad, K::PushClip, K::Quad, K::PopClip, K::PopClip, K::Quad}));
    EXPECT_EQ(cmds[0].clip, Rect(100, 100, 200, 100));
    EXPECT_EQ(cmds[1].color, Color4B(255, 0, 0, 255));
    // The inner view spans x 150..450 in the window: its clip is cut to the outer one.
    EXPECT_EQ(cmds[2].clip, Rect(150, 120, 150, 50));
    EXPECT_EQ(cmds[3].color, Color4B(0, 255, 0, 255));
    EXPECT_EQ(cmds[6].color, Color4B(0, 0, 255, 255));
}

TEST_F(ScrollViewTest, AHiddenViewDrawsNothingAndTakesNoTouches) {
    view->addChild(LayerColor::create({255, 0, 0, 255}, 600, 300));
    view->setVisible(false);
    frames(1);
    EXPECT_TRUE(director().getDrawList().commands().empty());
    // The drag starts in the middle of where the view would be, so only its being hidden can stop
    // it.
    drag(kInView, kInView + Vec2(-50, 0));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, AGivenContainerBecomesTheContent) {
    auto* content = LayerColor::create({255, 255, 255, 0}, 200, 400);
    auto* own = ScrollView::create({200, 100}, content);
    EXPECT_EQ(own->getContainer(), content);
    EXPECT_EQ(own->getContentSize(), Size(200, 400));
    // The container's own size becomes the content size: 200 - 200 = 0 and 100 - 400 = -300.
    EXPECT_EQ(own->minContainerOffset(), Vec2(0, -300));
    view->setContainer(LayerColor::create({0, 0, 0, 0}, 50, 50));
    // Content smaller than the view gives positive values: 200 - 50 = 150 and 100 - 50 = 50.
    EXPECT_EQ(view->minContainerOffset(), Vec2(150, 50));
    // The new container takes the place of the old one, which must not stay behind as a second
    // child.
    EXPECT_EQ(view->getChildrenCount(), 1u);
}

}  // namespace
