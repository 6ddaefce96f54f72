#include "GameManager.h"

#include <algorithm>
#include <cctype>

#include "BuildSettings.h"
#include "CrossPromoX.h"
#include "GameCenter.h"
#include "TovlaGRPServer.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/Settings.h"

GameManager* GameManager::sharedGameManager() {
    static GameManager* instance = nullptr;
    if (!instance) {
        // Stored before its set-up, which already reaches it (the player's default girl).
        instance = new GameManager();
        instance->init();
    }
    return instance;
}

namespace {

template <class T>
void restoreLocks(ItemList<T>& live, const ItemList<T>& built) {
    for (size_t i = 0; i < live.size() && i < built.size(); ++i) live[i]->isLocked = built[i]->isLocked;
}

// Empty, or white space alone.
bool isBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

bool GameManager::init() {
    characters = DataProvider::getCharactersData();
    spaButtons = DataProvider::getSpaButtonsData();
    adons = DataProvider::getAdonsData();
    heels = DataProvider::getHeelsData();
    straps = DataProvider::getStrapsData();
    legDecorations = DataProvider::getLegDecorationData();
    stockings = DataProvider::getStockingsData();
    reset();
    return true;
}

void GameManager::reset() {
    isSoundMuted = false;
    brand = BuildSettings::kBrand;
    orientation = 1;
    houseBannerPosition = 1;
    isSignInDisabled = true;
    showPlayGameScene = false;
    isHouseBannerOn = false;
    mayShowHouseBanner = false;
    isRequestPending = false;
    gateLinks = BuildSettings::kGateLinks;
    mainMenuButtons = nullptr;
    // The daily bonus unlocks items while the game runs; these are its lists.
    restoreLocks(heels, DataProvider::getHeelsData());
    restoreLocks(straps, DataProvider::getStrapsData());
    restoreLocks(legDecorations, DataProvider::getLegDecorationData());
    player = Player::create();
    server = nullptr;
}

bool GameManager::checkAfterFisrtSession() {
    auto* settings = engine::Settings::getInstance();
    if (settings->getBoolForKey("isAfterFirstSession", false)) return true;
    settings->setBoolForKey("isAfterFirstSession", true);
    // A refused flush has logged why; the flag stays set for this run.
    static_cast<void>(settings->flush());
    return false;
}

void GameManager::initiateTovlaGRPSDK() {
    if (!isRequestPending) return;
    engine::log("SDK::TEST::initiateTovlaGRPSDK()");
    std::string email, token;
    if (GameCenter::isSignedIn()) {
        email = GameCenter::getUserEmailAddress();
        token = GameCenter::getUserGPAuthToken();
    }
    // The host's getter answers blanks until the token has arrived: that user goes signed out.
    if (isBlank(token)) {
        email.clear();
        token.clear();
    }
    server = TovlaGRPServer::instance();
    server->setAdDelegate(this);
    server->gameImplementationAPI(BuildSettings::kGameImplementationKey, email, token);
    isRequestPending = false;
}

float GameManager::getHeightAdjustedPoint(float y) {
    float height = engine::Director::getInstance()->getWinSize().height;
    return y * (height * 0.0009765625f);
}

float GameManager::getWidthAdjustedPoint(float x) {
    float width = engine::Director::getInstance()->getWinSize().width;
    return x * (width / 768.0f);
}

void GameManager::onCrossPromoResponse(const CrossPromoList* array, bool superCrossPromo) {
    engine::log("GRPSDK::Delegate Received");
    engine::log("GRPSDK::SuperCrossPromo Value : %s", superCrossPromo ? "True" : "False");
    if (array) CrossPromoX::CPX_setGamesItemsOnResponse(*array);
}

void GameManager::onAdMediationResponse(AdPlacementDictionary*) {
    engine::log("SDK::Ad Mediation Dictionary Received");
}
