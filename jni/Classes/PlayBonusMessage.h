#pragma once
// The invitation to play the daily bonus: one picture that carries the text,
// on a transparent window-sized layer. The scene frame slides it up and down.

#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

class PlayBonusMessage : public engine::LayerColor {
public:
    static PlayBonusMessage* create(engine::Node* owner);

    float pictureHeight() const { return picture->getContentSize().height; }
    const char* kindName() const override { return "PlayBonusMessage"; }

    engine::Sprite* picture = nullptr;  // non-owning: a child of the layer
    engine::Node* owner = nullptr;      // non-owning: the screen that shows the message

private:
    explicit PlayBonusMessage(engine::Node* owner);
};
