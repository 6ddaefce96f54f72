/*
 * Builds the main menu and routes its buttons to the game, the gates and the popups. init lays out
 * background, buttons and logo, then checkDailyBonus may cover them with a congratulation. The
 * popups opened here have the button menu switched off first and get enableTouchesOnClose to
 * switch it on again; both go through the game manager's mainMenuButtons, so setButtons has to run
 * before them. Buttons that leave the app can hand their action to openGate, which keeps a single
 * gate in feedbackGate.
 */
#include "MainMenuScene.h"

#include "ActionsManager.h"
#include "BuildSettings.h"
#include "CharacterSelectionScene.h"
#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "DailyBonusMessage.h"
#include "ExitDialog.h"
#include "ExitGate.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "Picture.h"
#include "RateX.h"
#include "SoundManager.h"
#include "TovlaAdServiceX.h"
#include "TovlaNotificationsX.h"
#include "TovlaParentalGateX.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/platform/OpenURL.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Transitions.h"

using namespace engine;

namespace {

GameManager& game() { return *GameManager::sharedGameManager(); }
SoundManager& sound() { return *SoundManager::sharedSoundManager(); }
Size winSize() { return Director::getInstance()->getWinSize(); }

// Needs no scene pointer: it finds the menu through the game manager and does nothing once that
// pointer is null, so a popup may close after its menu is gone.
void enableTouchesOnClose(Ref*) { MainMenuScene::enableTouches(); }

constexpr const char* kBoardGuidance = "Sounds/vo_bonus_board.wav";

// What the congratulation says was won, by the reward's kind.
struct RewardGuidanceRow {
    const char* typeName;
    const char* line;
};
const RewardGuidanceRow kRewardGuidance[] = {
    {"Heel", "Sounds/vo_bonus_heel.wav"},
    {"Strap", "Sounds/vo_bonus_strap.wav"},
    {"Decoration", "Sounds/vo_bonus_decoration.wav"},
};

// Null for no reward and for a kind without a row; the call queued in init then plays the welcome
// alone.
const char* rewardGuidance(const BaseItem* reward) {
    if (!reward) return nullptr;
    for (const auto& row : kRewardGuidance)
        if (reward->typeName == row.typeName) return row.line;
    return nullptr;
}

}  // namespace

Scene* MainMenuScene::scene() { return sceneWith(create()); }

MainMenuScene* MainMenuScene::create() { return createScreen<MainMenuScene>(); }

MainMenuScene::~MainMenuScene() {
    // The game manager must not keep a menu that is gone.
    if (game().mainMenuButtons == buttons) game().mainMenuButtons = nullptr;
}

bool MainMenuScene::init() {
    if (!BaseScene::init()) return false;
    game().mayShowHouseBanner = false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Home Screen");
    if (game().player) game().player->showShareButton = false;
    sound().playBackgroundMusic();
    // Started and paused, so that the sound button can resume it later.
    if (game().isSoundMuted) sound().pauseBackgroundMusic();
    setBackground(kBackgroundPicture);
    setButtons();
    addLogo();
    // The congratulation's line follows the welcome, which it waits for.
    background->runAction(Sequence::create(ScaleTo::create(0.02f, 1.0f), CallFunc::create([this] {
                                               sound().playWelcome();
                                               if (rewardGuidance_) sound().playGuidance(rewardGuidance_);
                                           })));
    spreadOverBackground(ParticleSystem::create("Particles/endgameParticle.plist"), 50);
    // May run after the welcome is queued, because the queued call reads rewardGuidance_ when it
    // fires and not now. It must follow setButtons, or disableTouches would not find this scene's
    // menu to switch off.
    checkDailyBonus();
    return true;
}

void MainMenuScene::checkDailyBonus() {
    // A text means there is a bonus to announce. Without one, the reminder is still set when
    // checkAfterFisrtSession returns false.
    if (auto text = DailyBonus::dailyLoginBouns()->checkDailyBonus()) {
        scheduleReminder();
        disableTouches();
        rewardGuidance_ = rewardGuidance(DailyBonus::dailyLoginBouns()->lastGrantedItem());
        auto* message = DailyBonusMessage::create(this, *text, enableTouchesOnClose);
        // With the anchor honoured and set to the middle, the position below is the popup's centre
        // and not its corner.
        message->ignoreAnchorPointForPosition(false);
        message->setAnchorPoint({0.5f, 0.5f});
        message->setPosition(winSize().width * 0.5f, winSize().height * 0.5f);
        addChild(message, 103);
    } else if (!game().checkAfterFisrtSession()) {
        scheduleReminder();
    }
}

void MainMenuScene::scheduleReminder() {
    TovlaNotificationsX::NN_setupLocalNotifications(BuildSettings::kNotificationTitle, kReminderMessage,
                                                    kReminderDelaySeconds);
}

