// Menus turning touches into item call-backs, and the items' looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

using namespace engine;

namespace {

// A bare node with a size and nothing to draw. Looks only need a size, a parent and a visible flag
// here, so no picture files are involved.
Node* look(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

// Two 100×50 items side by side in a menu at the origin: A spans x 150..250,
// B spans x 350..450, both y 275..325.
class MenuTest : public EngineFixture {
public:
    // The scene must be running before the menu is added, since a menu that is off stage takes no
    // touches (see the menuOffStage case).
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
        normalA = look(100, 50);
        selectedA = look(100, 50);
        a = MenuItemSprite::create(normalA, selectedA, [this](MenuItem* s) { senders.push_back(s); });
        a->setPosition(200, 300);
        // B has no selected look, and its call-back writes to the same list as A's, so a tap that
        // reaches the wrong item is seen.
        b = MenuItemSprite::create(look(100, 50), nullptr, [this](MenuItem* s) { senders.push_back(s); });
        b->setPosition(400, 300);
        menu = Menu::create(a, b);
        // A new menu sits at the window centre. Moving it to the origin makes the item positions
        // equal to world coordinates, which the touch points below rely on.
        menu->setPosition(0, 0);
        scene->addChild(menu);
    }
    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    // These three helpers use finger 1; a test that needs a second finger calls the dispatcher
    // itself.
    void down(Vec2 p) { touches().touchBegan(1, p); }
    void move(Vec2 p) { touches().touchMoved(1, p); }
    void up(Vec2 p) { touches().touchEnded(1, p); }

    Scene* scene = nullptr;
    Menu* menu = nullptr;
    MenuItemSprite* a = nullptr;
    MenuItemSprite* b = nullptr;
    Node* normalA = nullptr;
    Node* selectedA = nullptr;
    // The items whose call-backs ran, in call order; one item can appear more than once.
    std::vector<MenuItem*> senders;
};

// The centres of A and B, and a point well above both: y 600 against a top edge of 325.
constexpr Vec2 kOnA{200, 300}, kOnB{400, 300}, kOff{300, 600};

// One touch from start to end, and the number of call-backs A should get from it. B should get
// none in any case.
struct TapCase {
    const char* name;
    // Changes the fixture before the touch begins; null leaves it as SetUp built it.
    std::function<void(MenuTest&)> setUp;
    std::vector<Vec2> path;  // down at the first point, moves, up at the last
    bool cancel;
    int tapsOnA;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }

class MenuTapTest : public MenuTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(MenuTapTest, RunsTheCallBackOnlyForATouchThatBeginsAndEndsOnTheSameShownItem) {
    const TapCase& c = GetParam();
    if (c.setUp) c.setUp(*this);
    down(c.path.front());
    // Sends the points strictly between first and last. With two points the loop does not run;
    // with {kOnA, kOnB, kOnB} it moves once to B, and the touch then ends on B too.
    for (size_t i = 1; i + 1 < c.path.size(); ++i) move(c.path[i]);
    if (c.cancel)
        touches().touchCancelled(1, c.path.back());
    else
        up(c.path.back());
    EXPECT_EQ(std::count(senders.begin(), senders.end(), a), c.tapsOnA);
    EXPECT_EQ(std::count(senders.begin(), senders.end(), b), 0);
    // However the touch ended, A must not be left showing its pressed state.
    EXPECT_FALSE(a->isSelected());
}

// The tapOnTheEdge case begins at A's lower-left corner (150, 275) and ends at its upper-right one
// (250, 325), so both the low and the high edges count as inside. Several cases switch off or hide
// one level at a time, and each must be enough to stop the tap.
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuTapTest,
    ::testing::Values(
        TapCase{"tap", nullptr, {kOnA, kOnA}, false, 1},
        TapCase{"tapOnTheEdge", nullptr, {{150, 275}, {250, 325}}, false, 1},
        TapCase{"endsElsewhere", nullptr, {kOnA, kOff}, false, 0},
        TapCase{"endsOnAnotherItem", nullptr, {kOnA, kOnB, kOnB}, false, 0},
        TapCase{"movesOffAndBackOn", nullptr, {kOnA, kOff, {210, 310}, kOnA}, false, 1},
        TapCase{"beginsBesideTheItem", nullptr, {kOff, kOnA, kOnA}, false, 0},
        TapCase{"cancelled", nullptr, {kOnA, kOnA}, true, 0},
        TapCase{"menuDisabled", [](MenuTest& t) { t.menu->setEnabled(false); }, {kOnA, kOnA}, false, 0},
        TapCase{"itemDisabled", [](MenuTest& t) { t.a->setEnabled(false); }, {kOnA, kOnA}, false, 0},
        TapCase{"itemHidden", [](MenuTest& t) { t.a->setVisible(false); }, {kOnA, kOnA}, false, 0},
        TapCase{"menuHidden", [](MenuTest& t) { t.menu->setVisible(false); }, {kOnA, kOnA}, false, 0},
        TapCase{"parentHidden",
                [](MenuTest& t) {
                    // Holds the menu while it has no parent; its old parent's reference is gone
                    // before the new parent takes one.
                    Ptr<Menu> m = t.menu;
                    auto* parent = Node::create();
                    m->removeFromParentAndCleanup(false);
                    parent->addChild(m);
                    t.scene->addChild(parent);
                    parent->setVisible(false);
                },
                {kOnA, kOnA},
                false,
                0},
        TapCase{
            "menuOffStage", [](MenuTest& t) { t.menu->removeFromParentAndCleanup(false); }, {kOnA, kOnA}, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, AnIgnoredTouchGoesOnToTheHandlersBehind) {
    struct Behind : Layer {
        int began = 0;
        // Counts touches rather than calls, so a set of two would add 2.
        void touchesBegan(const TouchSet& s) override { began += static_cast<int>(s.size()); }
    };
    Ptr<Behind> behind = adopt(new Behind);
    behind->setTouchEnabled(true);
    // The layer joins the scene after the menu, yet the menu must still get the touch first. The
    // second half of the test depends on that.
    scene->addChild(behind);
    menu->setEnabled(false);
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(behind->began, 1);
    // Enabled again, the menu claims the touch: the layer's count stays at 1 and A's call-back
    // runs once.
    menu->setEnabled(true);
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(behind->began, 1);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, AMenuDisabledDuringATouchRunsNoCallBack) {
    down(kOnA);
    // The menu has already claimed the touch and selected A. Being disabled must both drop the tap
    // and take A out of its selected state, although the finger lifts on A.
    menu->setEnabled(false);
    up(kOnA);
    EXPECT_TRUE(senders.empty());
    EXPECT_FALSE(a->isSelected());
}

TEST_F(MenuTest, TheCallBackReceivesTheItem) {
    down(kOnB);
    up(kOnB);
    down(kOnA);
    up(kOnA);
    // Compares pointers in call order, so the right senders in the wrong order would fail as well.
    EXPECT_EQ(senders, (std::vector<MenuItem*>{b, a}));
}

TEST_F(MenuTest, TheItemShowsItsSelectedLookWhileTheFingerIsOnIt) {
    auto shows = [&](Node* n) { return n->isVisible(); };
    EXPECT_TRUE(shows(normalA));
    EXPECT_FALSE(shows(selectedA));
    down(kOnA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_FALSE(shows(normalA));
    EXPECT_TRUE(shows(selectedA));
    // Moving off puts the normal look back but does not end the tracking: moving on again selects
    // A once more without a new touch.
    move(kOff);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(shows(normalA));
    EXPECT_FALSE(shows(selectedA));
    move(kOnA);
    EXPECT_TRUE(shows(selectedA));
    up(kOnA);
    EXPECT_TRUE(shows(normalA));
    EXPECT_FALSE(shows(selectedA));
}

TEST_F(MenuTest, ACallBackMayRemoveItsOwnMenu) {
    // The call-back runs while the menu is still handling the end of the touch, so the menu must
    // survive its own removal until that handling is done.
    a->setCallback([this](MenuItem* s) {
        senders.push_back(s);
        menu->removeFromParent();
    });
    down(kOnA);
    up(kOnA);
    frames(1);  // the pool lets go of the menu and its items
    ASSERT_EQ(senders.size(), 1u);
    EXPECT_TRUE(scene->getChildren().empty());
    // From here on menu, a and b may point to freed objects. The test therefore only touches the
    // screen where A was and checks the count, without using those pointers.
    down(kOnA);
    up(kOnA);
    EXPECT_EQ(senders.size(), 1u);
}

TEST_F(MenuTest, AnItemRemovedDuringTheTouchGetsNoTap) {
    // Keeps A alive after the menu drops it, so that the missing tap comes from the removal and
    // not from the object being gone.
    Ptr<MenuItem> keep = a;
    down(kOnA);
    menu->removeAllChildren();
    up(kOnA);
    EXPECT_TRUE(senders.empty());
}

TEST_F(MenuTest, ASecondFingerIsNotClaimedWhileOneIsTracked) {
    down(kOnA);
    // The second finger makes a complete tap on B, which would run B's call-back if it were the
    // only one. Finger 1 must still finish its own tap on A afterwards.
    touches().touchBegan(2, kOnB);
    touches().touchEnded(2, kOnB);
    up(kOnA);
    EXPECT_EQ(senders, (std::vector<MenuItem*>{a}));
}

TEST_F(MenuTest, ANewMenuSitsAtTheWindowCentre) {
    auto* item = MenuItem::create();
    item->setContentSize({10, 10});
    auto* centred = Menu::create(item);
    scene->addChild(centred);
    // The item's centre lies on the menu's position, here (384, 512). Half of its 10 × 10 size off
    // each coordinate gives the corner (379, 507).
    EXPECT_EQ(item->worldBoundingBox(), Rect(379, 507, 10, 10));
}

TEST_F(MenuTest, AlignmentLinesItemsUpAroundTheOrigin) {
    auto* tall = MenuItem::create();
    tall->setContentSize({40, 60});
    auto* wide = MenuItem::create();
    wide->setContentSize({80, 20});
    // Alignment must use the scaled size: the item counts as 40 × 10, not 80 × 20.
    wide->setScale(0.5f);
    auto* m = Menu::createWithArray(std::vector<Ptr<MenuItem>>{tall, wide});

    // The column runs from y 40 down to -40 and the first item goes on top. The tall one fills
    // 40..-20, centre 10; after the gap the wide one fills -30..-40, centre -35.
    m->alignItemsVerticallyWithPadding(10);  // 60 + 10 + 10 = 80 high
    EXPECT_EQ(tall->getPosition(), Vec2(0, 10));
    EXPECT_EQ(wide->getPosition(), Vec2(0, -35));

    // The row runs from x -45 to 45. The tall item fills -45..-5, centre -25, and the wide one
    // 5..45, centre 25. The y values from the column must be set back to 0.
    m->alignItemsHorizontallyWithPadding(10);  // 40 + 10 + 40 = 90 wide
    EXPECT_EQ(tall->getPosition(), Vec2(-25, 0));
    EXPECT_EQ(wide->getPosition(), Vec2(25, 0));
}

using MenuItemTest = EngineFixture;

TEST_F(MenuItemTest, ASpriteItemTakesItsNormalLooksSizeAndShowsTheLookForItsState) {
    Node* normal = look(60, 40);
    Node* disabled = look(60, 40);
    auto* item = MenuItemSprite::create(normal, nullptr, disabled, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(60, 40));
    EXPECT_EQ(normal->getParent(), item);
    // The look's lower-left corner sits on the item's, so the look covers exactly the item's
    // content box, while the item itself is anchored at its centre.
    EXPECT_EQ(normal->getPosition(), Vec2(0, 0));
    EXPECT_EQ(normal->getAnchorPoint(), Vec2(0, 0));
    EXPECT_EQ(item->getAnchorPoint(), Vec2(0.5f, 0.5f));

    item->selected();  // no selected look: the normal one stays
    EXPECT_TRUE(normal->isVisible());
    item->setEnabled(false);
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(disabled->isVisible());
    item->setEnabled(true);
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(disabled->isVisible());

    // One node can be both looks, and replacing one look keeps it.
    Node* same = look(30, 30);
    item->setNormalImage(same);
    item->setSelectedImage(same);
    // The first normal look has been replaced, so it must have left the item and not merely be
    // hidden.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 30));
    item->setSelectedImage(look(30, 30));
    EXPECT_EQ(same->getParent(), item);
    // The shared node is now the normal look only, so selecting the item must hide it. Had the
    // item still taken it for the selected look, it would stay visible.
    item->selected();
    EXPECT_FALSE(same->isVisible());
}

TEST_F(MenuItemTest, ASpriteItemCascadesItsOpacityToItsLooks) {
    Node* normal = look(10, 10);
    normal->setOpacity(200);
    auto* item = MenuItemSprite::create(normal, nullptr);
    item->setOpacity(51);
    // Opacities multiply on a 0..255 scale: 200 × 51 / 255 = 40. The node's own opacity of 200 is
    // an input to this and not the result.
    EXPECT_EQ(normal->getDisplayedOpacity(), 200 * 51 / 255);
}

TEST_F(MenuItemTest, ALabelItemGrowsWhileSelectedAndGreysWhileDisabled) {
    Node* label = look(120, 30);
    label->setColor({0, 0, 255});
    auto* item = MenuItemLabel::create(label);
    item->setScale(2);
    EXPECT_EQ(item->getContentSize(), Size(120, 30));
    item->selected();
    // A second call must not zoom again: the scale stays 2 × kSelectedZoom, and one unselected()
    // brings back exactly the 2 set by the caller.
    item->selected();
    EXPECT_FLOAT_EQ(item->getScaleX(), 2 * MenuItemLabel::kSelectedZoom);
    item->unselected();
    EXPECT_FLOAT_EQ(item->getScaleX(), 2);
    EXPECT_FLOAT_EQ(item->getScaleY(), 2);

    item->setEnabled(false);
    EXPECT_EQ(label->getColor(), item->getDisabledColor());
    // The label's own blue must come back, so the item has to remember the colour it replaced
    // while disabled.
    item->setEnabled(true);
    EXPECT_EQ(label->getColor(), Color3B(0, 0, 255));
}

TEST_F(MenuItemTest, ALabelItemInAMenuTakesTapsOnTheLabel) {
    Scene* scene = runScene();
    std::vector<MenuItem*> senders;
    auto* item = MenuItemLabel::create(look(120, 30), [&](MenuItem* s) { senders.push_back(s); });
    item->setPosition(100, 100);
    auto* m = Menu::create(item);
    m->setPosition(0, 0);
    scene->addChild(m);
    auto& t = director().getTouchDispatcher();
    // The label spans x 40..160 and y 85..115, so this point is just inside its lower-left corner.
    // The item's hit area must therefore match the whole label.
    t.touchBegan(1, {45, 90});
    EXPECT_TRUE(item->isSelected());
    t.touchEnded(1, {45, 90});
    EXPECT_EQ(senders, (std::vector<MenuItem*>{item}));
}

}  // namespace
