/*
 * Picks which list of games to show and builds the screens from it. A server answer is stored as
 * it comes and tested again on each request, so the same list can be refused while its icons are
 * still arriving and accepted later. The FromServer methods fall back to their built-in
 * counterparts when that test yields null. The banner and loading scene made here are remembered,
 * so that later calls can hide the one and move the other on.
 */
#include "CrossPromoX.h"

#include "CrossPromo.h"
#include "GameManager.h"
#include "HouseIconsBannerLayer.h"
#include "LoadingScene.h"
#include "PlayGameScene.h"
#include "StoreLink.h"
#include "TovlaAdServiceX.h"
#include "TovlaHTTPServiceX.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace {

// The icon serves as both image URL and local path of the entry made from a row, and packageName
// goes into both the store link and the installed check. A wrong package name therefore breaks
// both.
struct BuiltInGame {
    const char* name;
    const char* icon;
    const char* packageName;
};

// The maker's games shipped with the app, in the order the screens show them.
constexpr BuiltInGame kBuiltInGames[] = {
    {"Bubble Bath", "CrossPromoX/icon_bubble_bath.png", "com.velloria.example.bubblebath"},
    {"Pony Salon", "CrossPromoX/icon_pony_salon.png", "com.velloria.example.ponysalon"},
    {"Cupcake Kitchen", "CrossPromoX/icon_cupcake_kitchen.png", "com.velloria.example.cupcakekitchen"},
    {"Nail Studio", "CrossPromoX/icon_nail_studio.png", "com.velloria.example.nailstudio"},
    {"Kitty Care", "CrossPromoX/icon_kitty_care.png", "com.velloria.example.kittycare"},
    {"Princess Castle", "CrossPromoX/icon_princess_castle.png", "com.velloria.example.princesscastle"},
    {"Sunny Garden", "CrossPromoX/icon_sunny_garden.png", "com.velloria.example.sunnygarden"},
    {"Moon Stories", "CrossPromoX/icon_moon_stories.png", "com.velloria.example.moonstories"},
    {"Ocean Friends", "CrossPromoX/icon_ocean_friends.png", "com.velloria.example.oceanfriends"},
    {"Flower Dress Up", "CrossPromoX/icon_flower_dressup.png", "com.velloria.example.flowerdressup"},
};

constexpr const char* kMarketDetails = "market://details?id=";

// An icon is on disk when a sprite can be made of it. The parser leaves the
// path empty for a name that cannot be a file of ours, so such an entry never
// counts; nor does a file over the icon limit (planted, or left by an older
// build), which would take the frame loop a second to decode.
bool iconLoads(const CrossPromo* entry) {
    if (!entry || entry->getLocalImagePath().empty()) return false;
    // The pixel size comes from the file's bytes before a sprite is made, so an oversized image is
    // turned away ahead of the costly decode. A file that cannot be read and bytes without a
    // readable size both end as no size.
    std::optional<std::string> bytes = engine::FileUtils::getInstance()->getFileData(entry->getLocalImagePath());
    std::optional<engine::Image::PixelSize> size = bytes ? engine::Image::readPixelSize(*bytes) : std::nullopt;
    if (!size) return false;
    if (size->width > TovlaHTTPServiceX::kMaxIconSide || size->height > TovlaHTTPServiceX::kMaxIconSide) {
        engine::log("SDK::cross promo icon %s is %ux%u, over the icon limit: not shown",
                    entry->getLocalImagePath().c_str(), size->width, size->height);
        return false;
    }
    // A readable size does not prove that the rest of the image decodes, so making the sprite is
    // the final test.
    return engine::Sprite::create(entry->getLocalImagePath()) != nullptr;
}

}  // namespace

CrossPromoX* CrossPromoX::sharedCrossPromoX() {
    static CrossPromoX* instance = new CrossPromoX();
    return instance;
}

CrossPromoList CrossPromoX::getGameItemsFromLocal() {
    CrossPromoList list;
    int priority = 1;
    for (const BuiltInGame& game : kBuiltInGames) {
        std::string market = std::string(kMarketDetails) + game.packageName;
        list.emplace_back(
            CrossPromo::create(priority++, game.name, game.icon, game.icon, market.c_str(), "", game.packageName));
    }
    return list;
}

const CrossPromoList* CrossPromoX::getGameItemsFromServer() const {
    if (!serverList_) return nullptr;
    // It is all or nothing: with nine good icons and one missing, the whole server list is passed
    // over. The files are read again on every call, so ask once per screen and keep the answer.
    for (const auto& entry : *serverList_) {
        if (!iconLoads(entry.get())) {
            engine::log("SDK::cross promo icon missing for %s: the built-in list is shown",
                        entry ? entry->getName().c_str() : "(none)");
            return nullptr;
        }
    }
    // The pointer leads into serverList_, so finish with it before the next answer or reset
    // replaces the entries behind it.
    return &*serverList_;
}

