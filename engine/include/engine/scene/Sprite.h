#pragma once
// A node that draws a picture, or a rectangle of one.
//
// Its content size is the rectangle's pixel size ÷ the director's content
// scale factor; its anchor point is its centre.

#include <string>

#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
public:
    static Sprite* create();
    // The picture file through FileUtils and the texture cache; null (with a
    // log line naming the file) when it cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& pixels);

    // The whole picture is shown and the content size follows it.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the picture shown, in its pixels (y down, as stored).
    void setTextureRect(const Rect& pixels);
    const Rect& getTextureRect() const { return rect_; }

    void setFlipX(bool flip) { flipX_ = flip; }
    void setFlipY(bool flip) { flipY_ = flip; }
    bool isFlipX() const { return flipX_; }
    bool isFlipY() const { return flipY_; }

    // The picture's name as the code loaded it ("" without a picture).
    const std::string& getPictureName() const { return pictureName_; }

    void draw(DrawList& list, const AffineTransform& world) override;
    const char* kindName() const override { return "Sprite"; }

protected:
    Sprite();

private:
    Ptr<Texture2D> texture_;
    Rect rect_;
    std::string pictureName_;
    bool flipX_ = false, flipY_ = false;
};

}  // namespace engine
