// The cross-promo controller: its built-in list, the rule that shows a server
// list only once all its icons are on disk, the banner's slide-in and hiding,
// and the loading scene's registration.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <set>

#include "CrossPromoFixture.h"
#include "HostCallLog.h"
#include "HouseIconsBannerLayer.h"
#include "LoadingScene.h"
#include "PlayGameScene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TransitionScene.h"

namespace {

using CrossPromoControllerTest = CrossPromoFixture;

// Gives the picture names in the banner's item order. Each item's normal image must be a Sprite,
// since the cast result is used without a check.
std::vector<std::string> bannerIcons(const HouseIconsBannerLayer* banner) {
    std::vector<std::string> icons;
    for (const auto& item : banner->getItems())
        icons.push_back(dynamic_cast<engine::Sprite*>(item->getNormalImage())->getPictureName());
    return icons;
}

TEST_F(CrossPromoControllerTest, BuiltInListIsTenShippedGamesWithStoreLinksAndIconsInThePack) {
    CrossPromoList list = CrossPromoX::getGameItemsFromLocal();
    ASSERT_EQ(list.size(), 10u);
    std::set<std::string> packages, icons;
    for (size_t i = 0; i < list.size(); ++i) {
        const CrossPromo& e = *list[i];
        SCOPED_TRACE(e.getName());
        // Priorities count from 1 in list order: index 0 has priority 1 and index 9 has priority
        // 10.
        EXPECT_EQ(e.getPriority(), static_cast<int>(i) + 1);
        EXPECT_FALSE(e.getName().empty());
        EXPECT_TRUE(e.getPackageName().starts_with("com.velloria.example.")) << e.getPackageName();
        EXPECT_EQ(e.getMarketUrl(), "market://details?id=" + e.getPackageName());
        EXPECT_TRUE(e.getImageUrl().starts_with("CrossPromoX/")) << e.getImageUrl();
        EXPECT_EQ(e.getLocalImagePath(), e.getImageUrl());
        EXPECT_EQ(e.getGameImplementationKey(), "");
        // Loading the picture proves that the path leads to a real file; the prefix check above
        // looks only at the text.
        EXPECT_NE(engine::Sprite::create(e.getLocalImagePath()), nullptr) << "icon missing from the pack";
        packages.insert(e.getPackageName());
        icons.insert(e.getImageUrl());
    }
    // Sets drop duplicates, so ten left over from ten entries means that no package and no icon is
    // used twice.
    EXPECT_EQ(packages.size(), 10u);
    EXPECT_EQ(icons.size(), 10u);

    // A new list on every call: a screen that changed its entries leaves the next one alone.
    CrossPromoList again = CrossPromoX::getGameItemsFromLocal();
    // Different addresses with equal names: the second list is equal in content but made of new
    // entries.
    EXPECT_NE(again.front().get(), list.front().get());
    EXPECT_EQ(namesOf(again), namesOf(list));
}

TEST_F(CrossPromoControllerTest, BeforeAnyResponseEveryScreenShowsTheBuiltInList) {
    // With no game reported as installed, the device's own state plays no part in what the banner
    // offers.
    installed({});
    EXPECT_EQ(controller().getGameItemsFromServer(), nullptr);
    std::vector<std::string> builtIn = namesOf(CrossPromoX::getGameItemsFromLocal());

    HouseIconsBannerLayer* banner = controller().CPX_showHouseIconsBannerFromServer();
    ASSERT_NE(banner, nullptr);
    // getEntries() is the whole list given to the banner, all ten here, while getItems() holds
    // just the icons placed in its row.
    EXPECT_EQ(namesOf(banner->getEntries()), builtIn);

    engine::Scene* page = controller().CPX_showPlayGameSceneFromServer(nullptr);
    ASSERT_NE(page, nullptr);
    // The returned scene is a wrapper; the page itself is its first child.
    auto* playGame = dynamic_cast<PlayGameScene*>(page->getChildren().front().get());
    ASSERT_NE(playGame, nullptr);
    EXPECT_EQ(namesOf(playGame->getEntries()), builtIn);
}

TEST_F(CrossPromoControllerTest, ServerListWithAnIconMissingIsNeverShownUntilTheIconArrives) {
    installed({});
    // The entries come without icon files. Writing the first and third leaves a gap in the middle,
    // so a check of only the first or last entry would not notice it.
    CrossPromoList server = serverEntries(3, false);
    writeIcon("Game 0");
    writeIcon("Game 2");
    CrossPromoX::CPX_setGamesItemsOnResponse(server);

    // The response has been stored, yet the getter gives null until the list is complete; banner
    // and page then fall back to the built-in list as a whole, not to the two finished entries.
    EXPECT_EQ(controller().getGameItemsFromServer(), nullptr);
    HouseIconsBannerLayer* banner = controller().CPX_showHouseIconsBannerFromServer();
    EXPECT_EQ(namesOf(banner->getEntries()), namesOf(CrossPromoX::getGameItemsFromLocal()));
    auto* page = dynamic_cast<PlayGameScene*>(
        controller().CPX_showPlayGameSceneFromServer(nullptr)->getChildren().front().get());
    EXPECT_EQ(namesOf(page->getEntries()), namesOf(CrossPromoX::getGameItemsFromLocal()));

    writeIcon("Game 1");
    // No second response is sent. The icons are looked for again when the list is asked for, so
    // the file's arrival alone makes it available.
    ASSERT_NE(controller().getGameItemsFromServer(), nullptr);
    EXPECT_EQ(namesOf(*controller().getGameItemsFromServer()), namesOf(server));
    // A new banner is requested, as the one built earlier was filled with the built-in list.
    banner = controller().CPX_showHouseIconsBannerFromServer();
    EXPECT_EQ(bannerIcons(banner),
              (std::vector<std::string>{iconPath("Game 0"), iconPath("Game 1"), iconPath("Game 2")}));
}

TEST_F(CrossPromoControllerTest, AnEntryWithoutALocalPathCountsAsMissing) {
    // The service's parser leaves the path empty for a name that cannot be a file.
    CrossPromoList server = serverEntries(2);
    // Entry 0 stays complete; one entry without a path is enough to hold back the whole list.
    server[1]->setLocalImagePath("");
    CrossPromoX::CPX_setGamesItemsOnResponse(server);
    EXPECT_EQ(controller().getGameItemsFromServer(), nullptr);
}

// An empty list is what the service hands on when neither the answer nor the
// cache had cross-promotion data: a failure, which leaves whatever list was shown.
TEST_F(CrossPromoControllerTest, AnEmptyServerListIsAFailureAndLeavesTheListShownBefore) {
    installed({});
    // First case: nothing was received before, so the built-in list stays in use.
    CrossPromoX::CPX_setGamesItemsOnResponse({});
    EXPECT_EQ(controller().getGameItemsFromServer(), nullptr);
    HouseIconsBannerLayer* banner = controller().CPX_showHouseIconsBannerFromServer();
    EXPECT_EQ(namesOf(banner->getEntries()), namesOf(CrossPromoX::getGameItemsFromLocal()));

    CrossPromoList server = serverEntries(2);
    CrossPromoX::CPX_setGamesItemsOnResponse(server);
    // Second case: the empty list arrives after a good one and must not replace it.
    CrossPromoX::CPX_setGamesItemsOnResponse({});
    ASSERT_NE(controller().getGameItemsFromServer(), nullptr);
    EXPECT_EQ(namesOf(*controller().getGameItemsFromServer()), namesOf(server));
}

TEST_F(CrossPromoControllerTest, AResponseWithoutALoadingSceneIsStoredAndMovesNothing) {
    // The running scene is a plain node, so no loading scene is registered that the response could
    // move on from.
    engine::Scene* scene = stage(engine::Node::create());
    CrossPromoList server = serverEntries(2);
    CrossPromoX::CPX_setGamesItemsOnResponse(server);
    // Gives a wrongly requested scene change time to show, either as the running scene or as the
    // next one.
    frames(2);
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(director().getNextScene(), nullptr);
    ASSERT_NE(controller().getGameItemsFromServer(), nullptr);
    EXPECT_EQ(namesOf(*controller().getGameItemsFromServer()), namesOf(server));
}

// One edge case: the setting, and the banner's y before and after the slide.
struct Slide {
    int houseBannerPosition;
    float startY, endY;
};
// GoogleTest finds this by argument type to name the parameter in its output, so it must stay in
// the same namespace as Slide.
void PrintTo(const Slide& s, std::ostream* os) { *os << "houseBannerPosition " << s.houseBannerPosition; }

class BannerSlideTest : public CrossPromoFixture, public ::testing::WithParamInterface<Slide> {};

TEST_P(BannerSlideTest, BannerSlidesInFromItsEdgeInATenthOfAWindowInThreeTenthsOfASecond) {
    installed({});
    // Must be set before the banner is built, since the banner already stands at its start
    // position when the call returns.
    game().houseBannerPosition = GetParam().houseBannerPosition;
    HouseIconsBannerLayer* banner = controller().CPX_showHouseIconsBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(banner->getContentSize().height, 102.4f);
    EXPECT_FLOAT_EQ(banner->getPositionX(), 0);
    EXPECT_FLOAT_EQ(banner->getPositionY(), GetParam().startY);

    // The first frame on the stage moves it already: 9 of the 18 frames of 0.3 s are half way.
    stage(banner, 100);
    // The frame run by staging plus these 8 make 9. For position 1 that is halfway between 1024
    // and 921.6, at 972.8.
    frames(8);
    EXPECT_NEAR(banner->getPositionY(), (GetParam().startY + GetParam().endY) / 2, 0.01f);
    frames(8);
    // After 17 of 18 frames at most one step is left, 102.4 / 18 or about 5.69; the extra one
    // percent allows for float rounding.
    EXPECT_LT(std::abs(banner->getPositionY() - GetParam().endY), 102.4f / 18 * 1.01f);
    EXPECT_NE(banner->getPositionY(), GetParam().endY);
    frames(1);
    EXPECT_FLOAT_EQ(banner->getPositionY(), GetParam().endY);
    // Checks that the banner stays put once the slide has ended.
    wait(0.5);
    EXPECT_FLOAT_EQ(banner->getPositionY(), GetParam().endY);
}

// Position 1 enters from above the window and stops with its top edge at 1024. Positions 0 and 2
// both rise from just below the window to y 0.
INSTANTIATE_TEST_SUITE_P(Edges, BannerSlideTest,
                         ::testing::Values(Slide{1, 1024, 921.6f}, Slide{0, -102.4f, 0}, Slide{2, -102.4f, 0}));

TEST_F(CrossPromoControllerTest, HidingTouchesOnlyTheLastBannerAndOnlyWhileTheSceneMayCarryOne) {
    installed({});
    // Both banners are held here because the controller keeps only the last one, and the first is
    // still inspected at the end.
    engine::Ptr<HouseIconsBannerLayer> first = controller().CPX_showHouseIconsBanner();
    engine::Ptr<HouseIconsBannerLayer> last = controller().CPX_showHouseIconsBanner();
    EXPECT_EQ(controller().getHouseBanner(), last.get());

    // While the flag is off the call must change nothing, even though a banner exists.
    game().mayShowHouseBanner = false;
    controller().CPX_hideHouseIconsBanner();
    EXPECT_TRUE(last->isVisible());

    game().mayShowHouseBanner = true;
    controller().CPX_hideHouseIconsBanner();
    EXPECT_FALSE(last->isVisible());
    EXPECT_TRUE(first->isVisible());
}

TEST_F(CrossPromoControllerTest, ControllerHoldsOnlyTheBannerBuiltLast) {
    installed({});
    engine::Ptr<HouseIconsBannerLayer> first = controller().CPX_showHouseIconsBanner();
    // Draining the pool first removes pending releases from the count, so the difference measured
    // below comes only from the controller.
    engine::AutoreleasePool::current().drain();
    int held = first->referenceCount();
    controller().CPX_showHouseIconsBanner();
    // Building the second banner must release exactly the controller's one reference to the first.
    EXPECT_EQ(first->referenceCount(), held - 1);
}

TEST_F(CrossPromoControllerTest, LoadingSceneIsRegisteredUntilItIsDestroyedAndOnlyByItself) {
    engine::Ptr<engine::Scene> older = controller().CPX_showLoadingScene(nullptr);
    ASSERT_NE(older, nullptr);
    auto* olderLoading = dynamic_cast<LoadingScene*>(older->getChildren().front().get());
    ASSERT_NE(olderLoading, nullptr);
    EXPECT_EQ(controller().getLoadingScene(), olderLoading);

    engine::Ptr<engine::Scene> newer = controller().CPX_showLoadingScene(nullptr);
    auto* newerLoading = dynamic_cast<LoadingScene*>(newer->getChildren().front().get());
    EXPECT_EQ(controller().getLoadingScene(), newerLoading);

    // Destroying the older scene must not clear the registration, which by now belongs to the
    // newer one. The drain lets go of references still waiting in the pool, so that the scene
    // really dies here.
    older.reset();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(controller().getLoadingScene(), newerLoading);

    newer.reset();
    engine::AutoreleasePool::current().drain();
    // The registered scene removes itself on destruction, so the controller is not left with a
    // dangling pointer.
    EXPECT_EQ(controller().getLoadingScene(), nullptr);
    // A later answer has nothing to move.
    CrossPromoX::CPX_setGamesItemsOnResponse({});
}

TEST_F(CrossPromoControllerTest, WithoutAReplacementTheHostIsAskedWhetherEachGameIsInstalled) {
    // No JVM here: each attempted host call leaves its line.
    HostCallLog log;
    // Unlike the other banner tests, this one does not call installed(), so the question goes to
    // the host.
    HouseIconsBannerLayer* banner = controller().CPX_showHouseIconsBanner();
    int asked = 0;
    // The comparison adds 1 for each matching call and 0 for any other.
    for (const auto& call : log.hostCalls()) asked += call == "AdsHandler.isApplicationInstalled";
    // Four games not installed fill the row; the rest are not asked about.
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(banner->getItems().size(), 4u);
}

}  // namespace
