#include "GameApplication.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "BuildSettings.h"
#include "CrossPromoX.h"
#include "DailyBonus.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "MainMenuScene.h"
#include "SoundManager.h"
#include "TovlaAdServiceX.h"
#include "TovlaGRPServer.h"
#include "TovlaHTTPServiceX.h"
#include "engine/core/Log.h"
#include "engine/platform/OpenURL.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

GameApplication::GameApplication() {
    introduceToEngine();
    // The first access builds the catalogue and the player record.
    GameManager::sharedGameManager()->isSoundMuted = false;
}

void GameApplication::introduceToEngine() {
    engine::setURLOpenerClass(BuildSettings::kMainActivityClass);
    engine::FileUtils::getInstance()->setDefaultWritableFolder(kDefaultWritableFolder);
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    engine::FileUtils::getInstance()->setResourceDirectory(kResourceDirectory);
    removeLeftoverTemporaries();
    director->setOpenGLView(engine::GLView::sharedOpenGLView());
    director->setContentScaleFactor(contentScaleFor(director->getOpenGLView()->getFrameSize()));
    director->setDisplayStats(false);
    director->setDepthTest(false);
    director->setAnimationInterval(1.0 / 60);
    seedDailyBonus();
    // Built before analytics starts: its screen name, music and daily bonus check run now.
    engine::Ptr<MainMenuScene> mainMenu = MainMenuScene::create();
    GoogleAnalyticsX::GA_initServices(BuildSettings::kAnalyticsTrackingId);
    engine::Scene* scene = firstScene(mainMenu.get());
    if (!scene) {
        scene = engine::Scene::create();
        if (mainMenu) scene->addChild(mainMenu);
    }
    director->runWithScene(scene);
    startAdService();
    applyLaunchSwitches();
    return true;
}

float GameApplication::contentScaleFor(engine::Size frame) {
    // On a frame of 3:4 or wider the height ratio is the larger: a picture
    // 1024 pixels high fills the screen's height, as on the devices the art
    // was drawn for.
    return std::max(1024.0f / frame.height, 768.0f / frame.width);
}

GameApplication::LaunchOptions& GameApplication::launchOptions() {
    static LaunchOptions options;
    return options;
}

bool GameApplication::setLaunchOptions(LaunchOptions options) {
    if (!options.configServer.empty() &&
        !TovlaGRPServer::instance()->getService()->useLocalConfigServer(options.configServer))
        return false;
    launchOptions() = std::move(options);
    return true;
}

TovlaAdServiceX::MediationState GameApplication::adState() {
    return TovlaAdServiceX::sharedTovlaAdServiceX()->describeState();
}

// The launch's own main menu is the scene the loading scene leads to: that
// menu already sent its screen name and granted a due bonus, and a second one
// would do both again.
engine::Scene* GameApplication::firstScene(MainMenuScene* mainMenu) {
    const LaunchOptions& options = launchOptions();
    if (options.configServer.empty()) return nullptr;
    GameManager* game = GameManager::sharedGameManager();
    game->isRequestPending = true;
    game->showPlayGameScene = options.playGameScene;
    return CrossPromoX::sharedCrossPromoX()->CPX_showLoadingScene(mainMenu);
}

void GameApplication::applyLaunchSwitches() {
    const LaunchOptions& options = launchOptions();
    GameManager* game = GameManager::sharedGameManager();
    if (options.gateLinks) game->gateLinks = true;
    if (options.signIn) game->isSignInDisabled = false;
}

