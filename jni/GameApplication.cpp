#include "GameApplication.h"

#include "BuildSettings.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "SoundManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

GameApplication::GameApplication() {
    // The first access builds the catalogue and the player record.
    GameManager::sharedGameManager()->isSoundMuted = false;
}

bool GameApplication::applicationDidFinishLaunching() {
    auto* director = engine::Director::getInstance();
    engine::FileUtils::getInstance()->setResourceDirectory("Images");
    director->setOpenGLView(engine::GLView::sharedOpenGLView());
    // A picture 1024 pixels high fills the screen's height on every device.
    director->setContentScaleFactor(1024.0f / director->getOpenGLView()->getFrameSize().height);
    director->setDisplayStats(false);
    director->setDepthTest(false);
    director->setAnimationInterval(1.0 / 60);
    GoogleAnalyticsX::GA_initServices(BuildSettings::kAnalyticsTrackingId);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    engine::Director::getInstance()->pause();
}

void GameApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
    SoundManager::sharedSoundManager()->resumeBackgroundMusic();
}
