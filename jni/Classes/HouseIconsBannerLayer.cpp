#include "HouseIconsBannerLayer.h"

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "ExitGate.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "StoreLink.h"
#include "engine/platform/OpenURL.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {

constexpr const char* kCategory = "CrossPromoX";
constexpr int kSecondBrand = 2;
constexpr int kPortrait = 1;

}  // namespace

HouseIconsBannerLayer::HouseIconsBannerLayer(const CrossPromoList& entries)
    : LayerColor({0, 0, 0, 255}, Director::getInstance()->getWinSize()),
      windowSize_(Director::getInstance()->getWinSize()),
      entries_(entries) {}

HouseIconsBannerLayer* HouseIconsBannerLayer::create(const CrossPromoList& entries) {
    auto* banner = pooled(new HouseIconsBannerLayer(entries));
    banner->setTouchEnabled(true);
    banner->setPosition(0, 0);
    banner->setContent();
    return banner;
}

void HouseIconsBannerLayer::setContent() {
    setContentSize({windowSize_.width, windowSize_.height * kHeightOfWindow});
    setPosition(0, 0);
    addstars();
    addGameItems();
}

void HouseIconsBannerLayer::addstars() {
    ParticleSystem* stars = ParticleSystem::create("CrossPromoX/stars.plist");
    if (!stars) return;
    if (Texture2D* star = TextureCache::getInstance()->addImage("CrossPromoX/star.png")) stars->setTexture(star);
    stars->setAutoRemoveOnFinish(true);
    // Drawn for the design's scale, as the icons are.
    stars->setScale(1.0f / Director::getInstance()->getContentScaleFactor());
    Size size = getContentSize();
    stars->setPosition(size.width * 0.05f, size.height * 0.5f);
    addChild(stars);
}

void HouseIconsBannerLayer::addGameItems() {
    Size size = getContentSize();
    CrossPromoX* controller = CrossPromoX::sharedCrossPromoX();
    float x = size.width * kFirstIconX;
    for (size_t i = 0; i < entries_.size() && items_.size() < kMaxIcons; ++i) {
        const CrossPromo* entry = entries_[i].get();
        if (!controller->isEntryShown(entry)) continue;
        const std::string& icon = entry->getLocalImagePath();
        auto* item = MenuItemImage::create(icon, icon, [this](MenuItem* sender) { gameItemCallBack(sender); });
        item->setAnchorPoint({0, 0});
        item->setPosition(x, size.height * kIconY);
        item->setTag(static_cast<int>(i));
        items_.emplace_back(item);
        x += size.width * kIconStep;
    }
    if (items_.empty()) {
        GameManager* game = GameManager::sharedGameManager();
        std::string picture = publisherPicture(game->brand, game->orientation);
        auto* item = MenuItemImage::create(picture, picture, [this](MenuItem*) { publisherURLCallBack(); });
        item->setAnchorPoint({0, 0});
        item->setPosition(0, 0);
        items_.emplace_back(item);
    }
    Menu* menu = Menu::createWithArray(std::vector<Ptr<MenuItem>>(items_.begin(), items_.end()));
    menu->setPosition(0, 0);
    addChild(menu, kMenuZOrder);
}

void HouseIconsBannerLayer::gameItemCallBack(MenuItem* sender) {
    if (!sender || sender->getTag() < 0 || static_cast<size_t>(sender->getTag()) >= entries_.size()) return;
    const CrossPromo* entry = entries_[static_cast<size_t>(sender->getTag())].get();
    if (!entry || entry->getMarketUrl().empty() || !StoreLink::mayOpen(entry->getMarketUrl())) return;
    GoogleAnalyticsX::GA_sendEvent(kCategory, "Banner>MarketAppURL", entry->getPackageName());
    ExitGate::leaveThrough(this, [url = entry->getMarketUrl()] { openURL(url); });
}

void HouseIconsBannerLayer::publisherURLCallBack() {
    std::string publisher = publisherName(GameManager::sharedGameManager()->brand);
    GoogleAnalyticsX::GA_sendEvent(kCategory, "Banner>MarketPubURL", publisher);
    ExitGate::leaveThrough(this, [publisher] { openURL("market://search?q=pub:" + publisher); });
}

std::string HouseIconsBannerLayer::publisherPicture(int brand, int orientation) {
    std::string publisher = brand == kSecondBrand ? "zundrova" : "tovlasoft";
    std::string shape = orientation == kPortrait ? "portrait" : "landscape";
    return "CrossPromoX/cpx_banner_" + publisher + "_" + shape + ".png";
}

std::string HouseIconsBannerLayer::publisherName(int brand) {
    return brand == kSecondBrand ? "Zundrova Games" : "Tovla Soft";
}
