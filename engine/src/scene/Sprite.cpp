/*
 * Draws a rectangle of a texture as one quad. setTexture() selects the whole picture,
 * setTextureRect() narrows it and derives the content size, and draw() passes both on with flip,
 * colour and opacity.
 */
#include "engine/scene/Sprite.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() { return pooled(new Sprite()); }

Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    // A picture that cannot be loaded yields no sprite, so callers must check for null.
    if (!texture) return nullptr;
    Sprite* sprite = createWithTexture(texture);
    // Set last, because setTexture() has just stored the texture's own name.
    sprite->pictureName_ = file;
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* sprite = create();
    sprite->setTexture(texture);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& pixels) {
    Sprite* sprite = createWithTexture(texture);
    // Must come after the texture, which resets the rectangle to the full picture.
    sprite->setTextureRect(pixels);
    return sprite;
}

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    pictureName_ = texture ? texture->getName() : std::string();
    setTextureRect(texture ? Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh())) : Rect());
}

void Sprite::setTextureRect(const Rect& pixels) {
    rect_ = pixels;
    float scale = Director::getInstance()->getContentScaleFactor();
    // Keeps the division valid. At a factor of 2, 200 pixels make a content width of 100.
    if (scale <= 0) scale = 1;
    setContentSize({pixels.size.width / scale, pixels.size.height / scale});
}

void Sprite::draw(DrawList& list, const AffineTransform& world) {
    if (!texture_) return;
    uint8_t opacity = getDisplayedOpacity();
    if (opacity == 0) return;
    Size size = getContentSize();
    // A flip mirrors the content inside its own rectangle.
    AffineTransform flip{flipX_ ? -1.f : 1.f,     0, 0, flipY_ ? -1.f : 1.f, flipX_ ? size.width : 0,
                         flipY_ ? size.height : 0};
    DrawCommand& cmd = list.add(DrawCommand::Kind::Quad);
    cmd.texture = texture_.get();
    cmd.source = rect_;
    cmd.size = size;
    // The flip applies first, inside the sprite: with width 100, x = 30 goes to −30 + 100 = 70.
    cmd.transform = (flipX_ || flipY_) ? world.concat(flip) : world;
    Color3B c = getColor();
    cmd.color = {c.r, c.g, c.b, opacity};
}

}  // namespace engine
