// The play-game page: its background for each brand and orientation, the title
// panel, the strip of games not installed and its scroll width, the store
// links and the play button that leads on to the next scene.

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "CrossPromoFixture.h"
#include "EdgeTaps.h"
#include "HostCallLog.h"
#include "HouseIconsBannerLayer.h"
#include "PlayGameScene.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/TransitionScene.h"

namespace {

// A screen of the frame to lead on to.
class NextScreen : public BaseScene {
public:
    // A bare screen, needed only as something the page can lead on to.
    static NextScreen* create() { return createScreen<NextScreen>(); }
    const char* kindName() const override { return "NextScreen"; }
};

class PlayGameSceneTest : public CrossPromoFixture {
protected:
    // The page running, over the list, leading on to `next`.
    PlayGameScene* runPage(const CrossPromoList& list, BaseScene* next = nullptr) {
        // The page is the first child of the scene it is wrapped in. If that child were of another
        // type the cast gives null, which the first test asserts against.
        engine::Scene* scene = PlayGameScene::scene(next, list);
        director().runWithScene(scene);
        frames(1);
        return dynamic_cast<PlayGameScene*>(scene->getChildren().front().get());
    }
};

// The house banner is switched on beforehand, so its absence must come from the page clearing
// mayShowHouseBanner.
TEST_F(PlayGameSceneTest, SetUpClearsTheHouseBannerSwitchAndNamesTheScreen) {
    startHost();
    game().isHouseBannerOn = true;
    installed({});
    PlayGameScene* page = runPage(serverEntries(2));
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(game().mayShowHouseBanner);
    EXPECT_EQ(first<HouseIconsBannerLayer>(page), nullptr);
    // Reading the host calls also empties the record, which is why other tests call hostCalls()
    // and drop the result before the step they check. Comparing the whole list also rules out
    // further calls.
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"GASendScreenMeasure CrossPromoX Scene"}));
}

struct Background {
    int brand, orientation;
    const char* picture;
};
// gtest finds this by its name and argument types and uses it to print the parameter; without it a
// failing case would show as raw bytes.
void PrintTo(const Background& b, std::ostream* os) { *os << "brand " << b.brand << ", orientation " << b.orientation; }

class PlayGameBackgroundTest : public PlayGameSceneTest, public ::testing::WithParamInterface<Background> {};

// Only 1 is the maker brand and only 2 landscape.
TEST_P(PlayGameBackgroundTest, BrandAndOrientationChooseTheBackground) {
    game().brand = GetParam().brand;
    game().orientation = GetParam().orientation;
    // The background is chosen during creation, so the page needs neither a running scene nor any
    // games.
    PlayGameScene* page = PlayGameScene::create(nullptr, {});
    ASSERT_NE(page->background, nullptr);
    EXPECT_EQ(page->background->getPictureName(), GetParam().picture);
    EXPECT_EQ(page->backgroundSize, page->background->getContentSize());
}

// Brands 0, 2 and 3 share one pair of pictures, and orientations 0, 1 and 3 count as portrait, so
// unexpected values still get a background.
INSTANTIATE_TEST_SUITE_P(Table, PlayGameBackgroundTest,
                         ::testing::Values(Background{1, 2, "CrossPromoX/cpx_scene_tovla_landscape.png"},
                                           Background{1, 1, "CrossPromoX/cpx_scene_tovla_portrait.png"},
                                           Background{1, 0, "CrossPromoX/cpx_scene_tovla_portrait.png"},
                                           Background{2, 2, "CrossPromoX/cpx_scene_zundrova_landscape.png"},
                                           Background{0, 2, "CrossPromoX/cpx_scene_zundrova_landscape.png"},
                                           Background{2, 1, "CrossPromoX/cpx_scene_zundrova_portrait.png"},
                                           Background{3, 3, "CrossPromoX/cpx_scene_zundrova_portrait.png"}));

