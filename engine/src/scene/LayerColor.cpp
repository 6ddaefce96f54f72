/*
 * Draws a plain coloured rectangle, window-sized unless a size is given. The colour's alpha
 * becomes the node's opacity, so draw picks up later opacity changes and any fading passed down by
 * parents.
 */
#include "engine/scene/LayerColor.h"

#include "engine/scene/Director.h"

namespace engine {

LayerColor* LayerColor::create(Color4B color) {
    return pooled(new LayerColor(color, Director::getInstance()->getWinSize()));
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    return pooled(new LayerColor(color, {width, height}));
}

LayerColor::LayerColor(Color4B color, Size size) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setContentSize(size);
}

void LayerColor::draw(DrawList& list, const AffineTransform& world) {
    uint8_t alpha = getDisplayedOpacity();
    Size size = getContentSize();
    // Nothing visible means no draw command at all, negative sizes included.
    if (alpha == 0 || size.width <= 0 || size.height <= 0) return;
    Color3B c = getColor();
    DrawCommand& quad = list.add(DrawCommand::Kind::Quad);
    quad.texture = nullptr;
    quad.size = size;
    quad.transform = world;
    quad.color = {c.r, c.g, c.b, alpha};
}

}  // namespace engine
