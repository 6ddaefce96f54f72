#pragma once
// The game's frame in a window of any size: scaled to fit, its shape kept,
// centred, with black bars beside it or above and below it. The one transform
// between the window and the game: where the picture is drawn and what the
// mouse touches, so a click lands on what is drawn under it.

#include <optional>

#include "engine/core/Geometry.h"

namespace desktop {

class Letterbox {
public:
    // `frame` in game points, `window` in the window system's units.
    Letterbox(engine::Size frame, engine::Size window);

    engine::Size window() const { return window_; }
    // Where the frame is shown, in window units from the top-left corner.
    const engine::Rect& shown() const { return shown_; }
    // The same in the output's pixels, `pixelsPerUnit` to a window unit
    // (more than 1 on a high-density display), whole pixels.
    engine::Rect shownInPixels(float pixelsPerUnit) const;

    // The game point (from the bottom-left corner, y up) under a window
    // position; none on a bar.
    std::optional<engine::Vec2> toGame(engine::Vec2 windowPosition) const;
    // The same, a position on a bar taken to the frame's nearest edge: a
    // finger dragged off the picture stays at its edge.
    engine::Vec2 toGameAtEdge(engine::Vec2 windowPosition) const;

    // The size a window opens at: the frame's own when it fits in 90% of the
    // display's usable area, else the largest of its shape that does.
    static engine::Size openingSize(engine::Size frame, engine::Size usable);

private:
    engine::Size frame_, window_;
    engine::Rect shown_;
};

}  // namespace desktop