TEST_F(PlayGameSceneTest, TitlePanelHoldsTheIconTheTitleAndThePlayButton) {
    installed({});
    PlayGameScene* page = runPage({});
    // Every place in the panel is a fraction of its parent's size: the background is 768 by 1024,
    // which makes the panel 460.8 by 204.8.
    const float bw = 768, bh = 1024, pw = 0.6f * bw, ph = 0.2f * bh;
    engine::Sprite* icon = sprites(page, "Icon-144.png").at(0);
    engine::Node* panel = icon->getParent();
    EXPECT_EQ(panel->getParent(), page->background);
    EXPECT_EQ(panel->getContentSize(), engine::Size(pw, ph));
    EXPECT_NEAR(panel->getPositionX(), 0.2f * bw, 1e-3);
    EXPECT_NEAR(panel->getPositionY(), 0.535f * bh, 1e-3);
    // The panel itself is fully transparent and serves only to hold and place its children.
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_NEAR(icon->getPositionX(), 0.2f * pw, 1e-3);
    EXPECT_NEAR(icon->getPositionY(), 0.5f * ph, 1e-3);

    engine::Label* title = label(page, "Velloria");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getFontName(), "Images/CrossPromoX/Vani.ttf");
    EXPECT_FLOAT_EQ(title->getFontSize(), 28);
    EXPECT_EQ(title->getBox(), engine::Size(0.5f * pw, 0.7f * ph));
    EXPECT_EQ(title->getColor(), engine::Color3B::black());
    // Anchored at its lower left corner, the title is placed by that corner and not by its middle.
    EXPECT_EQ(title->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_NEAR(title->getPositionX(), 0.425f * pw, 1e-3);
    EXPECT_NEAR(title->getPositionY(), 0.185f * ph, 1e-3);

    engine::MenuItemImage* play = page->getPlayButton();
    EXPECT_EQ(pictureOf(play->getNormalImage()), "CrossPromoX/cpx_scene_play_button.png");
    EXPECT_NEAR(play->getPositionX(), 0.68f * pw, 1e-3);
    EXPECT_NEAR(play->getPositionY(), 0.25f * ph, 1e-3);
    // The menu sits at the panel's origin, so the button's position can be read as a place in the
    // panel.
    EXPECT_EQ(play->getParent()->getPosition(), engine::Vec2(0, 0));
}

// With nothing left to offer, the strip is not built at all: the scroll view is null, not empty,
// and the title panel is the background's only child.
TEST_F(PlayGameSceneTest, WithEveryGameInstalledThePageHasOnlyItsTitlePanel) {
    CrossPromoList list = serverEntries(3);
    installed({list[0]->getPackageName(), list[1]->getPackageName(), list[2]->getPackageName()});
    PlayGameScene* page = runPage(list);
    EXPECT_EQ(page->getIconScroll(), nullptr);
    EXPECT_TRUE(page->getIconButtons().empty());
    EXPECT_EQ(first<engine::ScrollView>(page), nullptr);
    EXPECT_EQ(page->background->getChildrenCount(), 1u);
    EXPECT_NE(sprites(page, "Icon-144.png").at(0), nullptr);
    EXPECT_NE(label(page, "Velloria"), nullptr);
}

// `tags` are the places of the missing games in the full list, and `places` is the scroll width
// counted in icon steps.
struct Strip {
    int listed;
    std::set<int> installedIndexes;
    std::vector<int> tags;
    int places;
};
void PrintTo(const Strip& s, std::ostream* os) { *os << s.listed << " listed, " << s.tags.size() << " missing"; }

class PlayGameStripTest : public PlayGameSceneTest, public ::testing::WithParamInterface<Strip> {};

