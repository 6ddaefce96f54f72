#pragma once
// The home of the game: a breathing title over drifting particles, the play
// button, more games, feedback (the rating page behind the parental gate), the
// privacy page and the daily bonus board; with the game manager's gateLinks
// switch, more games and the privacy page wait for a gate too. Each time it is
// built it checks the daily bonus, shows the congratulation when a reward was
// granted, and schedules the daily reminder. The back key opens the exit dialog.

#include <array>

#include "BaseScene.h"
#include "ExitGate.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class MainMenuScene : public BaseScene {
public:
    static constexpr const char* kReminderMessage = "Collect your daily bonus NOW!";
    static constexpr int kReminderDelaySeconds = 86460;  // a day and a minute
    static constexpr int kGateZOrder = 60;

    static constexpr const char* kBackgroundPicture = "0_MainMenuScene/background.png";
    static constexpr const char* kPlayPicture = "0_MainMenuScene/button_play.png";
    static constexpr const char* kFeedbackPicture = "0_MainMenuScene/button_feedback.png";
    static constexpr const char* kMoreFunPicture = "0_MainMenuScene/button_morefun.png";
    static constexpr const char* kPrivacyPicture = "TovlaParentalControls/ppx_showBtn.png";
    static constexpr const char* kDailyBonusPicture = "Images/0_MainMenuScene/button_daily_dailybonus.png";
    static constexpr const char* kTitlePicture = "0_MainMenuScene/title.png";
    // What the menu shows from its first frame: worth decoding ahead of the launch.
    static constexpr std::array<const char*, 7> kFirstFramePictures = {
        kBackgroundPicture, kPlayPicture,       kFeedbackPicture, kMoreFunPicture,
        kPrivacyPicture,    kDailyBonusPicture, kTitlePicture};

    static engine::Scene* scene();
    static MainMenuScene* create();
    ~MainMenuScene() override;

    bool init() override;
    void setButtons();
    void addLogo();

    // The menu the game manager keeps: the close call-back of every dialog
    // opened here gives the buttons back.
    static void enableTouches();
    static void disableTouches();

    void playButtonCallBack();
    void moreFunButtonCallBack();
    void feedBackButtonCallBack();
    void ppxBtnCalled();
    void onDailyBonusButtonButtonCallBack();
    void doneFeedbackParentalGateCallback(engine::Ref* sender);
    void cancelFeedbackParentalGateCallback(engine::Ref* sender);

    // Opens the exit dialog.
    void keyBackClicked() override;

    const char* kindName() const override { return "MainMenuScene"; }

    engine::Ptr<TovlaParentalGateX> feedbackGate;
    engine::Sprite* title = nullptr;  // non-owning: on the background
    engine::Menu* buttons = nullptr;  // non-owning: on the background

private:
    friend class BaseScene;
    MainMenuScene() = default;
    static void scheduleReminder();
    void checkDailyBonus();
    void dropFeedbackGate();
    // The congratulation's spoken line, for the reward just granted; null when none.
    const char* rewardGuidance_ = nullptr;
    // A gate (kept in feedbackGate) whose right answer takes the way out.
    void openGate(ExitGate::Leave leave);
};
