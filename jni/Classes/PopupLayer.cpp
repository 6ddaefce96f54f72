#include "PopupLayer.h"

#include <algorithm>

#include "GameManager.h"
#include "SoundManager.h"
#include "TovlaScrollView.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {
// A button showing one picture whether pressed or not. A missing picture
// leaves an empty button, so list indices still match the items.
MenuItemImage* imageButton(const std::string& picture, MenuItem::Callback callback) {
    return MenuItemImage::create(picture, picture, std::move(callback));
}
}  // namespace

PopupLayer* PopupLayer::create(Ref* target, ItemCallback itemCallback, std::function<void()> closeCallback,
                               Items items) {
    auto* popup = pooled(new PopupLayer(target, std::move(itemCallback), std::move(closeCallback), std::move(items)));
    popup->windowSize_ = Director::getInstance()->getWinSize();
    popup->setBackground();
    popup->setScrollView();
    return popup;
}

PopupLayer::PopupLayer(Ref* target, ItemCallback itemCallback, std::function<void()> closeCallback, Items items)
    : target_(target),
      itemCallback_(std::move(itemCallback)),
      closeCallback_(std::move(closeCallback)),
      items_(std::move(items)) {}

PopupLayer::~PopupLayer() {
    itemButtons_.clear();
    items_.clear();
}

void PopupLayer::setBackground() {
    gridBackground_ = Sprite::create("Grid/grid_background.png");
    if (!gridBackground_) return;
    gridBackground_->setPosition(-0.13f * windowSize_.width, 0.4f * windowSize_.height);
    addChild(gridBackground_);
    const Size bg = gridBackground_->getContentSize();

    upButton_ = imageButton("Grid/button_up.png", [this](MenuItem* sender) { upButtonClicked(sender); });
    upButton_->setPosition(0.48f * bg.width, bg.height - 1.35f * upButton_->getContentSize().height);
    downButton_ = imageButton("Grid/button_down.png", [this](MenuItem* sender) { downButtonClicked(sender); });
    downButton_->setPosition(0.48f * bg.width, 1.65f * downButton_->getContentSize().height);

    arrowMenu_ = Menu::create(upButton_, downButton_);
    arrowMenu_->setPosition(0, 0);
    // Above the list: list buttons scrolled out of view under an arrow still
    // take taps, and must not swallow the arrow's.
    gridBackground_->addChild(arrowMenu_, 1);
}

void PopupLayer::setScrollView() {
    if (!gridBackground_) return;
    const Size bg = gridBackground_->getContentSize();
    scrollView_ = TovlaScrollView::create({0.83f * bg.width, 0.65f * bg.height});
    // Design points, scaled as the panel's picture is: on every frame the list
    // stays where the panel was drawn for it.
    scrollView_->setPosition(0, 170 / Director::getInstance()->getContentScaleFactor());
    scrollView_->setDirection(ScrollView::Direction::Vertical);
    scrollView_->setBounceable(true);
    scrollView_->setContentSize({0.8f * bg.width, 1.5f * bg.height});
    gridBackground_->addChild(scrollView_);
}

void PopupLayer::onEnter() {
    Layer::onEnter();
    populateScrollView();
    setPosition(windowSize_.width - 0.7f * getContentSize().width, 0);
}

void PopupLayer::populateScrollView() {
    if (!scrollView_) {
        log("PopupLayer: no scroll view to fill");
        return;
    }
    // The item box is measured only; the buttons carry their own pictures.
    Size box;
    if (Sprite* measure = Sprite::create("Grid/grid_item_box.png")) box = measure->getContentSize();
    const int menuWidth = static_cast<int>(2.5f * box.width);
    const int rowStep = static_cast<int>(1.125f * box.height);
    // The top row 160 design points down, scaled as the panel is (the list's size follows it).
    const int firstRowY = static_cast<int>(0.95f * scrollView_->getContentSize().height -
                                           160 / Director::getInstance()->getContentScaleFactor());

    itemButtons_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        MenuItemImage* button =
            imageButton(items_[i]->getGridImageName(), [this](MenuItem* sender) { menuItemCallback(sender); });
        button->setPosition(-40.0f, static_cast<float>(firstRowY - static_cast<int>(i) * rowStep));
        if (items_[i]->isLocked) {
            if (Sprite* lock = Sprite::create("Grid/lock.png")) {
                lock->setPosition(0.85f * button->getContentSize().width, 0.3f * lock->getContentSize().height);
                lock->setScale(0.7f);
                button->addChild(lock);
            }
        }
        itemButtons_.push_back(button);
    }

    listMenu_ = Menu::createWithArray(itemButtons_);
    const Vec2 place{static_cast<float>(menuWidth / 2), static_cast<float>(rowStep / 2)};
    listMenu_->setPosition(place.x, place.y + GameManager::getWidthAdjustedPoint(1500));
    scrollView_->getContainer()->addChild(listMenu_, 1);
    listMenu_->runAction(MoveTo::create(0.5f, place));

    scrollView_->setContentOffset({0, scrollView_->minContainerOffset().y}, false);
}

void PopupLayer::upButtonClicked(MenuItem*) {
    if (scrollView_) scrollView_->moveScroll(GameManager::getWidthAdjustedPoint(100), true);
    SoundManager::sharedSoundManager()->playItemDrop();
}

void PopupLayer::downButtonClicked(MenuItem*) {
    if (scrollView_) scrollView_->moveScroll(GameManager::getWidthAdjustedPoint(-100), true);
    SoundManager::sharedSoundManager()->playItemDrop();
}

void PopupLayer::menuItemCallback(MenuItem* sender) {
    // A button wholly out of the view does nothing (its menu already takes no tap on a hidden part).
    if (!sender || !scrollView_ || !scrollView_->isNodeVisible(sender)) return;
    sender->runAction(Sequence::create(ScaleTo::create(0.1f, 0.98f), ScaleTo::create(0.1f, 0.88f)));
    if (!sender->isVisible()) return;
    auto found = std::find_if(itemButtons_.begin(), itemButtons_.end(),
                              [sender](const Ptr<MenuItem>& b) { return b.get() == sender; });
    const size_t index = static_cast<size_t>(found - itemButtons_.begin());
    if (found == itemButtons_.end() || index >= items_.size() || !target_ || !itemCallback_) return;
    Ptr<PopupLayer> keep(this);
    Ptr<BaseItem> item = items_[index];
    itemCallback_(item.get());
}
