/*
 * Lays out the reward list once, when the board is constructed, and afterwards only answers taps.
 * The strip is filled from the last day but one down to Day 1, and the tap handler relies on that
 * reversed order to find the reward again. Closing runs in two steps: destroySelf plays the
 * shrink, and its last action calls the owner back and removes the board.
 */
#include "DailyBonusBoard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "Picture.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {
constexpr const char* kDayBoxPicture = "DailyBonus/StatusBoard/day_box.png";
constexpr const char* kLastBoxPicture = "DailyBonus/StatusBoard/box_last.png";
}  // namespace

DailyBonusBoard* DailyBonusBoard::create(Node* owner, Callback onClose) {
    return pooled(new DailyBonusBoard(owner, std::move(onClose)));
}

DailyBonusBoard::DailyBonusBoard(Node* owner, Callback onClose)
    : LayerColor({0, 0, 0, 0}, Director::getInstance()->getWinSize()), owner(owner), onClose(std::move(onClose)) {
    setTouchEnabled(true);
    setModal(true);
    setPosition(0, 0);
    setContent();
}

void DailyBonusBoard::setContent() {
    // The layer was given the window's size by the base constructor, so the panel lands in the
    // middle of the window. What sits on the panel is placed in fractions of the panel's own size
    // p.
    Size size = getContentSize();
    panel = Picture::create("DailyBonus/StatusBoard/background.png");
    panel->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(panel);
    Size p = panel->getContentSize();

    auto* close =
        MenuItemImage::create("Images/DailyBonus/StatusBoard/cross.png", "Images/DailyBonus/StatusBoard/cross.png",
                              [this](MenuItem* item) { destroySelf(item); });
    close->setPosition(0.84f * p.width, 0.76f * p.height);
    auto* closeMenu = Menu::create(close);
    closeMenu->setPosition(0, 0);
    panel->addChild(closeMenu, 100);

    // This points at the schedule's own vector, not at a copy. The index sums in the tap handler
    // assume that the list keeps the length it had here.
    rewardList = &DailyBonus::dailyLoginBouns()->getBonusItemsList();
    int n = static_cast<int>(rewardList->size());
    engine::log("Count : %i", n);

    Size box = Picture::create(kDayBoxPicture)->getContentSize();
    dayScroll = ScrollView::create({0.69f * p.width, p.height});
    // Design points, scaled as the panel's picture is: on every frame the list
    // stays where the panel was drawn for it.
    const float scale = Director::getInstance()->getContentScaleFactor();
    dayScroll->setPosition(160 / scale, -10 / scale);
    dayScroll->setDirection(ScrollView::Direction::Horizontal);
    dayScroll->setBounceable(true);
    dayScroll->setContentSize({0.7f * p.width + box.width * n, 0.85f * p.height});
    panel->addChild(dayScroll, 205);

    // Day n−1 is the rightmost box, Day 1 the leftmost.
    float x = std::trunc(0.6f * p.width + box.width * n);
    float y = std::trunc(0.45f * p.height);
    // Index k holds Day k + 1, and the last index is left for lastBox. Eighteen rewards give k
    // from 16 to 0, so Day 17 to Day 1. With no reward or just one the loop is skipped, which
    // works because n is signed.
    for (int k = n - 2; k >= 0; --k) {
        auto* dayBox = MenuItemImage::create(kDayBoxPicture, kDayBoxPicture,
                                             [this](MenuItem* item) { menuItemButtonClick(item); });
        dayBox->setPosition(x, y);
        decorateBox(dayBox, (*rewardList)[static_cast<size_t>(k)].get(), k + 1);
        dayButtons.emplace_back(dayBox);
        x = std::trunc(x - 1.35f * dayBox->getContentSize().width);
    }
    auto* days = Menu::createWithArray(std::vector<Ptr<MenuItem>>(dayButtons.begin(), dayButtons.end()));
    days->setPosition(0, 0);
    dayScroll->addChild(days, 1);
    // A horizontal offset of 0 shows the left end of the strip, where Day 1 stands.
    dayScroll->setContentOffset({0, dayScroll->minContainerOffset().y}, false);
    // The boxes slide in from the left.
    days->setPositionX(days->getPositionX() - GameManager::getWidthAdjustedPoint(1500));
    // The target has to be the menu's resting place, (0, 0), because the box positions were worked
    // out for it.
    days->runAction(MoveTo::create(2.0f, {0, 0}));

    // Calling back() on an empty list would be undefined. An empty schedule therefore shows an
    // empty strip, and lastBox stays null.
    if (n == 0) return;
    lastBox = MenuItemImage::create(kLastBoxPicture, kLastBoxPicture,
                                    [this](MenuItem* item) { lastMenuItemButtonClick(item); });
    lastBox->setPosition(0.5f * p.width, 0.42f * p.height);
    decorateBox(lastBox, rewardList->back().get(), n);
    auto* lastMenu = Menu::create(lastBox);
    lastMenu->setPosition(0, 0);
    panel->addChild(lastMenu, 1);
}

