/*
 * Works out views and visible areas, and composes simple effects from canvas fills and strokes.
 */
#include "Drawing.h"

#include <algorithm>

#include "Random.h"

namespace velloria::assets {

WorldRect visibleWorld(const Canvas& canvas) {
    // Pixel y runs down, so the bottom-left corner is at y = height.
    Point a = canvas.toWorld({0, float(canvas.height())});
    Point b = canvas.toWorld({float(canvas.width()), 0});
    return {a.x, a.y, b.x, b.y};
}

View fitView(const WorldRect& art, int width, int height, float margin) {
    float sx = art.width() / std::max(1.0f, float(width) - 2 * margin);
    float sy = art.height() / std::max(1.0f, float(height) - 2 * margin);
    Point c = art.centre();
    // The larger scale wins so both sides fit: 200 x 100 art on 100 x 100 pixels without margin
    // gives 2.
    return {c.x, c.y, std::max(sx, sy)};
}

void outlined(Canvas& canvas, const Path& shape, const Paint& body, Color rim, float width) {
    // An opaque body covers the stroke's inner half, leaving width / 2 visible.
    canvas.stroke(shape, rim, width);
    canvas.fill(shape, body);
}

void gloss(Canvas& canvas, Point c, float rx, float ry, float alpha) {
    canvas.fill(Path().ellipse(c, rx, ry), Color::white().withAlpha(alpha));
}

void sparkles(Canvas& canvas, const WorldRect& area, int count, unsigned seed, Color color, float size) {
    Random rnd(seed);
    for (int i = 0; i < count; ++i) {
        Point p{rnd.range(area.left, area.right), rnd.range(area.bottom, area.top)};
        float s = size * rnd.range(0.6f, 1.3f);
        canvas.fill(Path().star(p, s, s * 0.28f, 4), color);
    }
}

}  // namespace velloria::assets
