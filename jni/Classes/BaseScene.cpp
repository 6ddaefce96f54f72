/*
 * Gives the game's screens their common frame: a background fitted to the window, the fold-out
 * menu, the photo flash, next and back buttons, and the daily bonus popup. A screen's set-up runs
 * init first and then setBackground, which records the sizes that particles and dragged items are
 * later placed by. Button taps arrive as callbacks on the screen; most start an action or fade to
 * another scene. The mute switch lives in the game manager and the photo timer in the director's
 * scheduler, so both outlast the screen that changed them.
 */
#include "BaseScene.h"

#include <algorithm>

#include "CharacterSelectionScene.h"
#include "CrossPromoX.h"
#include "ExitGate.h"
#include "FacebookX.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "HouseIconsBannerLayer.h"
#include "MainMenuScene.h"
#include "Picture.h"
#include "PlayBonusMessage.h"
#include "ScreenshotX.h"
#include "SoundManager.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/KeptFrame.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Transitions.h"

using namespace engine;

namespace {

constexpr const char* kSoundPicture = "BaseScene/button_sound.png";
constexpr const char* kMutePicture = "BaseScene/button_mute.png";

Size winSize() { return Director::getInstance()->getWinSize(); }
GameManager& game() { return *GameManager::sharedGameManager(); }

}  // namespace

// A null scene is ignored and the current screen stays. Since sceneWith gives null for a null
// layer, a screen that could not be built ends up here without harm to the one showing.
void BaseScene::replaceSceneWithFade(Scene* scene) {
    if (!scene) return;
    Director::getInstance()->replaceScene(TransitionFade::create(kSceneFadeSeconds, scene, Color3B::white()));
}

Scene* BaseScene::sceneWith(Node* layer) {
    if (!layer) return nullptr;
    auto* scene = Scene::create();
    scene->addChild(layer);
    return scene;
}

// The same file serves as normal and pressed picture, so a button does not change its look while
// held.
MenuItemImage* BaseScene::imageButton(const std::string& file, MenuItem::Callback callback) {
    return MenuItemImage::create(file, file, std::move(callback));
}

// Allows the house banner again for each new screen. A screen that wants none has to clear the
// flag after this call and before setBackground, which is where it is read.
bool BaseScene::init() {
    game().mayShowHouseBanner = true;
    setKeypadEnabled(true);
    return true;
}

void BaseScene::setBackground(const std::string& name) {
    Size win = winSize();
    background = Picture::create(name);
    // A background that could not be loaded still spans the window: the
    // screen lays its buttons out on its size, which would otherwise be zero
    // and pile them all on one point.
    if (!background->getTexture()) background->setContentSize(win);
    background->setPosition(win.width * 0.5f, win.height * 0.5f);
    addChild(background, 0);
    // The order matters: designSize is the size before the picture is fitted to the window,
    // backgroundSize the one after. They differ only when coverWindow had to enlarge the picture.
    designSize = background->getContentSize();
    coverWindow(*background, win);
    backgroundSize = background->getContentSize();
    // The banner needs both the screen's permission and the game-wide switch, and even then there
    // may be none to show. At 100 it lies above the base menu (60) and below the navigation
    // buttons (150).
    if (game().mayShowHouseBanner && game().isHouseBannerOn) {
        if (auto* banner = CrossPromoX::sharedCrossPromoX()->CPX_showHouseIconsBannerFromServer())
            addChild(banner, 100);
    }
}

void BaseScene::coverWindow(Sprite& picture, Size win) {
    Size size = picture.getContentSize();
    // (Half a point of float rounding is no gap to cover.)
    if (!picture.getTexture() || size.height <= 0 || size.height >= win.height - 0.5f) return;
    // On a frame narrower than 3:4 the picture fills the window's width and
    // not its height: its middle part of the window's shape is shown over the
    // whole window, the sides cut off alike, and the screen lays out on it.
    Rect shown = picture.getTextureRect();
    // A 600×800 picture on a 600×1000 window keeps 800 × 600 / 1000 = 480 of its width, 60 cut
    // from each side, and is then enlarged 1.25 times both ways. The minimum keeps the cut from
    // reaching beyond the picture.
    float width = std::min(shown.size.width, shown.size.height * win.width / win.height);
    picture.setTextureRect(
        {shown.origin.x + 0.5f * (shown.size.width - width), shown.origin.y, width, shown.size.height});
    // Set after the cut, so that the window's size is the one that stands and that setBackground
    // reads back.
    picture.setContentSize(win);
}