// The scroll width is the number of missing games or five, whichever is larger, times 1.4 icon
// widths. Three missing games still get 5 * 123.2 = 616, wider than the 460.8 of the view, and
// seven get 862.4.
TEST_P(PlayGameStripTest, StripPlacesTheMissingGamesAndScrollsOverAtLeastFivePlaces) {
    CrossPromoList list = serverEntries(GetParam().listed);
    std::set<std::string> packages;
    for (int i : GetParam().installedIndexes) packages.insert(list[static_cast<size_t>(i)]->getPackageName());
    installed(packages);
    PlayGameScene* page = runPage(list);

    engine::ScrollView* scroll = page->getIconScroll();
    ASSERT_NE(scroll, nullptr);
    const float bw = 768, bh = 1024, sw = 0.6f * bw, sh = 0.18f * bh;
    engine::Node* strip = scroll->getParent();
    // The strip hangs on the background beside the title panel, so its place is again a fraction
    // of 768 by 1024.
    EXPECT_EQ(strip->getParent(), page->background);
    EXPECT_EQ(strip->getContentSize(), engine::Size(sw, sh));
    EXPECT_NEAR(strip->getPositionX(), 0.2f * bw, 1e-3);
    EXPECT_NEAR(strip->getPositionY(), 0.225f * bh, 1e-3);
    EXPECT_EQ(scroll->getViewSize(), engine::Size(sw, sh));
    EXPECT_EQ(scroll->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_FALSE(scroll->isBounceable());

    const auto& buttons = page->getIconButtons();
    ASSERT_EQ(buttons.size(), GetParam().tags.size());
    float iconWidth = buttons.front()->getContentSize().width;
    // The checks below use 88 as a plain number, so another icon width has to stop the test here.
    ASSERT_FLOAT_EQ(iconWidth, 88);
    for (size_t k = 0; k < buttons.size(); ++k) {
        SCOPED_TRACE(k);
        // The tag indexes the full list, not the strip. With games 0 and 8 of nine installed, the
        // first button carries tag 1.
        const CrossPromo& entry = *list[static_cast<size_t>(GetParam().tags[k])];
        EXPECT_EQ(buttons[k]->getTag(), GetParam().tags[k]);
        // Buttons close up over installed games, as the place depends on k and not on the tag. The
        // first stands at 38.4 and the third at 38.4 + 2 * 123.2 = 284.8.
        EXPECT_NEAR(buttons[k]->getPositionX(), 0.05f * 768 + 1.4f * iconWidth * static_cast<float>(k), 1e-2);
        EXPECT_NEAR(buttons[k]->getPositionY(), 0.35f * sh, 1e-3);
        EXPECT_EQ(pictureOf(buttons[k]->getNormalImage()), entry.getLocalImagePath());
        auto* name = first<engine::Label>(buttons[k].get());
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->getString(), entry.getName());
        EXPECT_EQ(name->getFontName(), "Arial");
        // The caption is as wide as the icon and twice as high, which leaves a long name room to
        // wrap below it.
        EXPECT_EQ(name->getBox(), engine::Size(88, 176));
        EXPECT_NEAR(name->getPositionY(), -2.05f * 88, 1e-3);
    }
    EXPECT_NEAR(scroll->getContainer()->getContentSize().width, 1.4f * iconWidth * GetParam().places, 1e-2);
    EXPECT_GE(scroll->getContainer()->getContentSize().height, sh);
}

INSTANTIATE_TEST_SUITE_P(Widths, PlayGameStripTest,
                         ::testing::Values(Strip{3, {}, {0, 1, 2}, 5}, Strip{5, {1, 3}, {0, 2, 4}, 5},
                                           Strip{7, {}, {0, 1, 2, 3, 4, 5, 6}, 7},
                                           Strip{9, {0, 8}, {1, 2, 3, 4, 5, 6, 7}, 7}));

// Seven games make content of 862.4 in a view of 460.8, so it can move by 401.6 at most. The drag
// goes 1200 to the left and 600 up: the excess must be cut off at the end and the upward part
// ignored.
TEST_F(PlayGameSceneTest, TheStripScrollsSidewaysOnlyAndStopsAtItsEnds) {
    installed({});
    PlayGameScene* page = runPage(serverEntries(7));
    engine::ScrollView* scroll = page->getIconScroll();
    engine::Vec2 from =
        scroll->convertToWorldSpace({0.9f * scroll->getViewSize().width, 0.2f * scroll->getViewSize().height});
    auto& touches = director().getTouchDispatcher();
    touches.touchBegan(1, from);
    for (int step = 1; step <= 20; ++step) touches.touchMoved(1, from + engine::Vec2(-60.0f * step, 30.0f * step));
    touches.touchEnded(1, from + engine::Vec2(-1200, 600));
    // The extra frames let any movement after the release run out before the offsets are read.
    frames(30);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().x, scroll->minContainerOffset().x);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, 0);
}

