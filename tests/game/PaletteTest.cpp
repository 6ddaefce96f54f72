// The tool palette: its list, arrows, taps and drop-in, driven by real
// touches at the buttons' window positions.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameManager.h"
#include "PopupLayer.h"
#include "TovlaScrollView.h"
#include "engine/audio/AudioEngine.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::MenuItem;
using engine::Vec2;

// Stands in for the leg spa: records what the palette reports.
class Opener : public engine::Ref {
public:
    // A null item is recorded as "<null>", so a wrong report shows up as a failed comparison and
    // not as a crash.
    void chosen(BaseItem* item) { names.push_back(item ? item->name : "<null>"); }
    void closed() { ++closes; }
    std::vector<std::string> names;
    int closes = 0;
};

// Touches are sent in window coordinates, so the centre comes from the world box and not from the
// node's position within its parent, which doesn't change when the list scrolls.
Vec2 centreOf(const engine::Node* node) {
    engine::Rect box = node->worldBoundingBox();
    return {box.midX(), box.midY()};
}

// The first sprite among the children decides; a button without one gives an empty string.
std::string pictureOf(const MenuItem* button) {
    for (const auto& child : button->getChildren())
        if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) return sprite->getPictureName();
    return {};
}

class PaletteTest : public GameFixture {
protected:
    // The audio engine is a shared instance, so effects still playing from an earlier test would
    // be counted by itemDropsPlaying. The opener is made here because `open` hands its raw pointer
    // to the palette, and `opener_` is what keeps it alive.
    void SetUp() override {
        GameFixture::SetUp();
        engine::AudioEngine::getInstance()->stopAllEffects();
        opener_ = engine::adopt(new Opener());
    }

    // The palette goes into a running scene and gets one frame before a test looks at it. The
    // drop-in has therefore already begun when this returns, and tests that need the list at rest
    // wait half a second more.
    PopupLayer* open(PopupLayer::Items items) {
        engine::Scene* scene = runScene();
        popup_ = PopupLayer::create(opener_.get(), &Opener::chosen, &Opener::closed, std::move(items));
        scene->addChild(popup_);
        frames(1);
        return popup_;
    }
    PopupLayer* openWithSpaTools() {
        const auto& tools = GameManager::sharedGameManager()->spaButtons;
        return open(PopupLayer::Items(tools.begin(), tools.end()));
    }

    // Began and ended at the same point make a tap, not a drag. The frame afterwards lets its
    // effects show before the test reads them.
    void tapAt(Vec2 p) {
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(1, p);
        touches.touchEnded(1, p);
        frames(1);
    }
    void tap(const engine::Node* node) { tapAt(centreOf(node)); }

    float offsetY() const { return popup_->getScrollView()->getContentOffset().y; }
    // A list button scrolled out of view can lie under an arrow, and a tap there would press the
    // arrow instead.
    bool onAnArrow(Vec2 p) const {
        return popup_->getUpButton()->worldBoundingBox().containsPoint(p) ||
               popup_->getDownButton()->worldBoundingBox().containsPoint(p);
    }
    // This counts effects still playing, so two quick arrow taps give 2. Other sounds are left out
    // by their file name.
    int itemDropsPlaying() {
        auto effects = engine::AudioEngine::getInstance()->getPlayingEffects();
        return static_cast<int>(std::count_if(effects.begin(), effects.end(),
                                              [](const auto& e) { return e.file == "Sounds/item_drop.wav"; }));
    }

    engine::Ptr<Opener> opener_;
    PopupLayer* popup_ = nullptr;
};

// The top of the list corresponds to the smallest container offset, and scrolling towards later
// items raises it.
TEST_F(PaletteTest, OpensScrolledToItsTopWithTheFirstSpaToolFirst) {
    openWithSpaTools();
    wait(0.5);
    TovlaScrollView* view = popup_->getScrollView();
    ASSERT_NE(view, nullptr);

    const auto win = director().getWinSize();
    EXPECT_FLOAT_EQ(popup_->getPositionX(), 0.3f * win.width);
    EXPECT_FLOAT_EQ(popup_->getPositionY(), 0.0f);
    EXPECT_FLOAT_EQ(offsetY(), view->minContainerOffset().y);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f);

    const auto& buttons = popup_->getItemButtons();
    ASSERT_EQ(buttons.size(), 6u);
    EXPECT_EQ(pictureOf(buttons[0]), "Grid/GridButtons/button_cream.png");
    EXPECT_EQ(pictureOf(buttons[5]), "Grid/GridButtons/button_sponge.png");
    // The first tool is in view and is the highest button: the top of the list shows.
    EXPECT_TRUE(view->isNodeVisible(buttons[0]));
    // Each button lies strictly below the one before it, so list order is also order on screen.
    for (size_t i = 1; i < buttons.size(); ++i)
        EXPECT_LT(centreOf(buttons[i]).y, centreOf(buttons[i - 1]).y) << "button " << i;
    EXPECT_GT(view->viewRectInWorld().maxY(), centreOf(buttons[0]).y);
}

