/*
 * Builds a modal pop-up over the whole window and closes it in two stages. The constructor lays
 * out the panel, the button and the label, so the object is complete before create passes it to
 * pooled. A tap on the button shrinks the layer, and only when that has run does
 * removeDailyBonusMessage call back and detach it.
 */
#include "DailyBonusMessage.h"

#include "Picture.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"

using namespace engine;

DailyBonusMessage* DailyBonusMessage::create(Node* owner, const std::string& text, Callback onClose) {
    return pooled(new DailyBonusMessage(owner, text, std::move(onClose)));
}

DailyBonusMessage::DailyBonusMessage(Node* owner, std::string text, Callback onClose)
    : LayerColor({0, 0, 0, 0}, Director::getInstance()->getWinSize()),
      text(std::move(text)),
      owner(owner),
      onClose(std::move(onClose)) {
    setTouchEnabled(true);
    setModal(true);
    setPosition(0, 0);
    setContent();
}

void DailyBonusMessage::setContent() {
    Size size = getContentSize();
    panel = Picture::create("DailyBonus/Popup/background.png");
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(panel);
    Size p = panel->getContentSize();

    auto* ok = MenuItemImage::create("DailyBonus/Popup/okay.png", "DailyBonus/Popup/okay.png",
                                     [this](MenuItem* item) { destroySelf(item); });
    ok->setPosition(0.5f * p.width, 0.394f * p.height);
    auto* menu = Menu::create(ok);
    menu->setPosition(0, 0);
    panel->addChild(menu);

    // The size is divided by the content scale factor: at a factor of 2 the label is created at
    // size 11.
    float scale = Director::getInstance()->getContentScaleFactor();
    auto* label = Label::create(text, "Fonts/GROBOLD.ttf", 22 / scale);
    label->setColor(Color3B::black());
    label->setPosition(0.51f * p.width, 0.54f * p.height);
    panel->addChild(label);
}

void DailyBonusMessage::destroySelf(Ref*) {
    // Removal is the second step of the sequence, since a layer detached at once would not be seen
    // shrinking.
    runAction(Sequence::create(EaseBounceInOut::create(ScaleTo::create(0.25f, 0)),
                               CallFunc::create([this] { removeDailyBonusMessage(); })));
}

void DailyBonusMessage::removeDailyBonusMessage() {
    Ptr<Node> keep(this);  // the call-back may drop the last other reference
    if (owner && onClose) onClose(nullptr);
    removeFromParentAndCleanup(true);
}
