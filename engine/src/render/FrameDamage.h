#pragma once
// Where a frame differs from the frame before it, for a backend that keeps its
// pixels from one frame to the next: only there must it paint again.
//
// A frame is its drawings in order, each with all that decides its pixels (the
// picture's pixels, the part of it, tint, blend, where it lands, its clip) and
// the pixels it can change. Drawings are compared in order, position by
// position while the frame has as many as the one before; otherwise the
// drawings between the longest same beginning and the longest same end have
// changed. A pixel that no changed drawing, old or new, can reach is covered by
// the same drawings in the same order as in the frame before, so it already
// shows what this frame paints there.

#include <cstdint>
#include <vector>

#include "render/RenderBackend.h"

namespace engine {

// One quad or triangle list as the Renderer draws it.
struct Drawing {
    DrawCommand::Kind kind = DrawCommand::Kind::Quad;
    const DrawCommand* command = nullptr;  // in this frame's list: not to be used once it is drawn
    uint64_t pixelsId = 0;                 // the picture's (Texture2D::getPixelsId()); 0 for a colour
    Rect source;
    Color4B color;
    BlendMode blend = BlendMode::Alpha;
    PixelQuad quad;                             // a quad
    uint32_t firstVertex = 0, vertexCount = 0;  // triangles: their corners in FrameDrawings::vertices
    PixelRect clip;                             // what it is drawn inside
    PixelRect bounds;                           // every pixel it can change, inside the clip
    bool painted = false;                       // drawn in this frame rather than kept
};

struct FrameDrawings {
    AffineTransform toPixels;
    std::vector<Drawing> drawings;
    std::vector<Vertex> vertices;  // triangles' corners, in pixels
};

class FrameDamage {
public:
    // Changes are kept as cells of this many pixels a side.
    static constexpr int kCell = 32;

    FrameDamage(int widthPx, int heightPx);

    // The frame about to be drawn, emptied, for the Renderer to fill.
    FrameDrawings& next();
    // The parts of the frame to paint again, from black: every pixel where the
    // next frame may differ from the last one drawn. None when nothing
    // changed; the whole frame when nothing is known of the frame before, or
    // when most of it changed.
    const std::vector<PixelRect>& changed();
    // The next frame has been drawn: it is the frame before from now on.
    void drawn();
    // What the pixels show is not known (drawing failed): paint the next frame whole.
    void forget() { haveLast_ = false; }

private:
    bool same(const Drawing& a, const Drawing& b) const;
    void mark(const PixelRect& r);

    int width_, height_, cellsWide_, cellsHigh_;
    FrameDrawings last_, next_;
    bool haveLast_ = false;
    std::vector<uint8_t> cells_;  // rows from the top
    std::vector<PixelRect> changed_, open_, row_;
};

}  // namespace engine
