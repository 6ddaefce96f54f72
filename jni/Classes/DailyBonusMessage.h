#pragma once
// The congratulation shown by the main menu right after the daily bonus
// granted a reward: a panel with the text and an OK button that closes it.

#include <functional>
#include <string>

#include "engine/scene/LayerColor.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

class DailyBonusMessage : public engine::LayerColor {
public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static DailyBonusMessage* create(engine::Node* owner, const std::string& text, Callback onClose);

    // Shrinks the message away, then closes it.
    void destroySelf(engine::Ref* sender);
    // Calls onClose with no sender (when an owner and a call-back are set), then goes.
    void removeDailyBonusMessage();

    const char* kindName() const override { return "DailyBonusMessage"; }

    std::string text;
    engine::Node* owner = nullptr;  // non-owning: the layer that opened the message
    Callback onClose;
    engine::Sprite* panel = nullptr;  // non-owning: a child of the layer

private:
    DailyBonusMessage(engine::Node* owner, std::string text, Callback onClose);
    void setContent();
};
