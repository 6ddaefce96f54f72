// The loading splash: its background for each brand and orientation (tested
// in the opposite sense from the house banner's publisher picture), the
// spinning circle, the three-second wait, and the single departure, also when
// the cross-promotion answer comes first.

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "CrossPromoFixture.h"
#include "HostCallLog.h"
#include "HouseIconsBannerLayer.h"
#include "LoadingScene.h"
#include "PlayGameScene.h"
#include "engine/core/Log.h"
#include "engine/scene/TransitionScene.h"

namespace {

class NextScreen : public BaseScene {
public:
    static NextScreen* create() { return createScreen<NextScreen>(); }
    const char* kindName() const override { return "NextScreen"; }
};

class LoadingSceneTest : public CrossPromoFixture {
protected:
    // The registered loading scene running, leading on to a new screen.
    LoadingScene* runLoading() {
        next_ = NextScreen::create();
        engine::Scene* scene = controller().CPX_showLoadingScene(next_.get());
        director().runWithScene(scene);
        frames(1);
        return dynamic_cast<LoadingScene*>(scene->getChildren().front().get());
    }
    // Where the loading scene went: the page in front of the next screen, or the screen itself.
    engine::Node* arrivedAt() {
        wait(0.6);
        return runningLayer();
    }
    static int count(const std::vector<std::string>& calls, const std::string& call) {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    engine::Ptr<NextScreen> next_;
};

struct Pictures {
    int brand, orientation;
    const char* splash;     // the loading scene: only 1 is the maker brand, only 2 landscape
    const char* publisher;  // the house banner: only 2 is the second brand, only 1 portrait
};
void PrintTo(const Pictures& p, std::ostream* os) { *os << "brand " << p.brand << ", orientation " << p.orientation; }

class BrandPicturesTest : public LoadingSceneTest, public ::testing::WithParamInterface<Pictures> {};

TEST_P(BrandPicturesTest, SplashAndBannerReadTheSwitchesInOppositeSenses) {
    game().brand = GetParam().brand;
    game().orientation = GetParam().orientation;
    LoadingScene* loading = LoadingScene::create();
    ASSERT_NE(loading->background, nullptr);
    EXPECT_EQ(loading->background->getPictureName(), GetParam().splash);
    EXPECT_EQ(loading->backgroundSize, loading->background->getContentSize());
    HouseIconsBannerLayer* banner = HouseIconsBannerLayer::create({});
    EXPECT_EQ(pictureOf(banner->getItems().at(0)->getNormalImage()), GetParam().publisher);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrandPicturesTest,
    ::testing::Values(
        // The two agree for 1 and 2 only.
        Pictures{1, 1, "CrossPromoX/splash-tovlasoft-portrait.png", "CrossPromoX/cpx_banner_tovlasoft_portrait.png"},
        Pictures{1, 2, "CrossPromoX/splash-tovlasoft-landscape.png", "CrossPromoX/cpx_banner_tovlasoft_landscape.png"},
        Pictures{2, 1, "CrossPromoX/splash-zundrova-portrait.png", "CrossPromoX/cpx_banner_zundrova_portrait.png"},
        Pictures{2, 2, "CrossPromoX/splash-zundrova-landscape.png", "CrossPromoX/cpx_banner_zundrova_landscape.png"},
        Pictures{1, 0, "CrossPromoX/splash-tovlasoft-portrait.png", "CrossPromoX/cpx_banner_tovlasoft_landscape.png"},
        Pictures{0, 2, "CrossPromoX/splash-zundrova-landscape.png", "CrossPromoX/cpx_banner_tovlasoft_landscape.png"},
        Pictures{3, 1, "CrossPromoX/splash-zundrova-portrait.png", "CrossPromoX/cpx_banner_tovlasoft_portrait.png"},
        Pictures{0, 0, "CrossPromoX/splash-zundrova-portrait.png", "CrossPromoX/cpx_banner_tovlasoft_landscape.png"}));

TEST_F(LoadingSceneTest, SetUpClearsTheHouseBannerSwitchAndSpinsTheCircleOncePerSecond) {
    game().isHouseBannerOn = true;
    LoadingScene* loading = runLoading();
    EXPECT_FALSE(game().mayShowHouseBanner);
    EXPECT_EQ(first<HouseIconsBannerLayer>(loading), nullptr);

    engine::Sprite* circle = loading->getLoadingCircle();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->getPictureName(), "CrossPromoX/loading_circle.png");
    EXPECT_EQ(circle->getParent(), loading->background);
    EXPECT_NEAR(circle->getPositionX(), 0.5f * 768, 1e-3);
    EXPECT_NEAR(circle->getPositionY(), 0.225f * 1024, 1e-3);
    EXPECT_FLOAT_EQ(circle->getScale(), 0.45f);
    float start = circle->getRotation();
    wait(0.25);
    EXPECT_NEAR(circle->getRotation() - start, 90, 1);
    wait(0.75);
    EXPECT_NEAR(std::fmod(circle->getRotation() - start, 360.0f), 0, 1);
}

TEST_F(LoadingSceneTest, WithoutTheRequestSwitchItWaitsForTheAnswerThenLeavesAtOnce) {
    LoadingScene* loading = runLoading();
    engine::Scene* scene = running();
    wait(5);
    EXPECT_EQ(running(), scene);
    EXPECT_FALSE(loading->hasLeft());

    // An answer without games is a failure and moves nothing.
    CrossPromoX::CPX_setGamesItemsOnResponse({});
    EXPECT_FALSE(loading->hasLeft());
    CrossPromoX::CPX_setGamesItemsOnResponse(serverEntries(1));
    EXPECT_TRUE(loading->hasLeft());
    EXPECT_EQ(arrivedAt(), next_.get());
}

TEST_F(LoadingSceneTest, AfterTheWaitItStartsTheRequestAndLeaves) {
    game().isRequestPending = true;
    HostCallLog log;
    LoadingScene* loading = runLoading();
    wait(2.9);
    EXPECT_FALSE(loading->hasLeft());
    EXPECT_TRUE(game().isRequestPending);
    wait(0.2);
    EXPECT_TRUE(loading->hasLeft());
    EXPECT_FALSE(game().isRequestPending);
    auto lines = log.lines();
    EXPECT_EQ(count(lines, "SDK::TEST::initiateTovlaGRPSDK()"), 1);
    EXPECT_EQ(count(lines, "GPS>> moveWithoutLoadComplete"), 1);
    EXPECT_EQ(count(lines, "GPS>> onSignedInResponse"), 0);
    EXPECT_EQ(arrivedAt(), next_.get());
}

TEST_F(LoadingSceneTest, OnceTheSignInHasAnsweredTheWaitEndsThroughTheSignInStep) {
    game().isRequestPending = true;
    controller().CPX_onSignedInResponse();
    HostCallLog log;
    LoadingScene* loading = runLoading();
    wait(3.1);
    EXPECT_TRUE(loading->hasLeft());
    auto lines = log.lines();
    EXPECT_EQ(count(lines, "SDK::TEST::initiateTovlaGRPSDK()"), 1);
    EXPECT_EQ(count(lines, "GPS>> onSignedInResponse"), 1);
    EXPECT_EQ(count(lines, "GPS>> moveWithoutLoadComplete"), 0);
}

TEST_F(LoadingSceneTest, AnAnswerDuringTheRequestMovesItFirstAndItStillLeavesOnce) {
    // No network: the service answers from the app's sample while the request starts.
    game().isRequestPending = true;
    game().showPlayGameScene = true;
    installed({});
    HostCallLog log;
    runLoading();
    wait(3.1);
    EXPECT_EQ(count(log.lines(), "GRPSDK::Delegate Received"), 1);
    EXPECT_EQ(count(log.hostCalls(), "AdsHandler.GASendScreenMeasure"), 1);

    auto* page = dynamic_cast<PlayGameScene*>(arrivedAt());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getNextScene(), next_.get());
    // The sample's icons are not on disk, so the page shows the built-in games.
    EXPECT_EQ(namesOf(page->getEntries()), namesOf(CrossPromoX::getGameItemsFromLocal()));
    EXPECT_EQ(count(log.hostCalls(), "AdsHandler.GASendScreenMeasure"), 1);
}

