#include "ItemGrid.h"

#include <algorithm>
#include <cmath>

#include "GameManager.h"
#include "engine/action/Actions.h"

using namespace engine;

bool ItemGrid::build(Node* parent, const std::string& panelPicture, Vec2 panelPosition, Vec2 scrollOrigin) {
    panel_ = Sprite::create(panelPicture);
    if (!panel_ || !parent) return false;
    panel_->setPosition(panelPosition);
    parent->addChild(panel_, 10);

    Size p = panel_->getContentSize();
    scrollView_ = ScrollView::create({0.95f * p.width, 1.3f * p.height});
    scrollView_->setDirection(ScrollView::Direction::Horizontal);
    scrollView_->setBounceable(true);
    scrollView_->setPosition(scrollOrigin);
    scrollView_->setContentSize({1.7f * p.width, p.height});
    // The view reaches above the panel, over what lies there: only a finger on the panel scrolls it.
    scrollView_->setTouchRect(Rect{0, 0, p.width, p.height});
    panel_->addChild(scrollView_, 1);
    return true;
}

MenuItem* ItemGrid::makeBox(const BaseItem& item, bool lockBadge, const Tap& tap) const {
    auto* box = MenuItemSprite::create(Sprite::create(kBoxPicture), Sprite::create(kBoxPicture),
                                       [tap](MenuItem* sender) { tap(sender); });
    Vec2 centre{box->getContentSize().width / 2, box->getContentSize().height / 2};
    if (auto* picture = Sprite::create(item.getGridImageName())) {
        picture->setPosition(centre);
        box->addChild(picture);
    }
    if (lockBadge && item.isLocked) {
        if (auto* lock = Sprite::create(kLockPicture)) {
            lock->setPosition(centre);
            lock->setScale(0.75f);
            box->addChild(lock);
        }
    }
    return box;
}

void ItemGrid::populate(const std::vector<BaseItem*>& items, const Layout& layout, const Tap& tap) {
    if (!scrollView_) return;
    items_ = items;
    if (items.empty()) return;

    float w0 = 0;
    if (auto* first = Sprite::create(items.front()->getGridImageName())) w0 = first->getContentSize().width;
    float n = static_cast<float>(items.size());
    float x = std::trunc(w0 * layout.startFactor * n);
    Size content{x * layout.containerFactor, panel_->getContentSize().height};
    scrollView_->setContentSize(content);
    float y = std::trunc(content.height / 2);

    for (BaseItem* item : items) {
        MenuItem* box = makeBox(*item, layout.lockBadge, tap);
        box->setPosition(x, y);
        x = std::trunc(x - layout.stepFactor * box->getContentSize().width);
        boxes_.emplace_back(box);
    }

    menu_ = Menu::createWithArray(boxes_);
    menu_->setPosition(0, 0);
    scrollView_->addChild(menu_, 10);
    scrollView_->setContentOffset({0, 0}, false);
    menu_->setPosition(-GameManager::getWidthAdjustedPoint(kSlideInDistance), 0);
    menu_->runAction(MoveTo::create(kSlideInSeconds, {0, 0}));
}

void ItemGrid::clear() {
    boxes_.clear();
    if (menu_) menu_->removeAllChildren();
}

BaseItem* ItemGrid::itemFor(const MenuItem* box) const {
    auto found = std::find_if(boxes_.begin(), boxes_.end(), [box](const auto& b) { return b.get() == box; });
    if (found == boxes_.end()) return nullptr;
    size_t index = static_cast<size_t>(found - boxes_.begin());
    return index < items_.size() ? items_[index] : nullptr;
}
