/*
 * Builds the whole gate in its constructor: the panel, the keypad, then a random sum or
 * difference, in that order because the later steps measure the panel and add to it. Key presses
 * edit the text of the answer label, and that text is the only record of what was typed; Done
 * compares it with the computed answer. Done and Cancel both end in slideOut, and leaving_ lets
 * only the first of them through. The layer swallows touches itself until the slide-in ends, and
 * then leaves them to its menus.
 */
#include "TovlaParentalGateX.h"

#include <cstdio>
#include <utility>

#include "Picture.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {
constexpr const char* kFont = "fonts/Roboto-Bold.ttf";
constexpr const char* kButtonPicture = "TovlaParentalControls/pgx_btn_default.png";
constexpr const char* kButtonPressedPicture = "TovlaParentalControls/pgx_btn_pressed.png";
}  // namespace

// The target is a condition as well as a reference: with a null target neither call-back runs,
// even when both are given.
TovlaParentalGateX* TovlaParentalGateX::create(Ref* target, Callback done, Callback close) {
    return pooled(new TovlaParentalGateX(target, std::move(done), std::move(close)));
}

TovlaParentalGateX* TovlaParentalGateX::create() { return create(nullptr, nullptr, nullptr); }

Scene* TovlaParentalGateX::layer() {
    auto* scene = Scene::create();
    scene->addChild(create());
    return scene;
}

