#pragma once
// A layer filled with one colour over its content size.
//
// The fill uses the layer's own colour and opacity; opacity does not cascade,
// so at opacity 0 the fill is gone while the children still draw.

#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    // Window-sized.
    static LayerColor* create(Color4B color);
    static LayerColor* create(Color4B color, float width, float height);

    void draw(DrawList& list, const AffineTransform& world) override;
    const char* kindName() const override { return "LayerColor"; }

protected:
    LayerColor(Color4B color, Size size);
};

}  // namespace engine