void DailyBonusBoard::decorateBox(Node* box, BaseItem* reward, int day) {
    Size b = box->getContentSize();
    auto* picture = Picture::create(reward->getGridImageName());
    picture->setPosition(b.width * 0.5f, b.height * 0.32f);
    picture->setScale(0.45f);
    box->addChild(picture);

    float scale = Director::getInstance()->getContentScaleFactor();
    auto* label = Label::create("Day" + std::to_string(day), "Fonts/GROBOLD.ttf", 17.5f / scale);
    label->setColor(Color3B::black());
    label->setScale(1.2f);
    label->setPosition(b.width * 0.5f, b.height * 0.8f);
    box->addChild(label, 1);

    // The lock is read once, while the box is built, so a reward unlocked while the board is open
    // gets no tick until the board is created again.
    if (reward->isLocked) return;
    auto* tick = Picture::create("DailyBonus/StatusBoard/tick.png");
    Size pictureSize = picture->getContentSize();
    // The tick is a child of the picture, so it is centred in the picture's unscaled size and
    // shrinks with it to 0.45.
    tick->setPosition(pictureSize.width * 0.5f, pictureSize.height * 0.5f);
    picture->addChild(tick, 1);
}

void DailyBonusBoard::menuItemButtonClick(Ref* box) {
    auto found = std::find_if(dayButtons.begin(), dayButtons.end(),
                              [box](const Ptr<MenuItemImage>& b) { return b.get() == box; });
    // A box scrolled out of the strip's view is ignored, as is a sender that is not a day box.
    if (found == dayButtons.end() || !dayScroll->isNodeVisible(found->get())) return;
    // dayButtons runs from Day n−1 down to Day 1.
    size_t reward = dayButtons.size() - 1 - static_cast<size_t>(found - dayButtons.begin());
    reportLocked((*rewardList)[reward].get());
}

void DailyBonusBoard::lastMenuItemButtonClick(Ref*) {
    if (rewardList && !rewardList->empty()) reportLocked(rewardList->back().get());
}

void DailyBonusBoard::reportLocked(const BaseItem* reward) {
    if (reward->isLocked) GoogleAnalyticsX::GA_sendEvent("Game_Play", "Button", reward->typeName);
}

void DailyBonusBoard::destroySelf(Ref*) {
    // Removal is the last step of the sequence, so onClose is called only after the quarter-second
    // shrink.
    runAction(Sequence::create(EaseBounceInOut::create(ScaleTo::create(0.25f, 0)),
                               CallFunc::create([this] { removeDailyBonusBoard(); })));
}

void DailyBonusBoard::removeDailyBonusBoard() {
    Ptr<Node> keep(this);  // the call-back may drop the last other reference
    // The owner is told while the board is still attached to its parent; the removal follows.
    if (owner && onClose) onClose(nullptr);
    removeFromParentAndCleanup(true);
}
