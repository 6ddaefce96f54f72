/*
 * Turns a frame's DrawList, in world units with y up, into drawings in pixels and has a backend
 * paint them. drawFrame walks the list once, and placeQuad and placeTriangles record what can show
 * under the clip on top of the stack. paint then sends those records to the backend, over the
 * whole frame or once for each changed area. Recording ends before painting begins, since the
 * changed areas depend on the complete frame. The transform, clip stack and counts that these
 * steps share are set afresh for every frame.
 */
#include "engine/render/Renderer.h"

#include <cassert>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "render/FrameDamage.h"
#include "render/RenderBackend.h"

namespace engine {

std::unique_ptr<Renderer> Renderer::createHeadless(int widthPx, int heightPx, Software software) {
    auto backend =
        software == Software::Pixman ? makePixmanBackend(widthPx, heightPx) : makeSdlSoftwareBackend(widthPx, heightPx);
    // Checked here because the constructor asks the backend for its size at once.
    if (!backend) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int widthPx, int heightPx, int windowWidth,
                                                 int windowHeight) {
    auto backend = makeSdlWindowBackend(title, widthPx, heightPx, windowWidth > 0 ? windowWidth : widthPx,
                                        windowHeight > 0 ? windowHeight : heightPx);
    if (!backend) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

// The damage tracker takes its size through backend_, so backend_ has to stay declared before
// damage_ in the class.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : backend_(std::move(backend)),
      damage_(std::make_unique<FrameDamage>(backend_->pixelsWide(), backend_->pixelsHigh())) {}

// The Director's sink holds a bare this, so it must be gone before the renderer is.
Renderer::~Renderer() { detachFromDirector(); }

int Renderer::getPixelsWide() const { return backend_->pixelsWide(); }
int Renderer::getPixelsHigh() const { return backend_->pixelsHigh(); }
bool Renderer::isHeadless() const { return !backend_->hasWindow(); }
void Renderer::prepare(Texture2D& texture) { backend_->prepare(texture); }
void Renderer::showIn(const PixelRect& area) { backend_->showIn(area); }

void Renderer::attachToDirector() {
    Director::getInstance()->setFrameSink([this](const DrawList& list) { drawFrame(list); });
    attached_ = true;
}

void Renderer::detachFromDirector() {
    // A renderer that never attached leaves the sink alone, as it may belong to another one.
    if (attached_) Director::getInstance()->setFrameSink(nullptr);
    attached_ = false;
}

void Renderer::drawFrame(const DrawList& list) {
    stats_ = {};
    Size win = Director::getInstance()->getWinSize();
    int width = getPixelsWide(), height = getPixelsHigh();
    float sx = win.width > 0 ? width / win.width : 1.f;
    float sy = win.height > 0 ? height / win.height : 1.f;
    // Scales and flips y: for a 960x640 world on 480x320 pixels, world (0, 640) lands on pixel (0,
    // 0) and world (0, 0) on (0, 320).
    toPixels_ = {sx, 0, 0, -sy, 0, float(height)};

    FrameDrawings& frame = damage_->next();
    frame.toPixels = toPixels_;
    clips_.clear();
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Quad:
                placeQuad(cmd, frame);
                break;
            case DrawCommand::Kind::Triangles:
                placeTriangles(cmd, frame);
                break;
            case DrawCommand::Kind::PushClip:
                pushClip(cmd.clip);
                break;
            case DrawCommand::Kind::PopClip:
                popClip();
                break;
        }
    }

    assert(clips_.empty() && "drawFrame: a PushClip with no PopClip after it in the list");
    backend_->beginFrame(stats_);
    if (backend_->keepsPixels()) {
        for (const PixelRect& area : damage_->changed()) paint(frame, area);
    } else {
        paint(frame, {0, 0, width, height});
    }
    backend_->endFrame();
    stats_.drawings = int(frame.drawings.size());
    // A drawing that spans two changed areas is painted twice but flagged once, so kept counts the
    // drawings that no area needed.
    for (const Drawing& d : frame.drawings) stats_.kept += d.painted ? 0 : 1;
    // After a failed call the pixels are not what the list says.
    if (stats_.failures)
        damage_->forget();
    else
        damage_->drawn();
}

void Renderer::paint(FrameDrawings& frame, const PixelRect& area) {
    backend_->beginArea(area);
    PixelRect clip;
    bool clipSet = false;
    // List order is kept within each area, so overlapping drawings blend there as they would in a
    // full repaint.
    for (Drawing& d : frame.drawings) {
        PixelRect inside = d.clip.intersection(area);
        if (inside.empty() || d.bounds.intersection(area).empty()) continue;
        // The clip goes to the backend only when it differs from the last one; clipSet forces the
        // first drawing of each area to send its own.
        if (!clipSet || !(inside == clip)) {
            clip = inside;
            clipSet = true;
            backend_->setClip(inside == area ? nullptr : &inside);
        }
        d.painted = true;
        if (d.kind == DrawCommand::Kind::Triangles)
            backend_->drawTriangles(*d.command, {frame.vertices.data() + d.firstVertex, d.vertexCount});
        else if (d.command->texture)
            backend_->drawPicture(*d.command, d.quad);
        else
            backend_->fillQuad(*d.command, d.quad);
    }
}

bool Renderer::clippedAway() const { return !clips_.empty() && clips_.back().empty(); }