// Needs setBackground to have run; without a background the particles are not added. They become
// its child, so half of backgroundSize is its centre.
void BaseScene::spreadOverBackground(ParticleSystem* particles, int zOrder) {
    if (!particles || !background) return;
    float scale = 1.0f / Director::getInstance()->getContentScaleFactor();
    particles->setScale(scale);
    // The variance is divided by the scale because the node's scale shrinks it again. At a content
    // scale factor of 2 and a width of 600 it is 300 / 0.5 = 600, which shows as 300 to either
    // side of the centre.
    particles->setSourcePositionVariance({0.5f * backgroundSize.width / scale, 0.5f * backgroundSize.height / scale});
    particles->setPosition(0.5f * backgroundSize.width, 0.5f * backgroundSize.height);
    background->addChild(particles, zOrder);
}

void BaseScene::addBaseButtons() {
    Size size = getContentSize();
    cameraButton = imageButton("BaseScene/button_camera.png", [this](MenuItem*) { onCameraButtonClicked(); });
    float cameraWidth = cameraButton->getContentSize().width;
    cameraButton->setPosition(cameraWidth * 0.5f, size.height / 1.2f);

    menuButton = imageButton("BaseScene/button_menu.png", [this](MenuItem*) { onMenuButtonClicked(); });
    Vec2 menuPosition(cameraWidth * 0.5f + menuButton->getContentSize().width, cameraButton->getPositionY());
    menuButton->setPosition(menuPosition);

    homeButton = imageButton("BaseScene/button_home.png", [this](MenuItem*) { onHomeButtonClicked(); });
    // Chosen from the switch each time, so a muted player sees the mute picture on every screen.
    soundButton =
        imageButton(game().isSoundMuted ? kMutePicture : kSoundPicture, [this](MenuItem*) { onSoundButtonClicked(); });
    replayButton = imageButton("BaseScene/button_replay.png", [this](MenuItem*) { onRefreshButtonClicked(); });
    // The three folded buttons wait hidden on the menu button's own spot, from where
    // onMenuButtonClicked slides them out.
    for (MenuItemImage* folded : {homeButton, soundButton, replayButton}) {
        folded->setPosition(menuPosition);
        folded->setVisible(false);
    }

    shareButton = imageButton("BaseScene/button_fb.png", [this](MenuItem*) { onFBButtonClicked(); });
    shareButton->setPosition(shareButton->getContentSize().width * 0.5f, size.height * 0.7f);

    baseMenu = Menu::create(homeButton, replayButton, soundButton, menuButton, cameraButton);
    // The share button joins the menu only for a player whose settings show it; without a player
    // it is left out.
    if (game().player && game().player->showShareButton) baseMenu->addChild(shareButton);
    baseMenu->setPosition(0, 0);
    addChild(baseMenu, 60);
}

// Folds the three buttons out or in. The whole base menu, camera included, is disabled first, so
// that no tap lands while they move; the callback of the slowest move, 0.35 seconds, enables it
// again.
void BaseScene::onMenuButtonClicked() {
    if (!baseMenu) return;
    Vec2 m = menuButton->getPosition();
    baseMenu->setEnabled(false);
    if (isMenuOpen) {
        // Home travels longest on the way in, so its callback is the one that unlocks the menu.
        homeButton->runAction(
            Sequence::create(MoveTo::create(0.35f, m), CallFunc::create([this] { hideHomeButton(); })));
        soundButton->runAction(
            Sequence::create(MoveTo::create(0.2f, m), CallFunc::create([this] { hideSoundButton(); })));
        replayButton->runAction(
            Sequence::create(MoveTo::create(0.1f, m), CallFunc::create([this] { hideRefreshButton(); })));
        isMenuOpen = false;
        return;
    }
    for (MenuItemImage* folded : {homeButton, soundButton, replayButton}) folded->setVisible(true);
    float homeWidth = homeButton->getContentSize().width;
    float soundWidth = soundButton->getContentSize().width;
    float replayWidth = replayButton->getContentSize().width;
    // With every button 100 wide, they stop 135, 260 and 375 to the right of the menu button.
    // Replay goes farthest and slowest, so this time its callback unlocks the menu.
    homeButton->runAction(MoveTo::create(0.1f, {m.x + 1.35f * homeWidth, m.y}));
    soundButton->runAction(MoveTo::create(0.2f, {m.x + homeWidth + 1.6f * soundWidth, m.y}));
    replayButton->runAction(
        Sequence::create(MoveTo::create(0.35f, {m.x + homeWidth + soundWidth + 1.75f * replayWidth, m.y}),
                         CallFunc::create([this] { enableMenu(); })));
    isMenuOpen = true;
}