TEST_F(LoadingSceneTest, AnAnswerBeforeTheWaitEndsLeavesOnceForThePlayGamePage) {
    game().isRequestPending = true;
    game().showPlayGameScene = true;
    installed({});
    HostCallLog log;
    LoadingScene* loading = runLoading();
    wait(1);
    CrossPromoX::CPX_setGamesItemsOnResponse(serverEntries(3));
    CrossPromoX::CPX_setGamesItemsOnResponse(serverEntries(3));
    loading->moveToNextScene();
    EXPECT_TRUE(loading->hasLeft());

    auto* page = dynamic_cast<PlayGameScene*>(arrivedAt());
    ASSERT_NE(page, nullptr);
    // Over the server's list, whose icons are all on disk.
    EXPECT_EQ(namesOf(page->getEntries()), (std::vector<std::string>{"Game 0", "Game 1", "Game 2"}));
    wait(3);
    EXPECT_EQ(runningLayer(), page);
    EXPECT_EQ(count(log.hostCalls(), "AdsHandler.GASendScreenMeasure"), 1);
    // The wait died with the scene: the request was never started.
    EXPECT_TRUE(game().isRequestPending);
}

TEST_F(LoadingSceneTest, OnceGoneTheControllerForgetsItAndALaterAnswerMovesNothing) {
    runLoading();
    CrossPromoX::CPX_setGamesItemsOnResponse(serverEntries(1));
    engine::Node* arrived = arrivedAt();
    frames(2);
    EXPECT_EQ(controller().getLoadingScene(), nullptr);
    CrossPromoX::CPX_setGamesItemsOnResponse(serverEntries(1));
    frames(2);
    EXPECT_EQ(runningLayer(), arrived);
    EXPECT_EQ(director().getNextScene(), nullptr);
}

TEST_F(LoadingSceneTest, TheBackKeyDoesNothing) {
    LoadingScene* loading = runLoading();
    engine::Scene* scene = running();
    backKey();
    frames(2);
    EXPECT_EQ(running(), scene);
    EXPECT_FALSE(loading->hasLeft());
    EXPECT_FALSE(director().isEndRequested());
}

TEST_F(LoadingSceneTest, RendersTheSplashWithTheCircle) {
    renderHeadless();
    LoadingScene* loading = runLoading();
    wait(0.3);
    ASSERT_TRUE(screenshot("/tmp/promo_loading.png"));
    // The white circle over the splash at its place, and the splash elsewhere.
    engine::Vec2 centre = centreOf(loading->getLoadingCircle());
    engine::Color4B ring = pixelAt(centre + engine::Vec2(0, 0.45f * 80));
    engine::Color4B splash = pixelAt({384, 600});
    EXPECT_NE(ring, splash);
}

}  // namespace
