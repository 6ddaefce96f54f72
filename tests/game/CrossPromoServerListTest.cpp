// The server's cross-promotion list end to end: the service parses the
// document and downloads the icons from a local server, the controller shows
// the list only once every icon lies where the entry says. An entry whose name
// cannot be a file of ours gets no icon and keeps the list off the screens.

#include <gtest/gtest.h>

#include <filesystem>

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "ServiceFixture.h"
#include "TempDir.h"
#include "TestPictures.h"

namespace {

using namespace servicetest;

class CrossPromoServerListTest : public ServiceFixture {
protected:
    void SetUp() override {
        ServiceFixture::SetUp();
        CrossPromoX::sharedCrossPromoX()->resetForTesting();
        TempDir scratch;
        auto icon = testpics::solid(88, 88, {250, 120, 40, 255});
        png_ = testpics::savePng(icon, scratch.file("icon.png"));
        ASSERT_FALSE(png_.empty());
        networkPresent();
    }
    void TearDown() override {
        CrossPromoX::sharedCrossPromoX()->resetForTesting();
        ServiceFixture::TearDown();
    }

    // Serves the document, answers the request and waits for every icon download.
    const CrossPromoList& answer(const std::vector<std::string>& details) {
        serve(200, doc::object({doc::adSection("ADMOB"), doc::crossSection(details)}));
        delegate_.calls.clear();
        EXPECT_TRUE(request());
        EXPECT_TRUE(settle());
        return service_->getCrossPromoList();
    }

    std::string png_;
};

TEST_F(CrossPromoServerListTest, DownloadedIconsAreFoundAtTheEntriesPathsAndAMissingOneKeepsTheListOff) {
    serveIcon("bakery", png_);
    serveIcon("puppy", png_);
    const CrossPromoList& first =
        answer({doc::detail("Tiny Bakery", 1, iconUrl("bakery")), doc::detail("Puppy Spa", 2, iconUrl("puppy")),
                doc::detail("Candy Factory", 3, iconUrl("candy"))});
    ASSERT_EQ(first.size(), 3u);
    CrossPromoX::CPX_setGamesItemsOnResponse(first);
    // The third icon answered 404, so it is not on disk.
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer(), nullptr);

    serveIcon("candy", png_);
    const CrossPromoList& second =
        answer({doc::detail("Tiny Bakery", 1, iconUrl("bakery")), doc::detail("Puppy Spa", 2, iconUrl("puppy")),
                doc::detail("Candy Factory", 3, iconUrl("candy"))});
    CrossPromoX::CPX_setGamesItemsOnResponse(second);
    const CrossPromoList* shown = CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer();
    ASSERT_NE(shown, nullptr);
    for (const auto& entry : *shown) {
        EXPECT_EQ(entry->getLocalImagePath(), writable_.path() + "/" + entry->getName() + ".png");
        EXPECT_TRUE(std::filesystem::exists(entry->getLocalImagePath())) << entry->getName();
    }
}

// An icon file over the icon limit already on disk (planted, or left by an
// older build) counts as missing: the screens would decode it on the frame loop.
TEST_F(CrossPromoServerListTest, AnIconOnDiskOverTheIconLimitCountsAsMissing) {
    serveIcon("bakery", png_);
    serveIcon("puppy", png_);
    const CrossPromoList& list =
        answer({doc::detail("Tiny Bakery", 1, iconUrl("bakery")), doc::detail("Puppy Spa", 2, iconUrl("puppy"))});
    ASSERT_EQ(list.size(), 2u);
    CrossPromoX::CPX_setGamesItemsOnResponse(list);
    ASSERT_NE(CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer(), nullptr);

    auto big = testpics::solid(2048, 16, {1, 2, 3, 255});
    ASSERT_FALSE(testpics::savePng(big, writable_.file("Puppy Spa.png")).empty());
    engine::LogCapture log;
    CrossPromoX::CPX_setGamesItemsOnResponse(list);
    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer(), nullptr);
    EXPECT_TRUE(log.contains("is 2048x16, over the icon limit: not shown"));
}

TEST_F(CrossPromoServerListTest, ANameThatCannotBeAFileNeverReachesTheDiskNorTheScreens) {
    serveIcon("bakery", png_);
    serveIcon("sneaky", png_);
    const CrossPromoList& list =
        answer({doc::detail("Tiny Bakery", 1, iconUrl("bakery")), doc::detail("../Sneaky", 2, iconUrl("sneaky"))});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1]->getLocalImagePath(), "");
    CrossPromoX::CPX_setGamesItemsOnResponse(list);

    EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer(), nullptr);
    std::filesystem::path outside = std::filesystem::path(writable_.path()).parent_path() / "Sneaky.png";
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_EQ(writable_.list(), (std::vector<std::string>{"Tiny Bakery.png", "ads.data"}));
}

TEST_F(CrossPromoServerListTest, StoreTitlesShowTheirIconsAndEachRefusedNameCountsAsAMissingIcon) {
    serveIcon("icon", png_);
    const std::vector<std::string> titles = {"Ballerina: Caf\xC3\xA9 Dance", "Who\xE2\x80\x99s There?", "Wow..Fun",
                                             "Hair, Nails & More!"};
    std::vector<std::string> details;
    for (const auto& title : titles) details.push_back(doc::detail(title, 1, iconUrl("icon")));
    CrossPromoX::CPX_setGamesItemsOnResponse(answer(details));
    const CrossPromoList* shown = CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer();
    ASSERT_NE(shown, nullptr) << "every title's icon is on disk under its own name";
    ASSERT_EQ(shown->size(), titles.size());

    const std::vector<std::string> refusedNames = {
        "..", ".", ".hidden", "a/b", "a\\b", "tab\tname", std::string(TovlaHTTPServiceX::kMaxFileNameBytes, 'x')};
    for (const auto& refused : refusedNames) {
        std::vector<std::string> withRefused = details;
        withRefused.push_back(doc::detail(refused, 9, iconUrl("icon")));
        engine::LogCapture log;
        CrossPromoX::CPX_setGamesItemsOnResponse(answer(withRefused));
        EXPECT_EQ(CrossPromoX::sharedCrossPromoX()->getGameItemsFromServer(), nullptr) << refused;
        EXPECT_TRUE(log.contains("SDK::cross promo icon missing for " + refused)) << refused;
    }
}

}  // namespace