void BaseScene::enableMenu() {
    if (baseMenu) baseMenu->setEnabled(true);
}

void BaseScene::hideHomeButton() {
    if (homeButton) homeButton->setVisible(false);
    enableMenu();
}

// Runs before home has arrived, so it leaves the menu locked; hideRefreshButton does the same.
void BaseScene::hideSoundButton() {
    if (soundButton) soundButton->setVisible(false);
}

void BaseScene::hideRefreshButton() {
    if (replayButton) replayButton->setVisible(false);
}

void BaseScene::onHomeButtonClicked() {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "Home");
    replaceSceneWithFade(MainMenuScene::scene());
    SoundManager::sharedSoundManager()->playButtonClick();
}

void BaseScene::onRefreshButtonClicked() {
    replaceSceneWithFade(CharacterSelectionScene::scene());
    SoundManager::sharedSoundManager()->playButtonClick();
}

// Flips the game-wide switch along with the music, then changes both pictures of the button, or
// the old one would return while it is pressed.
void BaseScene::onSoundButtonClicked() {
    GameManager& manager = game();
    const char* picture = kSoundPicture;
    if (manager.isSoundMuted) {
        manager.isSoundMuted = false;
        SoundManager::sharedSoundManager()->resumeBackgroundMusic();
    } else {
        manager.isSoundMuted = true;
        SoundManager::sharedSoundManager()->pauseBackgroundMusic();
        picture = kMutePicture;
    }
    if (soundButton) {
        soundButton->setNormalImageFile(picture);
        soundButton->setSelectedImageFile(picture);
    }
}

namespace {
// The flash's second, timed apart from the screen: a player who leaves the
// screen, or the game, meanwhile still gets the photo when it has faded.
const char* const kPhotoTimer = "BaseScene.photo";
// Only its address matters: together with the timer's name it identifies the timer, and unlike a
// screen it exists as long as the program runs.
const int photoTimerTarget = 0;
constexpr float kFlashSeconds = 1.0f;
Scheduler& scheduler() { return Director::getInstance()->getScheduler(); }
}  // namespace

void BaseScene::onCameraButtonClicked() {
    // One photo at a time: further taps are ignored until the pending timer has fired.
    if (scheduler().isScheduled(kPhotoTimer, &photoTimerTarget)) return;
    // Before the flash is drawn: neither it, nor an ad, nor the next screen will be in the photo.
    KeptFrame::keep();
    // The callback captures nothing of this screen, so it can still run after the screen is gone.
    scheduler().schedule([](float) { onPhotoTaken(); }, &photoTimerTarget, kPhotoTimer, 0, 0, kFlashSeconds, false);
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Share", "Picture");
    SoundManager::sharedSoundManager()->playCamera();
    Size win = winSize();
    auto* flash = LayerColor::create({255, 255, 255, 255}, win.width, win.height);
    flash->setPosition(0, 0);
    // Covers the base menu at 60 but stays beneath a banner at 100 and the navigation buttons at
    // 150.
    addChild(flash, 99);
    // The faded layer stays, invisible.
    flash->runAction(FadeOut::create(kFlashSeconds));
}

// Called by the scheduler without a screen, so it takes the window size from the director and
// touches no member.
void BaseScene::onPhotoTaken() {
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Share", "Picture");
    Size win = winSize();
    ScreenshotX::saveScreenshotToGallery("leg_spa", static_cast<int>(win.width), static_cast<int>(win.height));
}

void BaseScene::onFBButtonClicked() {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Share", "FBConnect");
    SoundManager::sharedSoundManager()->playButtonClick();
    ExitGate::leaveThrough(this, [] { FacebookX::FB_postWithLatestImage("Check out Velloria by Zundrova!!"); });
}

