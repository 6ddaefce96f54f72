/*
 * Finds the parts of a frame that need repainting by comparing its drawings with those of the
 * frame before and marking the grid cells under each difference. The caller fills what `next`
 * returns, asks `changed`, then calls `drawn`, which makes that frame the one to compare with.
 * Calling `drawn` earlier would compare against the wrong frame.
 */
#include "render/FrameDamage.h"

#include <algorithm>
#include <utility>

#include "render/CellRuns.h"

namespace engine {

FrameDamage::FrameDamage(int widthPx, int heightPx)
    : width_(widthPx),
      height_(heightPx),
      cellsWide_((widthPx + kCell - 1) / kCell),
      cellsHigh_((heightPx + kCell - 1) / kCell),
      cells_(size_t(cellsWide_) * size_t(cellsHigh_)) {}

FrameDrawings& FrameDamage::next() {
    next_.drawings.clear();
    next_.vertices.clear();
    return next_;
}

void FrameDamage::drawn() {
    std::swap(last_, next_);
    haveLast_ = true;
}

// `a` must come from the last frame and `b` from the next, as their vertices are looked up there.
// A shifted `firstVertex` alone is no difference.
bool FrameDamage::same(const Drawing& a, const Drawing& b) const {
    if (a.kind != b.kind || a.pixelsId != b.pixelsId || a.blend != b.blend || !(a.color == b.color) ||
        !(a.clip == b.clip) || !(a.source == b.source))
        return false;
    if (a.kind == DrawCommand::Kind::Quad) return a.quad == b.quad;
    if (a.vertexCount != b.vertexCount) return false;
    const Vertex* va = last_.vertices.data() + a.firstVertex;
    const Vertex* vb = next_.vertices.data() + b.firstVertex;
    return std::equal(va, va + a.vertexCount, vb);
}

void FrameDamage::mark(const PixelRect& r) {
    PixelRect in = r.intersection({0, 0, width_, height_});
    if (in.empty()) return;
    // The -1 keeps a rectangle that ends on a cell border out of the following cell.
    for (int cy = in.y / kCell; cy <= (in.y + in.h - 1) / kCell; ++cy) {
        uint8_t* row = cells_.data() + size_t(cy) * size_t(cellsWide_);
        std::fill(row + in.x / kCell, row + (in.x + in.w - 1) / kCell + 1, uint8_t(1));
    }
}

const std::vector<PixelRect>& FrameDamage::changed() {
    const PixelRect whole{0, 0, width_, height_};
    changed_.clear();
    if (!haveLast_ || !(last_.toPixels == next_.toPixels)) {
        changed_.push_back(whole);
        return changed_;
    }
    std::fill(cells_.begin(), cells_.end(), uint8_t(0));
    const std::vector<Drawing>&a = last_.drawings, &b = next_.drawings;
    if (a.size() == b.size()) {
        for (size_t i = 0; i < a.size(); ++i)
            if (!same(a[i], b[i])) {
                // Old bounds uncover what lay beneath, new bounds cover it: both need painting.
                mark(a[i].bounds);
                mark(b[i].bounds);
            }
    } else {
        // Skips the shared start and end. From A B C to A X B C, `begin` is 1 and `end` 2, so only
        // X is marked.
        size_t begin = 0, end = 0;
        while (begin < a.size() && begin < b.size() && same(a[begin], b[begin])) ++begin;
        while (end < a.size() - begin && end < b.size() - begin && same(a[a.size() - 1 - end], b[b.size() - 1 - end]))
            ++end;
        for (size_t i = begin; i < a.size() - end; ++i) mark(a[i].bounds);
        for (size_t i = begin; i < b.size() - end; ++i) mark(b[i].bounds);
    }
    size_t marked = size_t(std::count(cells_.begin(), cells_.end(), uint8_t(1)));
    if (marked == 0) return changed_;
    // Most of the frame costs less painted in one piece.
    if (3 * marked >= 2 * cells_.size()) {
        // Of 100 cells, 67 marked reach this (201 >= 200); 66 do not.
        changed_.push_back(whole);
        return changed_;
    }
    forEachRunOfCells(
        kCell, whole, [&](int cx, int cy) { return cells_[size_t(cy) * size_t(cellsWide_) + size_t(cx)] != 0; },
        [&](const PixelRect& r) { changed_.push_back(r); }, open_, row_);
    return changed_;
}

}  // namespace engine
