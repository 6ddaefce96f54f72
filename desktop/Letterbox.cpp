/*
 * Works out the picture's rectangle once, in the constructor, and answers the other queries from
 * it. A window of another size therefore needs a new Letterbox. openingSize stands apart and reads
 * no object state.
 */
#include "Letterbox.h"

#include <algorithm>
#include <cmath>

namespace desktop {

Letterbox::Letterbox(engine::Size frame, engine::Size window) : frame_(frame), window_(window) {
    float scale =
        frame.width > 0 && frame.height > 0 ? std::min(window.width / frame.width, window.height / frame.height) : 0.0f;
    float w = frame.width * scale, h = frame.height * scale;
    shown_ = {0.5f * (window.width - w), 0.5f * (window.height - h), w, h};
}

engine::Rect Letterbox::shownInPixels(float pixelsPerUnit) const {
    // Rounds the edges, not the size, so the far edge lands on its own nearest pixel: 10.4 to 20.6
    // becomes 10 to 21, a width of 11, not 10.
    float x0 = std::round(shown_.minX() * pixelsPerUnit), y0 = std::round(shown_.minY() * pixelsPerUnit);
    float x1 = std::round(shown_.maxX() * pixelsPerUnit), y1 = std::round(shown_.maxY() * pixelsPerUnit);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<engine::Vec2> Letterbox::toGame(engine::Vec2 windowPosition) const {
    // The right and bottom edges count as outside. A NaN coordinate fails the comparisons and so
    // gives none as well.
    if (!(windowPosition.x >= shown_.minX() && windowPosition.x < shown_.maxX() && windowPosition.y >= shown_.minY() &&
          windowPosition.y < shown_.maxY()))
        return std::nullopt;
    return toGameAtEdge(windowPosition);
}

engine::Vec2 Letterbox::toGameAtEdge(engine::Vec2 windowPosition) const {
    if (shown_.size.width <= 0 || shown_.size.height <= 0) return {0, 0};
    float u = std::clamp((windowPosition.x - shown_.minX()) / shown_.size.width, 0.0f, 1.0f);
    float v = std::clamp((windowPosition.y - shown_.minY()) / shown_.size.height, 0.0f, 1.0f);
    // v grows downwards and the game's y upwards, hence 1 - v.
    return {u * frame_.width, (1 - v) * frame_.height};
}

engine::Size Letterbox::openingSize(engine::Size frame, engine::Size usable) {
    if (!(usable.width > 0 && usable.height > 0)) return frame;  // the display's size is not known
    float room = std::min(0.9f * usable.width / frame.width, 0.9f * usable.height / frame.height);
    if (!(room < 1)) return frame;
    return {std::floor(frame.width * room), std::floor(frame.height * room)};
}

}  // namespace desktop
