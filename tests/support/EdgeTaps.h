#pragma once
// Taps on a list box that lies across the edge of its scroll view: what a
// tap on its hidden part, on its visible part and just outside the view
// reaches, the points taken from the boxes as they are.

#include <cmath>
#include <functional>

#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"

struct EdgeTaps {
    int hiddenPart = 0, visiblePart = 0, justOutside = 0;  // reactions to each tap
};

// Scrolls the view (it may refuse) until the box's centre lies on one end of
// the view along its scrolling axis; false when no end can be reached.
inline bool putAcrossAnEdge(engine::ScrollView* view, const engine::Node* box, engine::Vec2& outward) {
    bool vertical = view->getDirection() == engine::ScrollView::Direction::Vertical;
    for (float side : {-1.0f, 1.0f}) {
        engine::Rect v = view->viewRectInWorld();
        engine::Rect b = box->worldBoundingBox();
        float edge = vertical ? (side > 0 ? v.maxY() : v.minY()) : (side > 0 ? v.maxX() : v.minX());
        float centre = vertical ? b.midY() : b.midX();
        engine::Vec2 shift = vertical ? engine::Vec2{0, edge - centre} : engine::Vec2{edge - centre, 0};
        view->setContentOffset(view->getContentOffset() + shift, false);
        engine::Rect moved = box->worldBoundingBox();
        float now = vertical ? moved.midY() : moved.midX();
        if (std::fabs(now - edge) < 1) {
            outward = vertical ? engine::Vec2{0, side} : engine::Vec2{side, 0};
            return true;
        }
    }
    return false;
}

// `reactions` counts what the game did since it was last asked. The box is
// put back on the edge before each tap, as a tap beside the view may scroll
// it (the palette's arrows).
inline EdgeTaps tapAcrossTheEdge(engine::ScrollView* view, const engine::Node* box,
                                 const std::function<void(engine::Vec2)>& tapAt, const std::function<int()>& reactions,
                                 bool& placed) {
    EdgeTaps out;
    placed = true;
    auto tapBeside = [&](float quarters, float points) {
        engine::Vec2 outward;
        placed = placed && putAcrossAnEdge(view, box, outward);
        if (!placed) return 0;
        engine::Rect b = box->worldBoundingBox();
        engine::Vec2 centre{b.midX(), b.midY()};
        engine::Vec2 quarter{outward.x * b.size.width / 4, outward.y * b.size.height / 4};
        reactions();
        tapAt(centre + quarter * quarters + outward * points);
        return reactions();
    };
    out.justOutside = tapBeside(0, 2);  // the view's edge runs through the box's centre
    out.hiddenPart = tapBeside(1, 0);
    out.visiblePart = tapBeside(-1, 0);
    return out;
}