bool GameApplication::isLeftoverTemporary(std::string_view name) {
    using engine::isTemporaryFileName;
    constexpr std::string_view kCache = "ads.data", kIcon = ".png";
    const std::string_view settings = engine::Settings::kFileName;
    // Today's: ".tmp" and 8 hex digits after the settings, the cache or an icon.
    if (isTemporaryFileName(name, settings) || isTemporaryFileName(name, kCache)) return true;
    if (isTemporaryFileName(name) && name.substr(0, name.size() - engine::kTemporarySuffixLength).ends_with(kIcon))
        return true;
    // The previous build's: ".tmp" after the cache and icons, ".tmp-" and six letters or digits after the settings.
    if (name == std::string(kCache) + ".tmp" || (name.size() > 8 && name.ends_with(".png.tmp"))) return true;
    const std::string settingsTemp = std::string(settings) + ".tmp-";
    if (name.size() != settingsTemp.size() + 6 || !name.starts_with(settingsTemp)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(settingsTemp.size()), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

void GameApplication::removeLeftoverTemporaries() {
    // A kill during a save leaves its temporary file; nothing of this run writes yet once the writer is idle.
    engine::BackgroundWriter::getInstance()->waitForPending();
    int removed = engine::removeLeftoverTemporaries(engine::FileUtils::getInstance()->getWritablePath(),
                                                    &GameApplication::isLeftoverTemporary);
    if (removed > 0) engine::log("Removed %d temporary files left by an interrupted save", removed);
}

void GameApplication::startAdService() {
    auto* ads = TovlaAdServiceX::sharedTovlaAdServiceX();
    ads->NAS_Initialize();
    ads->NAS_InitBanner();
    ads->NAS_InitAllInterstitial("game_start");
    ads->NAS_InitAllInterstitial("game_end");
    ads->NAS_CB_InitMoreApps();
}

void GameApplication::preloadMusic() { SoundManager::sharedSoundManager()->preloadBackgroundMusic(); }

void GameApplication::seedDailyBonus() {
    // Day by day: the heel, the strap and the leg decoration of that day.
    GameManager* game = GameManager::sharedGameManager();
    DailyBonus* bonus = DailyBonus::dailyLoginBouns();
    for (size_t day = 0; day < kBonusDays; ++day) {
        if (day < game->heels.size()) bonus->addBonusItem(game->heels[day]);
        if (day < game->straps.size()) bonus->addBonusItem(game->straps[day]);
        if (day < game->legDecorations.size()) bonus->addBonusItem(game->legDecorations[day]);
    }
}

void GameApplication::applicationDidEnterBackground() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    engine::Director::getInstance()->pause();
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_AppDidEnterBackground();
    // A process in the background may be killed without notice: what was saved must be on disk.
    engine::BackgroundWriter::getInstance()->waitForPending();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
    // The sound button's choice outlasts every trip away, a shown ad's included.
    if (!GameManager::sharedGameManager()->isSoundMuted) SoundManager::sharedSoundManager()->resumeBackgroundMusic();
    // A shown interstitial is over once the game is back: its placement loads again.
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_AppWillEnterForeground();
}

FirstScreenPictures::FirstScreenPictures() {
    auto* files = engine::FileUtils::getInstance();
    files->setResourceDirectory(GameApplication::kResourceDirectory);
    for (const char* name : MainMenuScene::kFirstFramePictures)
        if (files->isFileExist(name)) pictures_.push_back({name, files->fullPathForFilename(name), std::nullopt});
    try {
        worker_ = std::thread([this] { decodeAll(); });
    } catch (const std::system_error&) {
        pictures_.clear();  // the launch decodes them itself
    }
}

FirstScreenPictures::~FirstScreenPictures() {
    if (worker_.joinable()) worker_.join();
}

void FirstScreenPictures::decodeAll() {
    for (Picture& picture : pictures_) {
        std::ifstream in(picture.path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        if (!in) continue;
        picture.decoded = std::move(engine::PictureDecoder::decode(bytes.view()).picture);
    }
}

std::vector<engine::Texture2D*> FirstScreenPictures::handOver() {
    std::vector<engine::Texture2D*> cached;
    if (!worker_.joinable()) return cached;
    worker_.join();
    auto* cache = engine::TextureCache::getInstance();
    for (Picture& picture : pictures_)
        if (picture.decoded)
            if (engine::Texture2D* texture =
                    cache->addDecodedImage(picture.name, engine::Image::create(std::move(*picture.decoded))))
                cached.push_back(texture);
    pictures_.clear();
    return cached;
}
