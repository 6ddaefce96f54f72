/*
 * Builds the notice panel and runs it from slide-in to removal. The background, with its header,
 * icon and menu, comes first, and the scrolling text is then laid out from the sizes of the panel
 * and the accept button. Accept stores the answer, flushes it and starts the slide-out, whose last
 * action removes the layer from its parent. The link leaves the stored answer alone and passes
 * through ExitGate.
 */
#include "TovlaPrivacyPolicyX.h"

#include <cmath>

#include "BuildSettings.h"
#include "ExitGate.h"
#include "Picture.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/platform/OpenURL.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/storage/Settings.h"

using namespace engine;

namespace {

float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

}  // namespace

void TovlaPrivacyPolicyX::showPrivacyPolicy(Node* parent) {
    // A missing key reads as false, so a player who has never answered gets the panel. A null
    // parent is ignored.
    if (!parent || Settings::getInstance()->getBoolForKey(kAcceptedKey, false)) return;
    // The parent also becomes the target, but the panel only stores it.
    parent->addChild(create(parent, nullptr));
}

TovlaPrivacyPolicyX::TovlaPrivacyPolicyX(Ref* target, Callback callback)
    : windowSize_(Director::getInstance()->getWinSize()), target_(target), callback_(std::move(callback)) {}

TovlaPrivacyPolicyX* TovlaPrivacyPolicyX::create(Ref* target, Callback callback) {
    auto* panel = pooled(new TovlaPrivacyPolicyX(target, std::move(callback)));
    // The order matters: addText reads background_ and acceptButton_, which are null until
    // addBackground has run.
    panel->addBackground();
    panel->addText();
    // Nothing under the notice answers until it is accepted.
    panel->setModal(true);
    return panel;
}

std::string TovlaPrivacyPolicyX::noticeText(bool brandNotice, bool advertisementNotice) {
    // A std::string rather than a plain pointer, so that the literals below can be joined to it
    // with +.
    std::string page = BuildSettings::kPrivacyPanelPageText;
    std::string text =
        brandNotice
            ? "PRIVACY POLICY:\nAs a designer of kids games, we understand how important privacy is in this modern, "
              "digital world. You can read our privacy policy here: " +
                  page + ".\n\n"
            : "PRIVACY POLICY:\nWe understand how important privacy is in this modern, digital world. You can read our "
              "privacy policy here: " +
                  page + ".\n\nCAUTION: This app is not intented for use by kids under 13 years of age.\n\n";
    // The support address is part of this section, so without the advertisement notice the text
    // names no contact.
    if (advertisementNotice)
        text += std::string(
                    "ADVERTISEMENT:\nThis app contains advertisements which may take you outside of our "
                    "app.\n\nNEED HELP?\nContact us with any questions or comments: ") +
                BuildSettings::kSupportEmail;
    return text;
}

void TovlaPrivacyPolicyX::addBackground() {
    background_ = Picture::create("TovlaParentalControls/ppx_background.png");
    background_->setPosition(windowSize_.width * 0.5f, windowSize_.height * 0.5f);
    addChild(background_);
    Size panel = background_->getContentSize();

    Sprite* header = Picture::create("TovlaParentalControls/ppx_header.png");
    Size headerSize = header->getContentSize();
    header->setPosition(panel.width * 0.5f, panel.height - headerSize.height * 0.5f);
    background_->addChild(header);

    Sprite* icon = Picture::create("Icon@2x.png");
    icon->setPosition(icon->getContentSize().width * 0.9f, headerSize.height * 0.5f);
    header->addChild(icon);

    // The link's size is 20 over the content scale with its fraction kept, unlike the notice's
    // size in addText.
    auto* linkText = Label::create("Privacy Policy", kFont, 20 / contentScale());
    linkText->setColor({0, 0, 255});
    link_ = MenuItemLabel::create(linkText, [this](MenuItem*) { privacyPolicyLinkCallback(); });
    Size linkSize = link_->getContentSize();
    link_->setPosition(linkSize.width * 0.6f, linkSize.height * 0.8f);

    const char* accept = "TovlaParentalControls/ppx_accept.png";
    acceptButton_ = MenuItemImage::create(accept, accept, [this](MenuItem* sender) { okayBtnCallback(sender); });
    acceptButton_->setPosition(panel.width * 0.5f, acceptButton_->getContentSize().height * 0.5f + 10);

    // Accept and link share one menu, so disabling menu_ at the slide-out turns both off together.
    menu_ = Menu::create(acceptButton_, link_);
    menu_->setPosition(0, 0);
    background_->addChild(menu_, 1);
}