void MainMenuScene::setButtons() {
    float bw = backgroundSize.width, bh = backgroundSize.height;
    auto* play = imageButton(kPlayPicture, [this](MenuItem*) { playButtonCallBack(); });
    play->setPosition(0.5f * bw, 0.37f * bh);
    play->runAction(ActionsManager::getRepeatingScaleAction(0.3f, 0.9f, 1.0f));

    auto* feedback = imageButton(kFeedbackPicture, [this](MenuItem*) { feedBackButtonCallBack(); });
    feedback->setPosition(0.65f * bw, 0.135f * bh);
    feedback->setAnchorPoint({0.5f, 0.5f});
    feedback->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.94f, 1.0f));

    auto* moreFun = imageButton(kMoreFunPicture, [this](MenuItem*) { moreFunButtonCallBack(); });
    moreFun->setPosition(0.35f * bw, 0.25f * bh);
    moreFun->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.94f, 1.0f));

    auto* privacy = imageButton(kPrivacyPicture, [this](MenuItem*) { ppxBtnCalled(); });
    privacy->setPosition(0.75f * bw, 0.77f * bh);
    privacy->setScale(0.7f);

    auto* dailyBonus = imageButton(kDailyBonusPicture, [this](MenuItem*) { onDailyBonusButtonButtonCallBack(); });
    // Shares the column of the more-fun button, which therefore has to be placed first. With a
    // middle anchor, 0.6 of its height leaves a tenth of it free above the lower edge.
    dailyBonus->setPosition(moreFun->getPositionX(), 0.6f * dailyBonus->getContentSize().height);
    dailyBonus->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 0.92f, 1.0f));

    buttons = Menu::create(play, feedback, moreFun, privacy, dailyBonus);
    // At the origin, the buttons' own positions count as background positions.
    buttons->setPosition(0, 0);
    // From here on the static touch switches act on this menu instead of one registered before.
    game().mainMenuButtons = buttons;
    background->addChild(buttons, 10);
}

void MainMenuScene::addLogo() {
    float bw = backgroundSize.width, bh = backgroundSize.height;
    title = Picture::create(kTitlePicture);
    title->setPosition(0.5f * bw, 0.65f * bh);
    title->setScale(0.9f);
    background->addChild(title, 11);
    title->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 0.87f, 0.88f));
}

void MainMenuScene::enableTouches() {
    if (auto* menu = game().mainMenuButtons) menu->setEnabled(true);
}

void MainMenuScene::disableTouches() {
    if (auto* menu = game().mainMenuButtons) menu->setEnabled(false);
}

void MainMenuScene::playButtonCallBack() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Play");
    // A scene that could not be set up leaves the menu in place; the click sounds in both cases.
    if (Scene* next = CharacterSelectionScene::scene())
        Director::getInstance()->replaceScene(TransitionRotoZoom::create(kSceneFadeSeconds, next));
    sound().playButtonClick();
}

// Removes the gate from the tree and forgets it. openGate needs this first: overwriting
// feedbackGate alone would leave the old gate on the screen.
void MainMenuScene::dropFeedbackGate() {
    if (!feedbackGate) return;
    feedbackGate->removeFromParent();
    feedbackGate.reset();
}

// Every gate of the menu stands where the rating gate does, one at a time.
void MainMenuScene::openGate(ExitGate::Leave leave) {
    dropFeedbackGate();
    feedbackGate =
        ExitGate::create(this, std::move(leave), [this](Ref* sender) { cancelFeedbackParentalGateCallback(sender); });
    addChild(feedbackGate, kGateZOrder);
}

// With gates on, the page opens through the gate's leave action; with gates off it opens at once,
// after a gate left standing has been taken down.
void MainMenuScene::moreFunButtonCallBack() {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Share", "More");
    sound().playButtonClick();
    auto showMoreApps = [] { TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_CB_ShowMoreApps(); };
    if (ExitGate::isOn()) {
        openGate(showMoreApps);
        return;
    }
    dropFeedbackGate();
    showMoreApps();
}

// Asks for a gate without looking at ExitGate::isOn, unlike the more-fun and privacy buttons.
void MainMenuScene::feedBackButtonCallBack() {
    GoogleAnalyticsX::GA_sendEvent("Networking", "Share", "Rate");
    openGate([this] { doneFeedbackParentalGateCallback(nullptr); });
}

void MainMenuScene::doneFeedbackParentalGateCallback(Ref*) { RateX::rateApp(""); }

void MainMenuScene::cancelFeedbackParentalGateCallback(Ref*) {}

void MainMenuScene::ppxBtnCalled() {
    // Picked at the press and captured by value, so a gate answered later opens the page of the
    // brand that was current then.
    const char* address = game().brand == 1 ? BuildSettings::kPrivacyUrlBrand1 : BuildSettings::kPrivacyUrlBrand2;
    // A failed lookup is logged by the bridge and does nothing.
    auto openPage = [address] { engine::openURL(address); };
    if (ExitGate::isOn())
        openGate(openPage);
    else
        openPage();
}

void MainMenuScene::onDailyBonusButtonButtonCallBack() {
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", "Daily_Bonus_Button");
    // The board opens on its own, never under a gate left standing beside it.
    dropFeedbackGate();
    // Off until the board closes and calls enableTouchesOnClose, so that no second popup can be
    // opened from the menu below it.
    disableTouches();
    auto* board = DailyBonusBoard::create(this, enableTouchesOnClose);
    board->ignoreAnchorPointForPosition(false);
    board->setAnchorPoint({0.5f, 0.5f});
    board->setPosition(winSize().width * 0.5f, winSize().height * 0.5f);
    board->setScale(0.5f);
    addChild(board, 3);
    board->runAction(EaseElasticOut::create(ScaleTo::create(0.75f, 1.0f), 0.5f));
    sound().playButtonClick();
    sound().playGuidance(kBoardGuidance);
}

void MainMenuScene::keyBackClicked() {
    // While the dialog or any other popup is up, the key does not reach here (the popups are modal).
    disableTouches();
    auto* dialog = ExitDialog::create(this, "", enableTouchesOnClose);
    dialog->ignoreAnchorPointForPosition(false);
    dialog->setAnchorPoint({0.5f, 0.5f});
    // Measured by the background because the dialog is its child, unlike the board and the bonus
    // message, which hang on the layer and use the window size.
    dialog->setPosition(0.5f * backgroundSize.width, 0.5f * backgroundSize.height);
    dialog->setScale(0);
    background->addChild(dialog, 200);
    dialog->runAction(EaseBackInOut::create(ScaleTo::create(0.75f, 1.0f)));
}
