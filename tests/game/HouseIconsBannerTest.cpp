// The house icons banner: the strip of up to four games not installed, their
// places and tags, store links on tap, and the publisher picture when every
// listed game is installed, for each brand and orientation.

#include <gtest/gtest.h>

#include <ostream>

#include "CrossPromoFixture.h"
#include "HouseIconsBannerLayer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

namespace {

// Tests call installed() and set brand or orientation before they create the banner, because its
// items are chosen during creation: they can be read straight after create(), without a running
// scene.
class HouseIconsBannerTest : public CrossPromoFixture {
protected:
    // The banner over the list, slid in on a running scene.
    HouseIconsBannerLayer* shownBanner(const CrossPromoList& list) {
        HouseIconsBannerLayer* banner = HouseIconsBannerLayer::create(list);
        stage(banner, 100);
        return banner;
    }
    static std::string pictureOfItem(const engine::MenuItemImage* item) { return pictureOf(item->getNormalImage()); }
};

TEST_F(HouseIconsBannerTest, IsABlackStripAcrossTheWindowATenthOfItsHeightWithStarsAtItsLeftEnd) {
    installed({});
    HouseIconsBannerLayer* banner = shownBanner(serverEntries(2));
    // The window is 768 x 1024, so a tenth of its height is 102.4. The stars stand at 5% of the
    // width and half the strip's height, which is (38.4, 51.2).
    EXPECT_EQ(banner->getContentSize(), engine::Size(768, 102.4f));
    EXPECT_EQ(banner->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(banner->getColor(), engine::Color3B::black());
    EXPECT_EQ(banner->getOpacity(), 255);
    EXPECT_TRUE(banner->isTouchEnabled());

    auto* stars = first<engine::ParticleSystem>(banner);
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->getPosition(), engine::Vec2(0.05f * 768, 0.5f * 102.4f));
    // Compared by identity: the cache hands out one shared texture for a path, so equal pointers
    // mean the same picture.
    EXPECT_EQ(stars->getTexture(), engine::TextureCache::getInstance()->addImage("CrossPromoX/star.png"));
    EXPECT_TRUE(stars->isAutoRemoveOnFinish());
    // The burst plays once and goes.
    wait(4);
    // The finished burst has removed itself from the banner, so the stars pointer taken above must
    // not be used after the wait.
    EXPECT_EQ(first<engine::ParticleSystem>(banner), nullptr);
}

TEST_F(HouseIconsBannerTest, SixGamesWithTheSecondInstalledShowFourInOrderWithTheirIndexesAsTags) {
    CrossPromoList list = serverEntries(6);
    installed({list[1]->getPackageName()});
    HouseIconsBannerLayer* banner = shownBanner(list);

    const auto& items = banner->getItems();
    ASSERT_EQ(items.size(), 4u);
    // A tag is the entry's index in the full list, not its place in the strip. Index 1 is skipped
    // as installed, and index 5 is dropped because four places are already taken.
    const int tags[] = {0, 2, 3, 4};
    // Places start at 10% of the width and go on in steps of 22%, giving 76.8, 245.76, 414.72 and
    // 583.68. With the anchor at (0, 0) these are the icons' left edges.
    const float xs[] = {0.1f, 0.32f, 0.54f, 0.76f};
    for (size_t k = 0; k < items.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(items[k]->getTag(), tags[k]);
        EXPECT_NEAR(items[k]->getPositionX(), xs[k] * 768, 1e-3);
        EXPECT_NEAR(items[k]->getPositionY(), 0.1f * 102.4f, 1e-3);
        EXPECT_EQ(items[k]->getAnchorPoint(), engine::Vec2(0, 0));
        // The tag leads back to the entry, which ties each picture to its game even after a
        // skipped one. The pressed state uses the same picture as the normal one.
        EXPECT_EQ(pictureOfItem(items[k].get()), list[static_cast<size_t>(tags[k])]->getLocalImagePath());
        EXPECT_EQ(pictureOf(items[k]->getSelectedImage()), list[static_cast<size_t>(tags[k])]->getLocalImagePath());
    }
    auto* menu = first<engine::Menu>(banner);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getZOrder(), 2);
    // With the menu at the origin, item positions are also positions within the strip.
    EXPECT_EQ(menu->getPosition(), engine::Vec2(0, 0));
    EXPECT_EQ(menu->getChildrenCount(), 4u);
}