// Both buttons are made in any case; a hidden next button can be shown later. Creating the back
// button also changes what keyBackClicked does.
void BaseScene::setNavButtons(bool showNext) {
    Size win = winSize();
    nextButton = imageButton("BaseScene/button_next.png", [this](MenuItem*) { nextBtnPressed(); });
    nextButton->setPosition(win.width - nextButton->getContentSize().width * 0.5f, win.height * 0.1f);
    nextButton->setVisible(showNext);
    backButton = imageButton("BaseScene/button_back.png", [this](MenuItem*) { prevBtnPressed(); });
    backButton->setPosition(backButton->getContentSize().width * 0.5f, win.height * 0.1f);
    navMenu = Menu::create(nextButton, backButton);
    navMenu->setPosition(0, 0);
    addChild(navMenu, 150);
}

// A screen with a next button is expected to bring its own version. This one names the gap in a
// message box and changes no scene.
void BaseScene::nextBtnPressed() {
    std::string text = std::string("BaseScene.cpp: nextBtnPressed() is not replaced by this screen (line ") +
                       std::to_string(__LINE__) + ")";
    messageBox(text.c_str(), "Assert error");
}

void BaseScene::prevBtnPressed() {
    std::string text = std::string("BaseScene.cpp: prevBtnPressed() is not replaced by this screen (line ") +
                       std::to_string(__LINE__) + ")";
    messageBox(text.c_str(), "Assert error");
}

// On a screen with a back button the key does what that button does. On any other it stops the
// music and ends the game.
void BaseScene::keyBackClicked() {
    if (backButton) {
        prevBtnPressed();
        return;
    }
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::getInstance()->end();
}

// Keeps a point within 40 to 75 percent of the background's width and 10 to 60 percent of its
// height. On a 1000×800 background, (900, 50) becomes (750, 80). The limits come from
// backgroundSize, so setBackground must run first.
void BaseScene::moveInBound(Node* sprite, Vec2 point) {
    if (!sprite) return;
    float bw = backgroundSize.width, bh = backgroundSize.height;
    if (point.y >= 0.6f * bh) point.y = 0.6f * bh;
    if (point.y <= 0.1f * bh) point.y = 0.1f * bh;
    if (point.x >= 0.75f * bw)
        point.x = 0.75f * bw;
    else if (point.x <= 0.4f * bw)
        point.x = 0.4f * bw;
    sprite->setPosition(point);
}

void BaseScene::addPlayDailyBonusPopup() {
    isBonusMessageShown = false;
    bonusMessage = PlayBonusMessage::create(this);
    float p = bonusMessage->pictureHeight();
    // Makes the position refer to the anchor set next, the node's middle, rather than to its
    // corner.
    bonusMessage->ignoreAnchorPointForPosition(false);
    bonusMessage->setAnchorPoint({0.5f, 0.5f});
    // Waits below the bottom edge.
    bonusMessage->setPosition(winSize().width * 0.5f, -p);
    addChild(bonusMessage, 300);
}

// Creates the popup on first use and ignores calls while it is up. For a picture height of 200 it
// starts at y = −200, rises to 100, holds for two seconds and is then sent down to −100.
void BaseScene::showPlayDailyBonusMessage() {
    if (!bonusMessage) addPlayDailyBonusPopup();
    if (isBonusMessageShown) return;
    isBonusMessageShown = true;
    float p = bonusMessage->pictureHeight();
    // A slide-down still under way gives way to the new slide-up.
    bonusMessage->stopAllActions();
    bonusMessage->runAction(Sequence::create({
        EaseBackOut::create(MoveTo::create(0.4f, {bonusMessage->getPositionX(), p * 0.5f})),
        ScaleTo::create(2.0f, 1.0f),  // the hold
        CallFunc::create([this] { hidePlayDailyBonusMessage(); }),
    }));
}

void BaseScene::hidePlayDailyBonusMessage() {
    if (!bonusMessage) return;
    // Cleared as the slide-down starts, not when it ends, so a new request during those 0.4
    // seconds is accepted and brings the popup back up.
    isBonusMessageShown = false;
    float p = bonusMessage->pictureHeight();
    bonusMessage->runAction(EaseBackIn::create(MoveTo::create(0.4f, {bonusMessage->getPositionX(), -p * 0.5f})));
}
