#pragma once
// A modal panel with the game's privacy notice in a scrolling text box, a link
// to the full privacy policy page and an accept button. It is shown once:
// accepting stores "TovlaPrivacyPolicy" in the settings, and
// showPrivacyPolicy adds the panel only while that key is not set. The panel
// slides in from the top when it enters the stage and out again on accept.

#include <functional>
#include <string>

#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

class TovlaPrivacyPolicyX : public engine::Layer {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kAcceptedKey = "TovlaPrivacyPolicy";
    static constexpr const char* kFont = "Arial";
    static constexpr float kSlideInSeconds = 3.0f;
    static constexpr float kSlideInPeriod = 0.5f;
    static constexpr float kSlideOutSeconds = 1.5f;
    static constexpr float kSlideOutPeriod = 1.5f;

    // Adds a panel to the parent unless the player has accepted already.
    static void showPrivacyPolicy(engine::Node* parent);

    static TovlaPrivacyPolicyX* create(engine::Ref* target, Callback callback);
    static TovlaPrivacyPolicyX* create() { return create(nullptr, nullptr); }
    static TovlaPrivacyPolicyX* layer() { return create(); }

    // The notice as the two switches choose it.
    static std::string noticeText(bool brandNotice, bool advertisementNotice);

    void privacyPolicyLinkCallback();
    void okayBtnCallback(engine::Ref* sender);
    void removeFromParentWithAnimation(engine::Ref* sender);

    void onEnter() override;

    engine::Sprite* getBackground() const { return background_; }
    engine::MenuItemImage* getAcceptButton() const { return acceptButton_; }
    engine::MenuItem* getLink() const { return link_; }
    engine::ScrollView* getTextView() const { return textView_; }
    // Kept for the opener; the panel itself never calls back.
    engine::Ref* getTarget() const { return target_; }
    const Callback& getCallback() const { return callback_; }

    const char* kindName() const override { return "TovlaPrivacyPolicyX"; }

private:
    TovlaPrivacyPolicyX(engine::Ref* target, Callback callback);
    void addBackground();
    void addText();

    engine::Size windowSize_;
    bool brandNotice_ = true;
    bool advertisementNotice_ = true;
    engine::Sprite* background_ = nullptr;           // non-owning: a child of the layer
    engine::MenuItemImage* acceptButton_ = nullptr;  // non-owning: in the panel's menu
    engine::MenuItem* link_ = nullptr;               // non-owning: in the panel's menu
    engine::Menu* menu_ = nullptr;                   // non-owning: a child of the panel
    engine::ScrollView* textView_ = nullptr;         // non-owning: a child of the panel
    engine::Ref* target_ = nullptr;                  // not owned
    Callback callback_;
};
