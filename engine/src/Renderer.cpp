/*
 * Turns a frame's draw commands into calls on a render backend. While attached, the renderer is
 * the director's frame sink and drawFrame() receives each list. It first sets the mapping from
 * world units, y up, to pixels, y down, then handles the commands in order. clips_ is a stack of
 * pixel rectangles, each already cut to the one below, so the top one alone decides what can be
 * seen.
 */
#include "engine/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "RenderBackend.h"
#include "engine/Director.h"
#include "engine/Image.h"
#include "engine/Log.h"

namespace engine {

void SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

std::unique_ptr<Renderer> Renderer::createHeadless(int widthPx, int heightPx, Software software) {
    auto backend =
        software == Software::Pixman ? makePixmanBackend(widthPx, heightPx) : makeSdlSoftwareBackend(widthPx, heightPx);
    if (!backend) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

std::unique_ptr<Renderer> Renderer::createWindow(const std::string& title, int widthPx, int heightPx) {
    auto backend = makeSdlWindowBackend(title, widthPx, heightPx);
    if (!backend) return nullptr;
    return std::unique_ptr<Renderer>(new Renderer(std::move(backend)));
}

Renderer::Renderer(std::unique_ptr<RenderBackend> backend) : backend_(std::move(backend)) {}

// The director's sink captures this, so it must be gone before the renderer is.
Renderer::~Renderer() { detachFromDirector(); }

int Renderer::getPixelsWide() const { return backend_->pixelsWide(); }
int Renderer::getPixelsHigh() const { return backend_->pixelsHigh(); }
bool Renderer::isHeadless() const { return !backend_->hasWindow(); }
SDL_Renderer* Renderer::getSDLRenderer() const { return backend_->sdlRenderer(); }
const ScaledCopies* Renderer::getScaledCopies() const { return backend_->scaledCopies(); }
void Renderer::prepare(Texture2D& texture) { backend_->prepare(texture); }

void Renderer::attachToDirector() {
    Director::getInstance()->setFrameSink([this](const DrawList& list) { drawFrame(list); });
    attached_ = true;
}

void Renderer::detachFromDirector() {
    // Only a renderer that attached itself clears the sink, so destroying another one does not
    // stop the drawing.
    if (attached_) Director::getInstance()->setFrameSink(nullptr);
    attached_ = false;
}

void Renderer::drawFrame(const DrawList& list) {
    stats_ = {};
    Size win = Director::getInstance()->getWinSize();
    int width = getPixelsWide(), height = getPixelsHigh();
    float sx = win.width > 0 ? width / win.width : 1.f;
    float sy = win.height > 0 ? height / win.height : 1.f;
    // Scales and flips y. For a 480x320 window on 960x640 pixels both scales are 2, so world (0,
    // 0) lands on pixel (0, 640) and (0, 320) on (0, 0).
    toPixels_ = {sx, 0, 0, -sy, 0, float(height)};

    backend_->beginFrame(stats_);
    clips_.clear();
    for (const DrawCommand& cmd : list.commands()) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Quad:
                drawQuad(cmd);
                break;
            case DrawCommand::Kind::Triangles:
                drawTriangles(cmd);
                break;
            case DrawCommand::Kind::PushClip:
                pushClip(cmd.clip);
                break;
            case DrawCommand::Kind::PopClip:
                popClip();
                break;
        }
    }
    // A list may end with clips still pushed; they must not limit the next frame.
    if (!clips_.empty()) {
        clips_.clear();
        applyClip();
    }
    backend_->endFrame();
}

bool Renderer::clippedAway() const { return !clips_.empty() && clips_.back().empty(); }

void Renderer::drawQuad(const DrawCommand& cmd) {
    float w = cmd.size.width, h = cmd.size.height;
    if (cmd.color.a == 0 || w <= 0 || h <= 0 || clippedAway()) {
        ++stats_.skipped;
        return;
    }
    AffineTransform m = toPixels_.concat(cmd.transform);
    // The origin is the picture's top left corner, with edge vectors running across and down from
    // it. An untransformed 10x20 quad at scale 1 on a 100 pixel high target gives origin (0, 80),
    // across (10, 0) and down (0, 20).
    PixelQuad quad{m.apply({0, h}), {m.a * w, m.b * w}, {-m.c * h, -m.d * h}};

    Vec2 corners[3] = {quad.origin + quad.across, quad.origin + quad.down, quad.origin + quad.across + quad.down};
    float x0 = quad.origin.x, x1 = quad.origin.x, y0 = quad.origin.y, y1 = quad.origin.y;
    for (Vec2 p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    PixelRect area = clips_.empty() ? PixelRect{0, 0, getPixelsWide(), getPixelsHigh()} : clips_.back();
    // Compares the quad's bounding box with the visible area. A box that only touches the edge is
    // skipped, and since the test is negated, so is one with NaN edges. A rotated quad may pass
    // although only its box overlaps.
    if (!(x0 < area.x + area.w && x1 > area.x && y0 < area.y + area.h && y1 > area.y)) {
        ++stats_.skipped;
        return;
    }
    if (cmd.texture)
        backend_->drawPicture(cmd, quad);
    else
        backend_->fillQuad(cmd, quad);
}

void Renderer::drawTriangles(const DrawCommand& cmd) {
    // Vertices that do not complete a triangle are dropped: 8 become 6.
    size_t count = cmd.vertices.size() - cmd.vertices.size() % 3;
    if (count == 0 || clippedAway()) {
        ++stats_.skipped;
        return;
    }
    // The buffer is kept between calls to save allocations, and the command's own vertices stay in
    // world units.
    pixelVertices_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        pixelVertices_[i] = cmd.vertices[i];
        pixelVertices_[i].position = toPixels_.apply(cmd.vertices[i].position);
    }
    backend_->drawTriangles(cmd, pixelVertices_);
}

void Renderer::pushClip(const Rect& world) {
    Vec2 a = toPixels_.apply({world.minX(), world.maxY()});
    Vec2 b = toPixels_.apply({world.maxX(), world.minY()});
    // The edges are rounded rather than the size, so neighbouring clips meet without a gap: 10.4
    // to 20.6 becomes 10 to 21, width 11. Sorting with min and max keeps the size from going
    // negative.
    int x0 = int(std::lround(std::min(a.x, b.x))), x1 = int(std::lround(std::max(a.x, b.x)));
    int y0 = int(std::lround(std::min(a.y, b.y))), y1 = int(std::lround(std::max(a.y, b.y)));
    PixelRect wanted{x0, y0, x1 - x0, y1 - y0};
    // Nested clips intersect; an empty result draws nothing until popped.
    clips_.push_back(
        wanted.intersection(clips_.empty() ? PixelRect{0, 0, getPixelsWide(), getPixelsHigh()} : clips_.back()));
    applyClip();
}

void Renderer::popClip() {
    // A pop without a push is ignored.
    if (clips_.empty()) return;
    clips_.pop_back();
    applyClip();
}

void Renderer::applyClip() {
    // An empty clip is handled by skipping the drawing.
    backend_->setClip(clips_.empty() || clips_.back().empty() ? nullptr : &clips_.back());
}

SurfacePtr Renderer::readPixels() const { return backend_->readPixels(); }

// False when no pixels could be read or the PNG could not be saved.
bool Renderer::saveScreenshot(const std::string& path) const {
    SurfacePtr pixels = readPixels();
    return pixels && Image::savePng(pixels.get(), path, false);
}

}  // namespace engine
