#pragma once
// Small drawing helpers shared by the recipes.

#include <string>

#include "Canvas.h"

namespace velloria::assets {

struct WorldRect {
    float left, bottom, right, top;
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    Point centre() const { return {(left + right) * 0.5f, (bottom + top) * 0.5f}; }
};

// The part of the world a canvas shows.
WorldRect visibleWorld(const Canvas& canvas);
// A view that fits a world rectangle into a canvas with a margin in pixels.
View fitView(const WorldRect& art, int width, int height, float marginPixels);

// Fills a shape with a thin darker rim around it.
void outlined(Canvas& canvas, const Path& shape, const Paint& body, Color rim, float width = 3.0f);
// A glossy highlight on the upper part of a round thing.
void gloss(Canvas& canvas, Point centre, float rx, float ry, float alpha = 0.35f);
// Scatters sparkles (four-point stars) in a rectangle.
void sparkles(Canvas& canvas, const WorldRect& area, int count, unsigned seed, Color color, float size);

}  // namespace velloria::assets