// Each pushed clip is already cut by the one below it, so the top alone gives the area left to
// draw in.
PixelRect Renderer::clipArea() const {
    return clips_.empty() ? PixelRect{0, 0, getPixelsWide(), getPixelsHigh()} : clips_.back();
}

namespace {

// The whole pixels that a shape from (x0, y0) to (x1, y1) can touch, with one
// to spare on each side for rounding at its edges.
PixelRect reach(float x0, float y0, float x1, float y1) {
    // Edges 10.2 and 20.5 give 9 to 22: floor 10 less one, ceiling 21 plus one. Too small a result
    // would leave stale pixels at a drawing's rim.
    int l = int(std::floor(x0)) - 1, t = int(std::floor(y0)) - 1;
    return {l, t, int(std::ceil(x1)) + 1 - l, int(std::ceil(y1)) + 1 - t};
}

// What a command's drawing shares with every other kind: all but where it lands.
Drawing& addDrawing(FrameDrawings& frame, const DrawCommand& cmd, const PixelRect& clip) {
    Drawing& d = frame.drawings.emplace_back();
    d.kind = cmd.kind;
    // Points into the caller's list, which must outlive the painting; paint follows it later in
    // the same drawFrame.
    d.command = &cmd;
    d.pixelsId = cmd.texture ? cmd.texture->getPixelsId() : 0;
    d.source = cmd.source;
    d.color = cmd.color;
    d.blend = cmd.blend;
    d.clip = clip;
    return d;
}

}  // namespace

void Renderer::placeQuad(const DrawCommand& cmd, FrameDrawings& frame) {
    float w = cmd.size.width, h = cmd.size.height;
    if (cmd.color.a == 0 || w <= 0 || h <= 0 || clippedAway()) {
        ++stats_.skipped;
        return;
    }
    AffineTransform m = toPixels_.concat(cmd.transform);
    // The picture's top-left is local (0, h), as local y runs up, and its columns run towards y =
    // 0. At scale 1 on 100 pixels, a quad 20 high placed at y = 30 starts at row 50 and reaches
    // down to 70.
    PixelQuad quad{m.apply({0, h}), {m.a * w, m.b * w}, {-m.c * h, -m.d * h}};

    Vec2 corners[3] = {quad.origin + quad.across, quad.origin + quad.down, quad.origin + quad.across + quad.down};
    float x0 = quad.origin.x, x1 = quad.origin.x, y0 = quad.origin.y, y1 = quad.origin.y;
    for (Vec2 p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    PixelRect area = clipArea();
    // Written as a negation so that a NaN edge counts as a miss too. A quad that only touches the
    // area's edge is skipped.
    if (!(x0 < area.x + area.w && x1 > area.x && y0 < area.y + area.h && y1 > area.y)) {
        ++stats_.skipped;
        return;
    }
    Drawing& d = addDrawing(frame, cmd, area);
    d.quad = quad;
    d.bounds = reach(x0, y0, x1, y1).intersection(area);
}

void Renderer::placeTriangles(const DrawCommand& cmd, FrameDrawings& frame) {
    // Leftover vertices that make no whole triangle are dropped: 7 become 6.
    size_t count = cmd.vertices.size() - cmd.vertices.size() % 3;
    if (count == 0 || clippedAway()) {
        ++stats_.skipped;
        return;
    }
    // Kept as an index, not a pointer, because the shared vertex array may move as later commands
    // add to it.
    size_t first = frame.vertices.size();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (size_t i = 0; i < count; ++i) {
        Vertex& v = frame.vertices.emplace_back(cmd.vertices[i]);
        v.position = toPixels_.apply(cmd.vertices[i].position);
        x0 = i ? std::min(x0, v.position.x) : v.position.x;
        x1 = i ? std::max(x1, v.position.x) : v.position.x;
        y0 = i ? std::min(y0, v.position.y) : v.position.y;
        y1 = i ? std::max(y1, v.position.y) : v.position.y;
    }
    PixelRect bounds = reach(x0, y0, x1, y1).intersection(clipArea());
    if (bounds.empty()) {
        // Takes back the vertices just added, so that a skipped command leaves nothing in the
        // frame.
        frame.vertices.resize(first);
        ++stats_.skipped;
        return;
    }
    Drawing& d = addDrawing(frame, cmd, clipArea());
    d.firstVertex = uint32_t(first);
    d.vertexCount = uint32_t(count);
    d.bounds = bounds;
}

void Renderer::pushClip(const Rect& world) {
    Vec2 a = toPixels_.apply({world.minX(), world.maxY()});
    Vec2 b = toPixels_.apply({world.maxX(), world.minY()});
    // Edges are rounded, not the width, so clips that meet at 10.5 both round to 11 and leave no
    // gap or overlap.
    int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
    PixelRect wanted{x0, y0, x1 - x0, y1 - y0};
    // Nested clips intersect; an empty result draws nothing until popped.
    clips_.push_back(wanted.intersection(clipArea()));
}

void Renderer::popClip() {
    assert(!clips_.empty() && "drawFrame: a PopClip with no PushClip before it in the list");
    // Without asserts, a PopClip too many is ignored.
    if (!clips_.empty()) clips_.pop_back();
}

Pixels Renderer::readPixels() const { return backend_->readPixels(); }

bool Renderer::saveScreenshot(const std::string& path) const {
    Pixels pixels = readPixels();
    return !pixels.empty() && Image::savePng(pixels, path, false);
}

}  // namespace engine
