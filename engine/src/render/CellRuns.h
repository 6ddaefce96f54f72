#pragma once
// Rectangles that cover the wanted cells of a grid in few pieces.

#include <algorithm>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

// Calls `emit` for the cells of a grid (`cell` pixels a side) inside `span`
// for which `wanted(cx, cy)` holds, as rectangles clipped to the span: runs
// of wanted cells along each row of cells, and rows with the same runs as the
// row above joined to it. `open` and `row` are the caller's, kept so that
// their room is reused from call to call.
template <class Wanted, class Emit>
void forEachRunOfCells(int cell, const PixelRect& span, Wanted wanted, Emit emit, std::vector<PixelRect>& open,
                       std::vector<PixelRect>& row) {
    const int x0 = span.x, y0 = span.y, x1 = span.x + span.w, y1 = span.y + span.h;
    open.clear();
    auto flush = [&] {
        for (const PixelRect& r : open) emit(r);
        open.clear();
    };
    for (int cy = y0 / cell; cy * cell < y1; ++cy) {
        int top = std::max(y0, cy * cell), bottom = std::min(y1, (cy + 1) * cell);
        row.clear();
        for (int cx = x0 / cell; cx * cell < x1;) {
            if (!wanted(cx, cy)) {
                ++cx;
                continue;
            }
            int first = cx;
            while (cx * cell < x1 && wanted(cx, cy)) ++cx;
            int left = std::max(x0, first * cell), right = std::min(x1, cx * cell);
            row.push_back({left, top, right - left, bottom - top});
        }
        bool same = row.size() == open.size();
        for (size_t i = 0; same && i < row.size(); ++i)
            same = row[i].x == open[i].x && row[i].w == open[i].w && open[i].y + open[i].h == top;
        if (same) {
            for (PixelRect& r : open) r.h += bottom - top;
            continue;
        }
        flush();
        open = row;
    }
    flush();
}

}  // namespace engine