void CrossPromoX::CPX_setGamesItemsOnResponse(const CrossPromoList& items) {
    // The service hands on an empty list when it found no cross-promotion
    // data at all: that is a failure, not a list of no games.
    if (items.empty()) {
        engine::log("SDK::cross promo answer without games: the list shown stays");
        return;
    }
    CrossPromoX* controller = sharedCrossPromoX();
    // The list is stored before the loading scene moves on, so that a next scene asking for the
    // server list already finds the new one.
    controller->serverList_ = items;
    if (controller->loadingScene_) controller->loadingScene_->moveToNextScene();
}

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBanner() { return showHouseIconsBanner(getGameItemsFromLocal()); }

HouseIconsBannerLayer* CrossPromoX::CPX_showHouseIconsBannerFromServer() {
    const CrossPromoList* server = getGameItemsFromServer();
    return server ? showHouseIconsBanner(*server) : CPX_showHouseIconsBanner();
}

HouseIconsBannerLayer* CrossPromoX::showHouseIconsBanner(const CrossPromoList& entries) {
    // houseBanner_ holds a reference of its own and is overwritten here, so a later hide reaches
    // only the newest banner.
    houseBanner_ = HouseIconsBannerLayer::create(entries);
    if (!houseBanner_) return nullptr;
    engine::Size window = engine::Director::getInstance()->getWinSize();
    float height = houseBanner_->getContentSize().height;
    bool atTop = GameManager::sharedGameManager()->houseBannerPosition == kBannerAtTop;
    // Starts just outside the window and moves in by its own height.
    houseBanner_->setPosition(0, atTop ? window.height : -height);
    // With a window 320 high and a banner 50 high, the top banner starts at y 320 and ends at 270,
    // while the bottom one starts at -50 and ends at 0. The move is relative, so the start
    // position has to be set first.
    houseBanner_->runAction(engine::MoveBy::create(kBannerSlideSeconds, {0, atTop ? -height : height}));
    return houseBanner_.get();
}

void CrossPromoX::CPX_hideHouseIconsBanner() {
    // The banner is only made invisible; it stays referenced, and getHouseBanner still returns it.
    if (!GameManager::sharedGameManager()->mayShowHouseBanner || !houseBanner_) return;
    houseBanner_->setVisible(false);
}

engine::Scene* CrossPromoX::CPX_showPlayGameScene(BaseScene* nextScene) {
    return PlayGameScene::scene(nextScene, getGameItemsFromLocal());
}

engine::Scene* CrossPromoX::CPX_showPlayGameSceneFromServer(BaseScene* nextScene) {
    const CrossPromoList* server = getGameItemsFromServer();
    return server ? PlayGameScene::scene(nextScene, *server) : CPX_showPlayGameScene(nextScene);
}

engine::Scene* CrossPromoX::CPX_showLoadingScene(BaseScene* nextScene) {
    LoadingScene* loading = LoadingScene::create(nextScene);
    // A failed create returns before the registration, so a loading scene registered earlier stays
    // in place.
    if (!loading) return nullptr;
    // This is a plain pointer that keeps nothing alive. It has to be cleared through
    // CPX_releaseLoading before the loading scene is freed, or the next server answer would call
    // into freed memory.
    loadingScene_ = loading;
    auto* scene = engine::Scene::create();
    scene->addChild(loading);
    return scene;
}

CrossPromoX::InstalledCheck CrossPromoX::setInstalledCheck(InstalledCheck check) {
    // The old check is moved out before the new one comes in, so a caller can hand the returned
    // function back later to restore it.
    InstalledCheck previous = std::move(installedCheck_);
    installedCheck_ = std::move(check);
    return previous;
}

bool CrossPromoX::isGameInstalled(const std::string& packageName) const {
    if (installedCheck_) return installedCheck_(packageName);
    return TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_isApplicationInstalled(packageName);
}

bool CrossPromoX::isEntryShown(const CrossPromo* entry) const {
    if (!entry) return false;
    // The link is tested before the installed query, so an entry with a refused link is logged and
    // dropped without asking the host.
    if (!StoreLink::isStoreLink(entry->getMarketUrl())) {
        engine::log("SDK::cross promo entry left out: its link does not lead into the store: %s",
                    entry->getName().c_str());
        return false;
    }
    return !isGameInstalled(entry->getPackageName());
}

void CrossPromoX::resetForTesting() {
    signInAnswered_ = false;
    serverList_.reset();
    loadingScene_ = nullptr;
    // This drops only the controller's reference; the banner is not taken out of a scene that
    // holds it.
    houseBanner_.reset();
    installedCheck_ = nullptr;
}