TEST_F(HouseIconsBannerTest, TapOnAnIconOpensItsEntrysStoreLinkAtOnceWithTheEvent) {
    startHost();
    CrossPromoList list = serverEntries(6);
    installed({list[1]->getPackageName()});
    HouseIconsBannerLayer* banner = shownBanner(list);
    // Reading the calls also clears them, so the comparison after the tap sees only what the tap
    // caused.
    hostCalls();

    // The second item stands for the third entry, so a tap that used the item's place instead of
    // its tag would open game1 and not game2.
    engine::MenuItemImage* third = banner->getItems()[1].get();
    ASSERT_EQ(third->getTag(), 2);
    tap(third);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "GASendEvent CrossPromoX|Banner>MarketAppURL|com.velloria.example.game2",
                               "openURL market://details?id=com.velloria.example.game2",
                           }));
    // No click sound either: the link opens straight away.
    EXPECT_TRUE(playingEffects().empty());
}

TEST_F(HouseIconsBannerTest, AnEntryWithoutALinkIsLeftOutAndOneThatLosesItsLinkIgnoresTheTap) {
    startHost();
    installed({});
    CrossPromoList list = serverEntries(3);
    // Taken away before creation, so the entry gets no item and the first item shown has tag 1.
    list[0]->setMarketUrl("");
    HouseIconsBannerLayer* banner = shownBanner(list);
    ASSERT_EQ(banner->getItems().size(), 2u);
    EXPECT_EQ(banner->getItems()[0]->getTag(), 1);

    // The banner shares the entry objects with this list and looks at the link when tapped, so a
    // change made after creation still counts. The item stays in place but does nothing.
    list[1]->setMarketUrl("");
    hostCalls();
    tap(banner->getItems()[0].get());
    EXPECT_TRUE(hostCalls().empty());
}

TEST_F(HouseIconsBannerTest, AllInstalledShowsThePublisherPictureFillingTheStripWithTheStoreSearch) {
    startHost();
    CrossPromoList list = serverEntries(3);
    // With every listed game installed there is no icon to show, and a single publisher item takes
    // their place.
    installed({list[0]->getPackageName(), list[1]->getPackageName(), list[2]->getPackageName()});
    HouseIconsBannerLayer* banner = shownBanner(list);
    hostCalls();

    ASSERT_EQ(banner->getItems().size(), 1u);
    engine::MenuItemImage* publisher = banner->getItems()[0].get();
    EXPECT_EQ(pictureOfItem(publisher), "CrossPromoX/cpx_banner_zundrova_portrait.png");
    EXPECT_EQ(publisher->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(publisher->getPosition(), engine::Vec2(0, 0));
    EXPECT_NEAR(publisher->getContentSize().width, banner->getContentSize().width, 1);
    EXPECT_NEAR(publisher->getContentSize().height, banner->getContentSize().height, 1);

    tap(publisher);
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "GASendEvent CrossPromoX|Banner>MarketPubURL|Zundrova Games",
                               "openURL market://search?q=pub:Zundrova Games",
                           }));
}

TEST_F(HouseIconsBannerTest, TheMakerBrandsPublisherIsTovlaSoft) {
    startHost();
    game().brand = 1;
    // An empty list has the same result as a list of installed games: the publisher picture is the
    // only item.
    HouseIconsBannerLayer* banner = shownBanner({});
    hostCalls();
    tap(banner->getItems()[0].get());
    EXPECT_EQ(hostCalls(), (std::vector<std::string>{
                               "GASendEvent CrossPromoX|Banner>MarketPubURL|Tovla Soft",
                               "openURL market://search?q=pub:Tovla Soft",
                           }));
}