TEST_F(PaletteTest, TheListDropsInFromAboveInHalfASecond) {
    openWithSpaTools();
    engine::Menu* list = popup_->getListMenu();
    ASSERT_NE(list, nullptr);
    // `open` has already run one frame, so up to a thirtieth of the fall may be over when this is
    // read. That is why the lower bound below is 1450 and not 1500.
    const float start = list->getPositionY();
    wait(0.5);
    const float rest = list->getPositionY();
    // 1500 design units scaled to the window's width, less at most one frame of the fall.
    EXPECT_GE(start - rest, 1500.0f * 29 / 30);
    EXPECT_LE(start - rest, 1500.0f);
    const auto& buttons = popup_->getItemButtons();
    ASSERT_GE(buttons.size(), 2u);
    const float rowStep = buttons[0]->getPositionY() - buttons[1]->getPositionY();
    // The row step is cut to a whole number and then halved in integer arithmetic, so a step of
    // 135.5 would give 67, not 67.75.
    EXPECT_FLOAT_EQ(rest, static_cast<float>(static_cast<int>(rowStep) / 2));
    // Another thirty frames must leave the list where it landed.
    frames(30);
    EXPECT_FLOAT_EQ(list->getPositionY(), rest);
}

// The arrows stop at the inset range, which is wider than the container range the list opens in.
TEST_F(PaletteTest, ArrowsStepByOneHundredAndStopAtTheInsetRange) {
    openWithSpaTools();
    wait(0.5);
    TovlaScrollView* view = popup_->getScrollView();
    const float top = view->maxInsetOffset().y;
    const float bottom = view->minInsetOffset().y;

    // Up moves the content up, towards the later items, until the inset end.
    float before = offsetY();
    int presses = 0;
    // The limit of 100 presses ends the loop if the offset stops short of the end.
    while (offsetY() < top && presses < 100) {
        tap(popup_->getUpButton());
        ++presses;
        const float step = offsetY() - before;
        // The scroll distance is the way really moved after the stop at the end, not the step
        // asked for.
        EXPECT_FLOAT_EQ(view->getScrollDistance().y, step);
        // Only the press that reaches the end may be shorter: with 40 left it moves 40. Every
        // earlier one must move the full 100.
        if (offsetY() < top) {
            EXPECT_FLOAT_EQ(step, 100.0f) << "press " << presses;
        }
        EXPECT_LE(step, 100.0f);
        before = offsetY();
    }
    EXPECT_FLOAT_EQ(offsetY(), top);
    // More than one press means the first stopped short of the end, so the full-step check above
    // ran at least once.
    EXPECT_GT(presses, 1);
    // A press at the end moves nothing and must reset the distance to 0, not leave that of the
    // press before.
    tap(popup_->getUpButton());
    EXPECT_FLOAT_EQ(offsetY(), top);
    EXPECT_FLOAT_EQ(view->getScrollDistance().y, 0.0f);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, 0.0f);

    // Down moves it back, past the start, to the other inset end.
    tap(popup_->getDownButton());
    EXPECT_FLOAT_EQ(offsetY(), top - 100.0f);
    for (int i = 0; i < 100 && offsetY() > bottom; ++i) tap(popup_->getDownButton());
    EXPECT_FLOAT_EQ(offsetY(), bottom);
    // The lower inset end lies below the opening offset, so the down arrow can pull the list past
    // its start.
    EXPECT_LT(bottom, view->minContainerOffset().y);
}

// The second tap comes while the first sound is still playing, so the count goes from 1 to 2.
TEST_F(PaletteTest, ArrowsPlayTheItemDropSoundAndItemsDoNot) {
    openWithSpaTools();
    wait(0.5);
    tap(popup_->getUpButton());
    EXPECT_EQ(itemDropsPlaying(), 1);
    tap(popup_->getDownButton());
    EXPECT_EQ(itemDropsPlaying(), 2);
    // The arrow sounds are stopped first, so that the 0 below speaks for the item tap alone.
    engine::AudioEngine::getInstance()->stopAllEffects();
    tap(popup_->getItemButtons()[0]);
    EXPECT_EQ(itemDropsPlaying(), 0);
    EXPECT_EQ(opener_->names.size(), 1u);
}

// The second spa tool is named "2", and one tap must report it once. The shrink to 0.88 is read
// after 0.2 seconds, and it must leave the neighbouring button at full size.
TEST_F(PaletteTest, AVisibleButtonReportsItsItemOnceAndShrinks) {
    openWithSpaTools();
    wait(0.5);
    const auto& buttons = popup_->getItemButtons();
    tap(buttons[1]);
    ASSERT_EQ(opener_->names, std::vector<std::string>{"2"});
    wait(0.2);
    EXPECT_FLOAT_EQ(buttons[1]->getScale(), 0.88f);
    EXPECT_FLOAT_EQ(buttons[0]->getScale(), 1.0f);
    EXPECT_EQ(opener_->closes, 0);
}

