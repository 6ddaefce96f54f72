// The cross-promotion controller's part in the ad flow: it keeps the server's
// list and has nothing to hide before a house banner was built.

#include <gtest/gtest.h>

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "GameManager.h"
#include "HostCallLog.h"
#include "engine/core/Ref.h"

namespace {

TEST(CrossPromoXTest, KeepsTheLatestServerListAndDropsTheOneBefore) {
    engine::Ptr<CrossPromo> first =
        CrossPromo::create(1, "One", "http://a/1.png", "/w/One.png", "market://details?id=a.one", "key-1", "a.one");
    engine::Ptr<CrossPromo> second = CrossPromo::create(2, "Two", "", "", "", "", "a.two");
    // Draining drops the pool's share, so the test's own pointer is the single owner and the
    // counts below are exact.
    engine::AutoreleasePool::current().drain();
    ASSERT_EQ(first->referenceCount(), 1);

    // The temporary list is gone when the call ends, so the count of 2 is the test's pointer plus
    // the controller's stored list.
    CrossPromoX::CPX_setGamesItemsOnResponse({first});
    EXPECT_EQ(first->referenceCount(), 2);

    CrossPromoX::CPX_setGamesItemsOnResponse({second});
    EXPECT_EQ(first->referenceCount(), 1);
    EXPECT_EQ(second->referenceCount(), 2);

    // The controller is shared between tests, so the reset also keeps this list from reaching the
    // next one.
    CrossPromoX::sharedCrossPromoX()->resetForTesting();
    EXPECT_EQ(second->referenceCount(), 1);
}

TEST(CrossPromoXTest, EntryCopiesItsTexts) {
    std::string name = "One";
    engine::Ptr<CrossPromo> entry = CrossPromo::create(4, name.c_str(), "icon", "path", "market", "key", nullptr);
    // Reassigning the source string must not reach the entry, which has its own copy.
    name = "changed";

    EXPECT_EQ(entry->getPriority(), 4);
    EXPECT_EQ(entry->getName(), "One");
    EXPECT_EQ(entry->getImageUrl(), "icon");
    EXPECT_EQ(entry->getLocalImagePath(), "path");
    EXPECT_EQ(entry->getMarketUrl(), "market");
    EXPECT_EQ(entry->getGameImplementationKey(), "key");
    EXPECT_EQ(entry->getPackageName(), "");
    // There is no fixture here to drain the pool, so the test does it.
    engine::AutoreleasePool::current().drain();
}

TEST(CrossPromoXTest, HidingBeforeAnyBannerDoesNothing) {
    // The flag lives in the shared manager, so it is switched back at the end for later tests.
    GameManager::sharedGameManager()->mayShowHouseBanner = true;
    HostCallLog log;

    CrossPromoX::sharedCrossPromoX()->CPX_hideHouseIconsBanner();

    EXPECT_TRUE(log.all().empty());
    GameManager::sharedGameManager()->mayShowHouseBanner = false;
}

}  // namespace
