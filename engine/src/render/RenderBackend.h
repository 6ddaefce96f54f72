#pragma once
// What a Renderer draws with. The Renderer works out where each command
// lands in pixels, keeps the clip stack and skips what cannot show; a backend
// puts the pixels there and counts what it did in the frame's RenderStats.

#include <memory>
#include <span>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

struct SDL_Renderer;

namespace engine {
class ScaledCopies;
}

namespace engine {

// A quad in pixels (y down): its top-left corner, the way along its rows and
// the way down its columns.
struct PixelQuad {
    Vec2 origin, across, down;
    bool operator==(const PixelQuad&) const = default;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;

    virtual int pixelsWide() const = 0;
    virtual int pixelsHigh() const = 0;
    // Whether the pixels of one frame are still there when the next begins:
    // then the Renderer paints again only the parts of a frame that changed.
    virtual bool keepsPixels() const { return false; }
    // Clears to black; the frame's counts go to `stats`.
    virtual void beginFrame(RenderStats& stats) = 0;
    // What is drawn from here to the next call paints `area` again from
    // black, and nothing outside it. Only a backend that keeps its pixels is
    // given less than the whole frame.
    virtual void beginArea(const PixelRect& area) { (void)area; }
    virtual void endFrame() = 0;
    // Null: no clip but the area. Inside the area, and never an empty
    // rectangle: the Renderer skips drawing then.
    virtual void setClip(const PixelRect* clip) = 0;
    virtual void drawPicture(const DrawCommand& cmd, const PixelQuad& quad) = 0;
    virtual void fillQuad(const DrawCommand& cmd, const PixelQuad& quad) = 0;
    // Vertices already in pixels; at least one whole triangle.
    virtual void drawTriangles(const DrawCommand& cmd, std::span<const Vertex> pixelVertices) = 0;

    virtual Pixels readPixels() const = 0;
    virtual void prepare(Texture2D& texture) = 0;
    virtual SDL_Renderer* sdlRenderer() const { return nullptr; }
    virtual const ScaledCopies* scaledCopies() const { return nullptr; }
    virtual bool hasWindow() const { return false; }
    // A window's part where the frame is shown (Renderer::showIn).
    virtual void showIn(const PixelRect& area) { (void)area; }
};

// SDL's renderer into a window (accelerated where available) or a software surface.
std::unique_ptr<RenderBackend> makeSdlWindowBackend(const std::string& title, int widthPx, int heightPx,
                                                    int windowWidth, int windowHeight);
std::unique_ptr<RenderBackend> makeSdlSoftwareBackend(int widthPx, int heightPx);
// pixman compositing into premultiplied pixels in memory.
std::unique_ptr<RenderBackend> makePixmanBackend(int widthPx, int heightPx);

}  // namespace engine