TovlaParentalGateX::TovlaParentalGateX(Ref* target, Callback done, Callback close)
    : windowSize_(Director::getInstance()->getWinSize()),
      target_(target),
      done_(std::move(done)),
      close_(std::move(close)) {
    presses_ = 0;
    // Modal until it has slid in: nothing below, not even its own keypad, takes a touch.
    setTouchMode(TouchMode::Targeted);
    // This comes ahead of the gate's own menus too, so a tap during the slide-in is swallowed
    // before a key can see it. onEnter turns the layer's touches off once the panel has landed;
    // without that the keypad would stay dead.
    setTouchPriority(kTouchPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    setBackground();
    setKeypad();
    setQuestion();
    // On its panel only the gate's two menus answer; beside it the screen still does.
    setModal(true, background_);
}

Label* TovlaParentalGateX::text(const std::string& text, float designSize) {
    // At a content scale of 2 a design size of 50 becomes 25.
    return Label::create(text, kFont, designSize / Director::getInstance()->getContentScaleFactor());
}

MenuItemImage* TovlaParentalGateX::keypadButton(const std::string& caption, float fontSize,
                                                MenuItem::Callback callback) {
    auto* button = MenuItemImage::create(kButtonPicture, kButtonPressedPicture, std::move(callback));
    auto* label = text(caption, fontSize);
    Size size = button->getContentSize();
    label->setPosition(size.width * 0.5f, size.height * 0.5f);
    button->addChild(label, 1);
    return button;
}

void TovlaParentalGateX::setBackground() {
    background_ = Picture::create("TovlaParentalControls/pgx_background.png");
    background_->setPosition(windowSize_.width * 0.5f, windowSize_.height * 0.5f);
    addChild(background_);
    auto* icon = Picture::create("Icon@2x.png");
    icon->setPosition(icon->getContentSize().width * 0.6f, background_->getContentSize().height * 0.9f);
    icon->setScale(0.65f);
    background_->addChild(icon);
}

void TovlaParentalGateX::setKeypad() {
    Size panel = background_->getContentSize();
    auto* base = Picture::create("TovlaParentalControls/pgx_keypad_base.png");
    Size b = base->getContentSize();
    // Sits on the panel's bottom edge.
    base->setPosition(panel.width * 0.5f, b.height * 0.5f);
    background_->addChild(base);

    // This picture is never added to the panel; it is made to measure one button before the first
    // is placed.
    Size button = Picture::create(kButtonPicture)->getContentSize();
    float w = button.width, h = button.height;
    for (int digit = 0; digit <= 9; ++digit) {
        auto* key = keypadButton(std::to_string(digit), 35, [this](MenuItem* item) { numericBtnCallback(item); });
        // The tag carries the digit to numericBtnCallback, which reads nothing else from the key.
        key->setTag(digit);
        if (digit == 0) {
            key->setPosition(b.width * 0.5f, h * 0.8f);
        } else {
            // Digit 5 gives column 1 and row 2, the middle of the pad; 7 gives column 0 and row 1.
            // Row 0 is left for Cancel, 0 and Done.
            int column = (digit - 1) % 3;
            int row = 3 - (digit - 1) / 3;  // 1, 2, 3 on the top row
            key->setPosition(w * 0.9f + w * 1.225f * column, h * 0.75f + h * 1.3f * row);
        }
        digitButtons_.emplace_back(key);
    }
    // The menu takes pointers to the base item type, so the list is copied into a vector of that
    // type; digitButtons_ keeps its own references.
    auto* digits = Menu::createWithArray(std::vector<Ptr<MenuItem>>(digitButtons_.begin(), digitButtons_.end()));
    digits->setPosition(0, 0);
    base->addChild(digits, 1);

    cancelButton_ = keypadButton("Cancel", 18, [this](MenuItem* item) { removeFromParentWithAnimation(item); });
    cancelButton_->setPosition(w * 0.9f, h * 0.8f);
    doneButton_ = keypadButton("Done", 25, [this](MenuItem*) { doneBtnCallback(); });
    doneButton_->setPosition(b.width - w * 0.91f, h * 0.8f);
    auto* actions = Menu::create(cancelButton_, doneButton_);
    actions->setPosition(0, 0);
    base->addChild(actions, 1);
}

void TovlaParentalGateX::setQuestion() {
    answer_ = 0;
    operation_ = static_cast<int>(random32() & 1);
    // The ranges are 1 to 99 and 1 to 50, so the largest sum is 149 and no answer needs more than
    // kMaxPresses digits.
    int first = static_cast<int>(random32() % 99 + 1);
    int second = static_cast<int>(random32() % 50 + 1);
    char buffer[32];
    if (operation_ == 0) {
        std::snprintf(buffer, sizeof buffer, "%d + %d =", first, second);
        answer_ = first + second;
    } else {
        // Never a negative answer.
        if (first < second) std::swap(first, second);
        // If 12 and 40 were drawn, they are swapped by now and the question is 40 - 12, with 28 as
        // the answer. Differences run from 0 to 98.
        std::snprintf(buffer, sizeof buffer, "%d - %d =", first, second);
        answer_ = first - second;
    }
    Size panel = background_->getContentSize();
    question_ = text(buffer, 50);
    question_->setColor({255, 0, 0});
    question_->setPosition(panel.width * 0.3f, panel.height * 0.62f);
    background_->addChild(question_);

    auto* box = Picture::create("TovlaParentalControls/pgx_edit_box.png");
    box->setPosition(panel.width * 0.7f, panel.height * 0.62f);
    background_->addChild(box);
    answerLabel_ = text("0", 35);
    answerLabel_->setColor(Color3B::black());
    Size boxSize = box->getContentSize();
    answerLabel_->setPosition(boxSize.width * 0.5f, boxSize.height * 0.5f);
    box->addChild(answerLabel_);
}

void TovlaParentalGateX::numericBtnCallback(Ref* button) {
    auto* key = dynamic_cast<Node*>(button);
    if (!key || presses_ >= kMaxPresses) return;
    int digit = key->getTag();
    const std::string& typed = answerLabel_->getString();
    // A lone "0" means nothing has been typed yet, so the first digit replaces it and later ones
    // are appended: 0, 4, 0 leaves "40" with two presses counted.
    if (typed == "0") {
        if (digit == 0) return;  // a leading zero is not a press
        answerLabel_->setString(std::to_string(digit));
    } else {
        answerLabel_->setString(typed + std::to_string(digit));
    }
    ++presses_;
}

void TovlaParentalGateX::doneBtnCallback() {
    // Besides a second Done, which would run the call-back again, this stops a Done after Cancel.
    if (leaving_) return;
    leaving_ = true;
    // Comparing text is enough because a typed number never keeps a leading zero.
    bool right = std::to_string(answer_) == answerLabel_->getString();
    auto* verdict = text(right ? "Verification Successful!" : "Verification Failed!", 35);
    verdict->setColor(right ? Color3B{0, 255, 0} : Color3B{255, 0, 0});
    Size panel = background_->getContentSize();
    verdict->setPosition(panel.width * 0.5f, panel.height * 0.74f);
    background_->addChild(verdict);
    // Runs before the blink, so the opener hears of a right answer about a second before the close
    // call-back. After a wrong answer only the close call-back follows.
    if (right && target_ && done_) done_(nullptr);
    verdict->runAction(Sequence::create(Blink::create(1.0f, 3), CallFunc::create([this] { slideOut(); })));
}

void TovlaParentalGateX::removeFromParentWithAnimation(Ref*) {
    // Once Done is pressed, Cancel is ignored: the verdict's own sequence starts the slide-out.
    if (leaving_) return;
    leaving_ = true;
    slideOut();
}

void TovlaParentalGateX::slideOut() {
    setModal(false);
    // From the middle of the window this lifts the panel's bottom edge to half the window height
    // plus one panel height, which clears the screen when the panel is at least half as tall as
    // the window.
    float rise = background_->getContentSize().height * 1.5f;
    runAction(Sequence::create(EaseElasticOut::create(MoveBy::create(1.5f, {0, rise}), 1.5f),
                               CallFunc::create([this] { removeFromParent(); })));
    // At once, without waiting for the move.
    if (target_ && close_) close_(nullptr);
}

void TovlaParentalGateX::onEnter() {
    Layer::onEnter();
    setPosition(0, windowSize_.height);
    // The gate stops a little above the origin: with a window and layer 1000 high it goes from
    // 1000 down by 950 and rests at 50.
    float drop = getContentSize().height * 0.95f;
    runAction(Sequence::create(EaseElasticOut::create(MoveBy::create(1.5f, {0, -drop}), 0.5f),
                               CallFunc::create([this] { setTouchEnabled(false); })));
}
