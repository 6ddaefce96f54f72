// Links from the maker's server open only into the store: market:// links and
// https:// links to the store's web host; every other link is refused with a
// log line, and a tap on it sends nothing to the host.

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
    // What the host saw of one tap on an entry with this link, and whether the refusal was logged.
    std::vector<std::string> tapOn(const std::string& url, bool onBanner, bool& logged) {
        CrossPromoList list = serverEntries(1);
        list[0]->setMarketUrl(url);
        engine::MenuItem* item;
        if (onBanner) {
            auto* banner = HouseIconsBannerLayer::create(list);
            stage(banner, 100);
            item = banner->getItems()[0].get();
        } else {
            PlayGameScene* page = PlayGameScene::create(nullptr, list);
            stage(page);
            item = page->getIconButtons()[0].get();
        }
        hostCalls();
        engine::LogCapture log;
        tap(item);
        logged = log.contains("SDK::Link not opened: it does not lead into the store: " + url);
        return hostCalls();
    }
};

TEST_F(StoreLinkTapTest, ATapOnABannerOrPageIconOpensOnlyAStoreLinkAndARefusedOneSendsNoEvent) {
    startHost();
    installed({});
    for (bool onBanner : {true, false}) {
        const std::string action = onBanner ? "Banner>MarketAppURL" : "Scene>MarketAppURL";
        for (const Link& link : kLinks) {
            if (link.url.empty()) continue;  // an entry without a link ignores the tap on its own
            std::string url = withHost(link.url, BuildSettings::kStoreWebHost);
            SCOPED_TRACE((onBanner ? "banner: " : "page: ") + url);
            bool logged = false;
            std::vector<std::string> calls = tapOn(url, onBanner, logged);
            if (link.opens) {
                EXPECT_EQ(calls,
                          (std::vector<std::string>{"GASendEvent CrossPromoX|" + action + "|com.velloria.example.game0",
                                                    "openURL " + url}));
                EXPECT_FALSE(logged);
            } else {
                EXPECT_TRUE(calls.empty());
                EXPECT_TRUE(logged);
            }
        }
    }
}

}  // namespace
