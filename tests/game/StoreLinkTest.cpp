// Links from the maker's server open only into the store: market:// links and
// https:// links to the store's web host; an entry with any other link is left
// out of the banner and the page with a log line.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "CrossPromoFixture.h"
#include "HouseIconsBannerLayer.h"
#include "PlayGameScene.h"
#include "StoreLink.h"
#include "engine/core/Log.h"

namespace {

// Links in the table name the store's web host as {host}, or {HOST} in capitals.
std::string withHost(std::string url, const std::string& host) {
    std::string upper = host;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [token, text] : {std::pair<std::string, std::string>{"{host}", host}, {"{HOST}", upper}})
        for (size_t at = url.find(token); at != std::string::npos; at = url.find(token, at + text.size()))
            url.replace(at, token.size(), text);
    return url;
}

struct Link {
    std::string url;
    bool opens;
};

const std::vector<Link> kLinks = {
    {"market://details?id=com.example.pony", true},
    {"MARKET://details?id=com.example.pony", true},
    {"market://search?q=pub:Tovla Soft", true},
    {"market://details?id=x\ty", false},
    {"https://{host}/apps/details?id=com.example.pony", true},
    {"HTTPS://{HOST}/apps", true},
    {"https://{host}", true},
    {"https://{host}?id=1", true},
    {"https://{host}#top", true},
    {"http://{host}/apps", false},
    {"http://evil.example/adult-content", false},
    {"https://evil.example/apps", false},
    {"https://{host}.evil.example/apps", false},
    {"https://{host}@evil.example/apps", false},
    {"https://evil.example@{host}/apps", false},
    {"https://{host}:8443/apps", false},
    {"https://{host}\\@evil.example/", false},
    {"https://x{host}/", false},
    {"https:///{host}/", false},
    {"https://{host}/\napps", false},
    {"javascript:alert(1)", false},
    {"intent://details#Intent;scheme=market;end", false},
    {"file:///data/data/com.velloria/secret", false},
    {"market:details?id=x", false},
    {"//{host}/apps", false},
    {"", false},
};

TEST(StoreLinkTest, OnlyMarketLinksAndHttpsLinksToTheStoresHostAreStoreLinks) {
    const std::string host = "store.example";
    for (const Link& link : kLinks) {
        std::string url = withHost(link.url, host);
        EXPECT_EQ(StoreLink::isStoreLink(url, host), link.opens) << url;
    }
    // Without a web host only market:// links are left.
    EXPECT_FALSE(StoreLink::isStoreLink("https://store.example/", ""));
    EXPECT_TRUE(StoreLink::isStoreLink("market://details?id=x", ""));
}

class StoreLinkTapTest : public CrossPromoFixture {
protected:
    // The banner's or the page's items over two entries: the first with this
    // link, the second with its own store link. Whether the first was left
    // out with its log line.
    std::vector<engine::MenuItem*> itemsOver(const std::string& url, bool onBanner, bool& leftOut) {
        CrossPromoList list = serverEntries(2);
        list[0]->setMarketUrl(url);
        engine::LogCapture log;
        std::vector<engine::MenuItem*> items;
        if (onBanner) {
            auto* banner = HouseIconsBannerLayer::create(list);
            stage(banner, 100);
            for (const auto& item : banner->getItems()) items.push_back(item.get());
        } else {
            PlayGameScene* page = PlayGameScene::create(nullptr, list);
            stage(page);
            for (const auto& item : page->getIconButtons()) items.push_back(item.get());
        }
        leftOut = log.contains("SDK::cross promo entry left out: its link does not lead into the store: Game 0");
        return items;
    }
};

// A refused link would make a child's tap do nothing: its entry is left out
// of the banner and the page, as an installed game is; a store link opens.
TEST_F(StoreLinkTapTest, OnlyEntriesWithAStoreLinkAreShownAndATapOnOneOpensIt) {
    startHost();
    installed({});
    for (bool onBanner : {true, false}) {
        const std::string action = onBanner ? "Banner>MarketAppURL" : "Scene>MarketAppURL";
        for (const Link& link : kLinks) {
            std::string url = withHost(link.url, BuildSettings::kStoreWebHost);
            SCOPED_TRACE((onBanner ? "banner: " : "page: ") + url);
            bool leftOut = false;
            std::vector<engine::MenuItem*> items = itemsOver(url, onBanner, leftOut);
            ASSERT_EQ(items.size(), link.opens ? 2u : 1u);
            EXPECT_EQ(leftOut, !link.opens);
            EXPECT_EQ(items[0]->getTag(), link.opens ? 0 : 1);
            hostCalls();
            tap(items[0]);
            const std::string& opened =
                link.opens ? url : std::string("market://details?id=com.velloria.example.game1");
            const std::string package = link.opens ? "com.velloria.example.game0" : "com.velloria.example.game1";
            EXPECT_EQ(hostCalls(), (std::vector<std::string>{"GASendEvent CrossPromoX|" + action + "|" + package,
                                                             "openURL " + opened}));
        }
    }
}

}  // namespace