void TovlaPrivacyPolicyX::addText() {
    Size panel = background_->getContentSize();
    Size button = acceptButton_->getContentSize();

    // The visible window is 40% of the panel's height, while the notice is laid out in a box as
    // high as the whole panel; the rest is reached by scrolling.
    textView_ = ScrollView::create({panel.width * 0.94f, panel.height * 0.4f});
    textView_->setPosition(button.width * 0.1f, button.height * 1.9f);
    textView_->setDirection(ScrollView::Direction::Vertical);
    textView_->setContentSize({panel.width * 0.94f, panel.height * 0.9f});
    background_->addChild(textView_);

    // Cut to a whole number: a content scale of 1.5 gives 13.33, which becomes 13.
    float fontSize = std::trunc(20 / contentScale());
    auto* notice = Label::create(noticeText(brandNotice_, advertisementNotice_), kFont, fontSize,
                                 {panel.width * 0.9f, panel.height}, TextAlign::Left, TextVAlign::Top);
    notice->setColor(Color3B::black());

    Size noticeSize = notice->getContentSize();
    // An alpha of 0 lets the panel's picture show through behind the text. The page takes the
    // label's own size, so a change to the label's box changes the area that scrolls.
    auto* page = LayerColor::create({255, 255, 255, 0}, noticeSize.width, noticeSize.height);
    notice->setPosition(page->getContentSize().width * 0.5f, panel.height * 0.4f);
    page->addChild(notice);
    textView_->setContainer(page);
    // The top of the notice first.
    textView_->setContentOffset({0, textView_->minContainerOffset().y}, false);
}

void TovlaPrivacyPolicyX::onEnter() {
    Layer::onEnter();
    // Starts one window height up and moves down by the layer's own height, so it comes to rest at
    // 0 when the layer is as tall as the window. The position is set again on each entry, so a
    // panel that re-enters the stage slides in anew.
    setPosition(0, windowSize_.height);
    runAction(EaseElasticOut::create(MoveBy::create(kSlideInSeconds, {0, -getContentSize().height}), kSlideInPeriod));
}

void TovlaPrivacyPolicyX::privacyPolicyLinkCallback() {
    // The page opens only from the function handed to ExitGate, not from here. That function
    // captures nothing, so it does not depend on the panel still existing. The URL is a separate
    // build setting from the page text shown in the notice; a change of address has to touch both.
    ExitGate::leaveThrough(this, [] { openURL(BuildSettings::kPrivacyPanelUrl); });
}

void TovlaPrivacyPolicyX::okayBtnCallback(Ref* sender) {
    // Flushed before the slide-out, so closing the game mid-way keeps the answer.
    Settings* settings = Settings::getInstance();
    // The key that showPrivacyPolicy checks; from here on it adds no further panel.
    settings->setBoolForKey(kAcceptedKey, true);
    // A refused flush has logged why; the answer stays for this run.
    static_cast<void>(settings->flush());
    removeFromParentWithAnimation(sender);
}

void TovlaPrivacyPolicyX::removeFromParentWithAnimation(Ref*) {
    // One slide-out: a second tap on the way out would carry the panel further.
    if (menu_) menu_->setEnabled(false);
    // It stays attached once off screen; it must not keep the screen below from the player.
    setModal(false);
    // With a window 1000 high and a panel 600 high, the centre moves from 500 to 1400 and the
    // bottom edge ends at 1100, above the screen. A panel lower than half the window would still
    // be partly visible when it is removed.
    float distance = background_->getContentSize().height * 1.5f;
    // The removal is the last step of the sequence; run any earlier, it would take the panel away
    // before the move had been seen.
    runAction(Sequence::create(EaseElasticOut::create(MoveBy::create(kSlideOutSeconds, {0, distance}), kSlideOutPeriod),
                               CallFunc::create([this] { removeFromParent(); })));
}