TEST_F(PaletteTest, AButtonScrolledOutOfViewIgnoresTaps) {
    openWithSpaTools();
    wait(0.5);
    TovlaScrollView* view = popup_->getScrollView();
    const auto& buttons = popup_->getItemButtons();
    const MenuItem* hidden = nullptr;
    // There is no break, so the last hidden button that isn't under an arrow is the one chosen.
    for (const auto& b : buttons)
        if (!view->isNodeVisible(b) && !onAnArrow(centreOf(b))) hidden = b;
    ASSERT_NE(hidden, nullptr) << "the list is longer than its view";
    tap(hidden);
    wait(0.2);
    EXPECT_TRUE(opener_->names.empty());
    EXPECT_FLOAT_EQ(hidden->getScale(), 1.0f);

    // Scrolled into view, the same button reports its item.
    for (int i = 0; i < 20 && !view->isNodeVisible(hidden); ++i) tap(popup_->getUpButton());
    ASSERT_TRUE(view->isNodeVisible(hidden));
    tap(hidden);
    // Buttons stand in the order of the items they were made from, so a button's index also finds
    // its item in spaButtons.
    const size_t index = static_cast<size_t>(
        std::find_if(buttons.begin(), buttons.end(), [&](const auto& b) { return b.get() == hidden; }) -
        buttons.begin());
    ASSERT_EQ(opener_->names.size(), 1u);
    EXPECT_EQ(opener_->names[0], GameManager::sharedGameManager()->spaButtons[index]->name);
}

TEST_F(PaletteTest, LockedItemsCarryABadgeAndStillReport) {
    const auto& heels = GameManager::sharedGameManager()->heels;
    // heel_3 (unlocked) then heel_4 (locked).
    open({heels[8], heels[0]});
    wait(0.5);
    const auto& buttons = popup_->getItemButtons();
    ASSERT_EQ(buttons.size(), 2u);
    // The badge is recognised by its picture, because a button has other sprites too; null means
    // the item carries no lock.
    auto badgeOf = [](const MenuItem* b) -> const engine::Sprite* {
        for (const auto& child : b->getChildren())
            if (auto* s = dynamic_cast<engine::Sprite*>(child.get()); s && s->getPictureName() == "Grid/lock.png")
                return s;
        return nullptr;
    };
    EXPECT_EQ(badgeOf(buttons[0]), nullptr);
    const engine::Sprite* badge = badgeOf(buttons[1]);
    ASSERT_NE(badge, nullptr);
    EXPECT_FLOAT_EQ(badge->getScale(), 0.7f);
    // The place is measured from two different sizes: across by the button's width, up by the
    // badge's own height.
    EXPECT_FLOAT_EQ(badge->getPositionX(), 0.85f * buttons[1]->getContentSize().width);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 0.3f * badge->getContentSize().height);

    // The lock is only a mark here: the tap still reports the item, and any refusal is left to the
    // receiver.
    tap(buttons[1]);
    EXPECT_EQ(opener_->names, std::vector<std::string>{"heel_4"});
}

// Even without items the scroll range leaves room for a step, so up moves a full 100 and down
// returns exactly to the start.
TEST_F(PaletteTest, AnEmptyListHasNoButtonsAndWorkingArrows) {
    open({});
    wait(0.5);
    EXPECT_TRUE(popup_->getItemButtons().empty());
    ASSERT_NE(popup_->getListMenu(), nullptr);
    const float start = offsetY();
    EXPECT_FLOAT_EQ(start, popup_->getScrollView()->minContainerOffset().y);
    tap(popup_->getUpButton());
    EXPECT_FLOAT_EQ(offsetY(), start + 100.0f);
    tap(popup_->getDownButton());
    EXPECT_FLOAT_EQ(offsetY(), start);
    EXPECT_TRUE(opener_->names.empty());
}

// Six moves of 10 shift the content by 60, as far as the finger went. Although the touch begins on
// a button, the release must not count as a tap on it.
TEST_F(PaletteTest, DraggingAButtonScrollsTheListWithoutReporting) {
    openWithSpaTools();
    wait(0.5);
    const Vec2 from = centreOf(popup_->getItemButtons()[1]);
    const float start = offsetY();
    auto& touches = director().getTouchDispatcher();
    touches.touchBegan(1, from);
    for (int i = 1; i <= 6; ++i) touches.touchMoved(1, {from.x, from.y + 10.0f * i});
    touches.touchEnded(1, {from.x, from.y + 60});
    frames(1);
    EXPECT_TRUE(opener_->names.empty());
    EXPECT_FLOAT_EQ(offsetY(), start + 60.0f);
}

// The window is set before the palette opens, because its measures depend on the width. At 480
// wide a step is 100 * 480 / 768 = 62.5.
TEST_F(PaletteTest, ArrowsStepWithTheWindowWidth) {
    director().setOpenGLView(engine::GLView::create({480, 800}));
    openWithSpaTools();
    wait(0.5);
    const float start = offsetY();
    tap(popup_->getUpButton());
    EXPECT_FLOAT_EQ(offsetY(), start + 100.0f * 480 / 768);
}

}  // namespace
