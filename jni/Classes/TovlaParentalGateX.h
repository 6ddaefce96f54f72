#pragma once
// A modal arithmetic question a young child is not expected to answer: it
// slides in from the top, takes up to three digits on its keypad and, on
// Done, shows a verdict that blinks before it slides out. The done call-back
// runs only on a right answer; the close call-back whenever the slide-out
// starts. A gate is used once. From its slide-in until its slide-out starts,
// its panel is modal: a touch there reaches only the gate's two menus, and
// the back key reaches nothing below; beside the panel the screen answers.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class TovlaParentalGateX : public engine::Layer {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    // Just above the lowest priority there is: before every menu, and swallowing.
    static constexpr int kTouchPriority = -2147483647;
    static constexpr int kMaxPresses = 3;

    static TovlaParentalGateX* create(engine::Ref* target, Callback done, Callback close);
    static TovlaParentalGateX* create();
    static engine::Scene* layer();

    void numericBtnCallback(engine::Ref* button);
    void doneBtnCallback();
    void removeFromParentWithAnimation(engine::Ref* sender);

    // Slides in from the top.
    void onEnter() override;
    const char* kindName() const override { return "TovlaParentalGateX"; }

    const std::string& getQuestion() const { return question_->getString(); }
    const std::string& getTypedAnswer() const { return answerLabel_->getString(); }
    int getAnswer() const { return answer_; }
    const std::vector<engine::Ptr<engine::MenuItemImage>>& getDigitButtons() const { return digitButtons_; }
    engine::MenuItemImage* getCancelButton() const { return cancelButton_; }
    engine::MenuItemImage* getDoneButton() const { return doneButton_; }

private:
    TovlaParentalGateX(engine::Ref* target, Callback done, Callback close);
    void setBackground();
    void setKeypad();
    void setQuestion();
    // A keypad button with its text centred on it.
    static engine::MenuItemImage* keypadButton(const std::string& text, float fontSize,
                                               engine::MenuItem::Callback callback);
    static engine::Label* text(const std::string& text, float designSize);
    // Rises away and goes; the close call-back runs at once.
    void slideOut();

    engine::Size windowSize_;
    int answer_ = 0;
    int operation_ = 0;  // 0 addition, 1 subtraction
    int presses_ = 0;
    bool leaving_ = false;                  // a verdict or Cancel has sent the gate on its way out
    engine::Sprite* background_ = nullptr;  // non-owning: a child of the gate
    engine::Label* question_ = nullptr;     // non-owning: on the panel
    engine::Label* answerLabel_ = nullptr;  // non-owning: in the answer box
    std::vector<engine::Ptr<engine::MenuItemImage>> digitButtons_;  // 0 to 9
    engine::MenuItemImage* cancelButton_ = nullptr;
    engine::MenuItemImage* doneButton_ = nullptr;
    engine::Ref* target_ = nullptr;  // non-owning
    Callback done_;
    Callback close_;
};
