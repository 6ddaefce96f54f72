#pragma once
// The daily bonus board: the eighteen reward days as boxes, Day 1 to Day 17 in
// a strip that scrolls sideways and Day 18 in a box of its own, each with its
// reward's picture and a tick once the reward is earned. A tap on a locked
// reward visible in the strip is reported to analytics. It only reads the
// schedule.

#include <functional>
#include <vector>

#include "DailyBonus.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

class DailyBonusBoard : public engine::LayerColor {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static DailyBonusBoard* create(engine::Node* owner, Callback onClose);

    // Shrinks the board away, then closes it.
    void destroySelf(engine::Ref* sender);
    // Calls onClose with no sender (when an owner and a call-back are set), then goes.
    void removeDailyBonusBoard();
    void menuItemButtonClick(engine::Ref* box);
    void lastMenuItemButtonClick(engine::Ref* box);

    const char* kindName() const override { return "DailyBonusBoard"; }

    // Day boxes in creation order: Day n−1 first, Day 1 last.
    std::vector<engine::Ptr<engine::MenuItemImage>> dayButtons;
    engine::ScrollView* dayScroll = nullptr;           // non-owning: on the panel
    const DailyBonus::ItemList* rewardList = nullptr;  // the schedule's own list
    engine::Node* owner = nullptr;                     // non-owning: the layer that opened the board
    Callback onClose;
    engine::Sprite* panel = nullptr;           // non-owning: a child of the layer
    engine::MenuItemImage* lastBox = nullptr;  // non-owning: the last day, on the panel

private:
    DailyBonusBoard(engine::Node* owner, Callback onClose);
    void setContent();
    // The reward's picture, its day label and, when earned, the tick, on a box.
    void decorateBox(engine::Node* box, BaseItem* reward, int day);
    // Sends the reward's kind when it is still locked.
    static void reportLocked(const BaseItem* reward);
};
