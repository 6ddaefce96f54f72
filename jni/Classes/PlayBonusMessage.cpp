/*
 * Builds the whole layer in the constructor, so create only has to pool it. The picture is centred
 * at half the layer's own size, which is the window's.
 */
#include "PlayBonusMessage.h"

#include "Picture.h"
#include "engine/scene/Director.h"

using namespace engine;

PlayBonusMessage* PlayBonusMessage::create(Node* owner) { return pooled(new PlayBonusMessage(owner)); }

PlayBonusMessage::PlayBonusMessage(Node* owner)
    : LayerColor({0, 0, 0, 0}, Director::getInstance()->getWinSize()), owner(owner) {
    setTouchEnabled(true);
    setPosition(0, 0);
    Size size = getContentSize();
    picture = Picture::create("DailyBonus/background.png");
    picture->setPosition(size.width * 0.5f, size.height * 0.5f);
    addChild(picture);
}
