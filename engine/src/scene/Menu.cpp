/*
 * Lets one touch at a time press one of the menu's items. touchBegan picks the frontmost item
 * under the finger and claims the touch, touchMoved keeps its selected state in step with the
 * finger, and touchEnded activates it if the finger is still on it. Inside a ScrollView, that view
 * may take the touch over midway; from then on moves, end and cancel are passed to it and the item
 * gets no tap. stopTracking resets the touch state these methods share.
 */
#include "engine/scene/Menu.h"

#include "engine/scene/Director.h"
#include "engine/scene/ScrollView.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = pooled(new Menu());
    for (MenuItem* item : items) menu->addChild(item);
    return menu;
}

Menu* Menu::createWithArray(const std::vector<Ptr<MenuItem>>& items) {
    std::vector<MenuItem*> plain;
    for (auto& item : items) plain.push_back(item.get());
    return createWithArray(plain);
}

Menu::Menu() {
    Size win = Director::getInstance()->getWinSize();
    // This point is the origin for the items, so one at (0, 0) is centred on it.
    setPosition(win.width / 2, win.height / 2);
    setTouchMode(TouchMode::Targeted);
    setTouchPriority(TouchDispatcher::kMenuPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
}

std::vector<MenuItem*> Menu::itemsInDrawingOrder() {
    sortAllChildren();
    std::vector<MenuItem*> items;
    for (auto& child : getChildren())
        if (auto* item = dynamic_cast<MenuItem*>(child.get())) items.push_back(item);
    return items;
}

MenuItem* Menu::itemAt(Vec2 world) {
    auto items = itemsInDrawingOrder();
    // Walks the drawing order in reverse, so the item drawn last wins. Hidden or disabled items
    // are passed over, and one beneath them can be hit.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        MenuItem* item = *it;
        if (item->isVisible() && item->isEnabled() && isOnItem(item, world)) return item;
    }
    return nullptr;
}

bool Menu::isOnItem(const MenuItem* item, Vec2 world) const {
    return item->containsWorldPoint(world) && item->isWorldPointVisible(world);
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    auto items = itemsInDrawingOrder();
    if (items.empty()) return;
    // Starting at -padding leaves gaps only between items. Heights 40 and 20 with padding 10 give
    // 70, so y starts at 35 and the centres land at 15 and -25. Hidden items take up room too.
    float height = -padding;
    for (MenuItem* item : items) height += item->getContentSize().height * item->getScaleY() + padding;
    float y = height / 2;
    for (MenuItem* item : items) {
        float h = item->getContentSize().height * item->getScaleY();
        item->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    auto items = itemsInDrawingOrder();
    if (items.empty()) return;
    float width = -padding;
    for (MenuItem* item : items) width += item->getContentSize().width * item->getScaleX() + padding;
    // Widths 40 and 20 with padding 10 start at x = -35 and put the centres at -15 and 25.
    float x = -width / 2;
    for (MenuItem* item : items) {
        float w = item->getContentSize().width * item->getScaleX();
        item->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

// --- touches

bool Menu::touchBegan(Touch* touch) {
    if (tracking_ || !enabled_ || !isRunning() || !isShownInTree()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    touchId_ = touch->getId();
    tracked_ = item;
    handedOver_ = false;
    scrollView_ = nullptr;
    // Only the nearest enclosing ScrollView can take the touch over.
    for (Node* p = getParent(); p; p = p->getParent())
        if (auto* scroll = dynamic_cast<ScrollView*>(p)) {
            scrollView_ = scroll;
            break;
        }
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    // Must come before any use of tracked_, which is null after a hand-over.
    if (handedOver_) {
        scrollView_->touchMoved(touch);
        return;
    }
    if (scrollView_ && scrollView_->takeOverTouch(touch)) {
        handedOver_ = true;
        tracked_->unselected();
        tracked_ = nullptr;
        return;
    }
    bool on = isOnItem(tracked_.get(), touch->getLocation());
    if (on && !tracked_->isSelected())
        tracked_->selected();
    else if (!on && tracked_->isSelected())
        tracked_->unselected();
}

void Menu::touchEnded(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    Ptr<Menu> keep(this);  // the call-back may remove the menu
    Ptr<MenuItem> item = tracked_;
    Ptr<ScrollView> scroll = scrollView_;
    bool handedOver = handedOver_;
    // This clears the members, hence the copies above. Resetting before activate means the
    // call-back finds an idle menu, with the item no longer selected.
    stopTracking();
    if (handedOver) {
        scroll->touchEnded(touch);
        return;
    }
    // An item taken out of the menu during the touch gets no tap.
    bool tapped = item->getParent() == this && item->isVisible() && isOnItem(item.get(), touch->getLocation());
    if (tapped && enabled_) item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (!tracking_ || touch->getId() != touchId_) return;
    Ptr<ScrollView> scroll = scrollView_;
    bool handedOver = handedOver_;
    stopTracking();
    if (handedOver) scroll->touchCancelled(touch);
}

void Menu::stopTracking() {
    if (tracked_) tracked_->unselected();
    tracked_ = nullptr;
    scrollView_ = nullptr;
    handedOver_ = false;
    tracking_ = false;
}

void Menu::onExit() {
    // Otherwise tracking_ could stay set, and touchBegan would refuse touches after the next
    // onEnter.
    stopTracking();
    Layer::onExit();
}

}  // namespace engine
