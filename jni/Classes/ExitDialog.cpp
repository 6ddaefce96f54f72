/*
 * Asks whether to quit, in a modal layer over the whole window. Both answers go through
 * shrinkThen, which plays the closing animation and then runs the step it was given: quitGame for
 * yes, removeExitDialog for no. Only the second path reaches onClose, so an opener is not called
 * back when the player quits.
 */
#include "ExitDialog.h"

#include "Picture.h"
#include "SoundManager.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemImage.h"

using namespace engine;

ExitDialog* ExitDialog::create(Ref* target, const std::string& text, Callback onClose) {
    return pooled(new ExitDialog(target, text, std::move(onClose)));
}

// With no target and no call-back, the no button merely removes the dialog.
ExitDialog* ExitDialog::create() { return create(nullptr, "", nullptr); }

Scene* ExitDialog::scene() {
    auto* scene = Scene::create();
    scene->addChild(create());
    return scene;
}

// windowSize is set in the initialiser list because setContent, called at the end of the body,
// sizes the panel from it.
ExitDialog::ExitDialog(Ref* target, std::string text, Callback onClose)
    : LayerColor({0, 0, 0, 0}, Director::getInstance()->getWinSize()),
      windowSize(Director::getInstance()->getWinSize()),
      target(target),
      onClose(std::move(onClose)),
      text(std::move(text)) {
    setTouchEnabled(true);
    // Nothing below answers while the question is up, not even the back key.
    setModal(true);
    setPosition(0, 0);
    setContent();
}

void ExitDialog::setContent() {
    // Both sides from the window's width, so the panel keeps its shape on tall screens.
    float w = windowSize.width;
    // A window 1000 wide gives a panel of 700 by 400, whatever its height. Alpha 0 leaves the
    // layer itself unseen; it serves as the frame in which the picture, the question and the
    // buttons are placed.
    panel = LayerColor::create({139, 119, 101, 0}, 0.7f * w, 0.4f * w);
    // A layer is otherwise positioned by its bottom left corner. With the anchor honoured and set
    // to the middle, the position below centres the panel.
    panel->ignoreAnchorPointForPosition(false);
    panel->setAnchorPoint({0.5f, 0.5f});
    Size size = getContentSize();
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(panel, 100);
    Size p = panel->getContentSize();

    auto* picture = Picture::create("Images/Popup/background.png");
    picture->setPosition(0.5f * p.width, 0.5f * p.height);
    panel->addChild(picture);

    float scale = Director::getInstance()->getContentScaleFactor();
    auto* question = Label::create("Do you want to quit ?", "Fonts/GROBOLD.ttf", 40 / scale);
    question->setColor(Color3B::black());
    question->setPosition(0.5f * p.width, 0.65f * p.height);
    panel->addChild(question);

    auto* yes = MenuItemImage::create("Images/Popup/yes.png", "Images/Popup/yes.png",
                                      [this](MenuItem* item) { destroySelf(item); });
    yes->setPosition(0.6f * p.width, 0.25f * p.height);
    auto* no =
        MenuItemImage::create("Images/Popup/no.png", "Images/Popup/no.png", [this](MenuItem*) { closeDialog(); });
    no->setPosition(0.4f * p.width, 0.25f * p.height);
    buttons = Menu::create(yes, no);
    buttons->setPosition(0, 0);
    panel->addChild(buttons);
}

// The step runs after the quarter-second shrink, so the dialog is still in the scene when it
// starts.
void ExitDialog::shrinkThen(std::function<void()> next) {
    runAction(Sequence::create(EaseBounceInOut::create(ScaleTo::create(0.25f, 0)), CallFunc::create(std::move(next))));
}

void ExitDialog::destroySelf(Ref*) {
    shrinkThen([this] { quitGame(); });
}

void ExitDialog::quitGame() {
    SoundManager::sharedSoundManager()->pauseBackgroundMusic();
    Director::getInstance()->end();
}

void ExitDialog::closeDialog() {
    shrinkThen([this] { removeExitDialog(); });
}

void ExitDialog::removeExitDialog() {
    Ptr<Node> keep(this);  // the call-back may drop the last other reference
    // The target is only tested, never called: with a null target the call-back is skipped even if
    // one was given, and the dialog is still removed.
    if (target && onClose) onClose(nullptr);
    removeFromParentAndCleanup(true);
}