struct Publisher {
    int brand, orientation;
    const char* picture;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Publisher. Failures then name the brand and orientation instead of dumping the struct's bytes.
void PrintTo(const Publisher& p, std::ostream* os) { *os << "brand " << p.brand << ", orientation " << p.orientation; }

// Adds the parameter to the existing fixture through WithParamInterface, so the helpers above stay
// available and there is still only one Test base.
class PublisherPictureTest : public HouseIconsBannerTest, public ::testing::WithParamInterface<Publisher> {};

// Only 2 is the second brand and only 1 portrait.
TEST_P(PublisherPictureTest, BrandAndOrientationChooseThePicture) {
    // Both values must be set before create(), which picks the picture at once; the banner needs
    // no scene here.
    game().brand = GetParam().brand;
    game().orientation = GetParam().orientation;
    HouseIconsBannerLayer* banner = HouseIconsBannerLayer::create({});
    ASSERT_EQ(banner->getItems().size(), 1u);
    EXPECT_EQ(pictureOfItem(banner->getItems()[0].get()), GetParam().picture);
}

// The rows with 0 and 3 pin down the fallbacks: a brand other than 2 gets the tovlasoft picture,
// and an orientation other than 1 gets landscape.
INSTANTIATE_TEST_SUITE_P(Table, PublisherPictureTest,
                         ::testing::Values(Publisher{2, 1, "CrossPromoX/cpx_banner_zundrova_portrait.png"},
                                           Publisher{2, 2, "CrossPromoX/cpx_banner_zundrova_landscape.png"},
                                           Publisher{2, 0, "CrossPromoX/cpx_banner_zundrova_landscape.png"},
                                           Publisher{1, 1, "CrossPromoX/cpx_banner_tovlasoft_portrait.png"},
                                           Publisher{1, 2, "CrossPromoX/cpx_banner_tovlasoft_landscape.png"},
                                           Publisher{0, 1, "CrossPromoX/cpx_banner_tovlasoft_portrait.png"},
                                           Publisher{3, 3, "CrossPromoX/cpx_banner_tovlasoft_landscape.png"}));

TEST_F(HouseIconsBannerTest, BannerHoldsItsEntriesAndItemsUntilItIsDestroyed) {
    installed({});
    CrossPromoList list = serverEntries(2);
    // Releases still waiting in the pool would lower the count later, so they are carried out
    // before the starting value is taken.
    engine::AutoreleasePool::current().drain();
    int before = list[0]->referenceCount();
    {
        engine::Ptr<HouseIconsBannerLayer> banner = HouseIconsBannerLayer::create(list);
        // Drops the pool's own hold on the new banner, leaving the Ptr as its owner. Without this
        // the banner would outlive the block and the last count would still include its reference.
        engine::AutoreleasePool::current().drain();
        EXPECT_EQ(list[0]->referenceCount(), before + 1);
        ASSERT_EQ(banner->getItems().size(), 2u);
    }
    EXPECT_EQ(list[0]->referenceCount(), before);
}

TEST_F(HouseIconsBannerTest, RendersAsABlackStripWithTheIconsAlongTheTop) {
    installed({});
    CrossPromoList list = CrossPromoX::getGameItemsFromLocal();
    auto* scene = engine::Scene::create();
    // A white backdrop makes the strip's edge measurable, as anything the banner leaves uncovered
    // stays bright.
    auto* backdrop = engine::LayerColor::create({255, 255, 255, 255});
    scene->addChild(backdrop);
    scene->addChild(controller().CPX_showHouseIconsBanner(), 100);
    renderHeadless();
    director().runWithScene(scene);
    wait(0.5);
    ASSERT_TRUE(screenshot("/tmp/promo_house_banner.png"));

    // Between the stars and the first icon the strip is black; below it, the white screen.
    engine::Color4B strip = pixelAt({0.09f * 768, 1024 - 0.5f * 102.4f});
    // The sample is at x 69.12, between the stars' centre at 38.4 and the first icon at 76.8, and
    // halfway up the strip. The three channels can add up to 765, so a sum below 30 is nearly
    // black.
    EXPECT_LT(strip.r + strip.g + strip.b, 30);
    engine::Color4B below = pixelAt({384, 1024 - 150});
    // Here y is 874, well under the strip's lower edge at 1024 - 102.4 = 921.6, so a nearly white
    // sum shows that the strip ends where it should.
    EXPECT_GT(below.r + below.g + below.b, 700);
    // The first icon's centre is drawn in its colour, not the strip's black.
    engine::Size icon = controller().getHouseBanner()->getItems()[0]->getContentSize();
    // The icon's corner lies 10.24 above the strip's lower edge, at (76.8, 931.84); half the
    // icon's size added to that gives its centre.
    engine::Color4B first = pixelAt({0.1f * 768 + icon.width / 2, 1024 - 102.4f + 0.1f * 102.4f + icon.height / 2});
    EXPECT_GT(first.r + first.g + first.b, 150);
}

}  // namespace