// Game 0 is installed and gets no button, so button 1 belongs to list entry 2. The tap logs the
// package name first and then opens the link.
TEST_F(PlayGameSceneTest, TapOnAGameOpensItsStoreLink) {
    startHost();
    CrossPromoList list = serverEntries(4);
    installed({list[0]->getPackageName()});
    PlayGameScene* page = runPage(list);
    // This drops the calls made while the page was opening.
    hostCalls();
    tap(page->getIconButtons()[1].get());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "GASendEvent CrossPromoX|Scene>MarketAppURL|com.velloria.example.game2",
                               "openURL market://details?id=com.velloria.example.game2",
                           }));

    // Button 2 belongs to entry 3, whose link is emptied after the page was built. That the tap
    // now does nothing shows the link is read at the tap, and that an empty one skips the event as
    // well as the opening.
    list[3]->setMarketUrl("");
    tap(page->getIconButtons()[2].get());
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(PlayGameSceneTest, AGameAcrossTheStripsEdgeOpensItsStoreOnlyFromItsVisiblePart) {
    startHost();
    PlayGameScene* page = runPage(serverEntries(7));
    hostCalls();
    bool placed = false;
    // Button 5 begins at 654.4, outside the view of 460.8, so the helper has to bring it across
    // the edge; `placed` tells whether that worked, and without it the zero counts below would
    // prove nothing.
    EdgeTaps taps = tapAcrossTheEdge(
        page->getIconScroll(), page->getIconButtons()[5].get(), [this](engine::Vec2 p) { tapAt(p); },
        [this] {
            // Each reading empties the record, so this gives the store openings since the last
            // one; a matching call adds 1.
            int opened = 0;
            for (const auto& call : hostCalls()) opened += call.starts_with("openURL market://");
            return opened;
        },
        placed);
    ASSERT_TRUE(placed);
    EXPECT_EQ(taps.justOutside, 0);
    // The hidden part of the icon still lies within the button's box, so it is the clipping by the
    // view that must refuse this tap.
    EXPECT_EQ(taps.hiddenPart, 0);
    EXPECT_EQ(taps.visiblePart, 1);
}

TEST_F(PlayGameSceneTest, PlayGoesOnToTheNextSceneThroughWhiteOnce) {
    startHost();
    installed({});
    // This reference keeps the next screen alive for the whole test, as runPage takes only a raw
    // pointer.
    engine::Ptr<NextScreen> next = NextScreen::create();
    PlayGameScene* page = runPage(serverEntries(2), next.get());
    hostCalls();

    tap(page->getPlayButton());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{"GASendEvent CrossPromoX|Scene>PlayNow|Clicked"}));
    frames(1);
    // The change of scene takes effect with the following frame, and until the fade ends the
    // running scene is the transition and not the next screen.
    auto* fade = dynamic_cast<engine::TransitionScene*>(running());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->getDuration(), 0.5f);

    // Both ways of leaving are tried again during the fade. Neither may log a second event or
    // start another change of scene.
    tap(page->getPlayButton());
    page->moveToNextScene();
    EXPECT_TRUE(hostCalls().empty());
    // 0.6 seconds outlasts the fade of 0.5, after which the next screen itself is running.
    wait(0.6);
    EXPECT_EQ(runningLayer(), next.get());
}

// Without a next scene the tap doesn't even log its event. The back key is tried on the same page
// and must neither change the scene nor ask the director to end.
TEST_F(PlayGameSceneTest, WithoutANextScenePlayDoesNothingAndTheBackKeyNeverLeaves) {
    startHost();
    installed({});
    PlayGameScene* page = runPage(serverEntries(1));
    engine::Scene* scene = running();
    hostCalls();
    tap(page->getPlayButton());
    backKey();
    frames(2);
    EXPECT_TRUE(hostCalls().empty());
    EXPECT_EQ(running(), scene);
    EXPECT_FALSE(director().isEndRequested());
}

TEST_F(PlayGameSceneTest, RendersTheTitlePanelAndTheStrip) {
    installed({});
    CrossPromoList list = CrossPromoX::getGameItemsFromLocal();
    // resize would fill a shorter list up with empty entries, so this counts on at least six local
    // games.
    list.resize(6);
    renderHeadless();
    PlayGameScene* page = runPage(list);
    wait(0.1);
    ASSERT_TRUE(screenshot("/tmp/promo_play_game.png"));
    // The play button's pink pill left of its caption, and the first icon, over the background.
    engine::Color4B play = pixelAt(centreOf(page->getPlayButton()) - engine::Vec2(70, 0));
    EXPECT_GT(play.r, 200);
    EXPECT_LT(play.g, 140);
    // The corner at 5, 5 stands for the bare background; the icon's centre only has to differ from
    // it, so the test doesn't depend on a particular picture.
    EXPECT_NE(pixelAt(centreOf(page->getIconButtons()[0].get())), pixelAt({5, 5}));
}

}  // namespace
