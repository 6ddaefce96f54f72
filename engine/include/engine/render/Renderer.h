#pragma once
// Draws a frame's DrawList into a window or, headless, into memory that needs
// no display.
//
// World points map to pixels with y flipped and scaled by the output's pixel
// size ÷ the window size in points. Two ways of drawing stand behind the same
// list:
// - pixman (the headless default): textures kept premultiplied, each quad one
//   composite with its transform, tint and opacity as a mask, nearest-pixel
//   sampling at pixel centres; a particle's two triangles are drawn as the
//   quad they make. The pixels stay from frame to frame: only the parts
//   where the list differs from the one before are painted again.
// - SDL: each quad takes the cheapest exact SDL call (a plain or rotated copy
//   while its transform has no skew, triangles otherwise; upright solid quads
//   fill a rectangle). A window always draws this way, on SDL's accelerated
//   renderer where there is one; headless, SDL's software renderer can be
//   asked for. There, a picture drawn upright at one size other than its own,
//   frame after frame, is scaled once and then copied at its own size
//   (render/ScaledCopies.h).
// Both put the same pixels within 2 levels of each channel, but for pixels on
// a quad's edge and where nearest-pixel sampling of a turned picture picks a
// neighbouring texel.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Pixels.h"

namespace engine {

class Texture2D;
class RenderBackend;
class FrameDamage;
struct FrameDrawings;

// Whole pixels, y down.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    PixelRect intersection(const PixelRect& o) const {
        int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    bool operator==(const PixelRect&) const = default;
};

// What the last frame did. Where only parts of it were painted again, the
// calls are counted in each part they were made for.
struct RenderStats {
    int drawings = 0;  // quads and triangle lists that show in the frame, painted again or not
    int kept = 0;      // of those, drawn just as in the frame before and not painted again
    int copies = 0;    // pictures drawn as one copy or composite
    int scaled = 0;    // of those, drawn from a pre-scaled copy (SDL software)
    int geometry = 0;  // triangle lists, and skewed quads on SDL
    int fills = 0;     // upright solid rectangles
    int skipped = 0;   // fully transparent, empty, or outside the clip
    int failures = 0;  // calls that returned an error
};

class Renderer {
public:
    enum class Software { Pixman, Sdl };
    // Pixels in memory of the given size; no display needed.
    static std::unique_ptr<Renderer> createHeadless(int widthPx, int heightPx, Software software = Software::Pixman);
    // A resizable window (accelerated where available, software otherwise)
    // showing frames of widthPx by heightPx pixels; it opens at windowWidth by
    // windowHeight of the window system's units (the frame's size when 0).
    // Null with a log line when no window can be opened.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int widthPx, int heightPx,
                                                  int windowWidth = 0, int windowHeight = 0);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to black, draws the list and shows the result (with pixman, by
    // painting again only what differs from the list before).
    void drawFrame(const DrawList& list);
    // Every director frame's list is drawn and presented by this renderer.
    void attachToDirector();
    void detachFromDirector();
    // Makes this renderer's copy of a picture now rather than at its first draw.
    void prepare(Texture2D& texture);

    // A window shows each frame scaled into this part of its output (its
    // pixels, y down) and black around it; the whole output until set.
    // Headless, nothing changes.
    void showIn(const PixelRect& area);

    // The last frame's pixels, colour not premultiplied; empty (with a log
    // line) when they cannot be read.
    [[nodiscard]] Pixels readPixels() const;
    // The last frame as a PNG (three channels).
    [[nodiscard]] bool saveScreenshot(const std::string& path) const;

    int getPixelsWide() const;
    int getPixelsHigh() const;
    bool isHeadless() const;
    const RenderStats& getLastFrameStats() const { return stats_; }

private:
    friend class SdlAccess;  // the SDL renderer behind, for raw SDL beside the engine
    explicit Renderer(std::unique_ptr<RenderBackend> backend);

    void placeQuad(const DrawCommand& cmd, FrameDrawings& frame);
    void placeTriangles(const DrawCommand& cmd, FrameDrawings& frame);
    void pushClip(const Rect& world);
    void popClip();
    bool clippedAway() const;
    PixelRect clipArea() const;
    void paint(FrameDrawings& frame, const PixelRect& area);

    std::unique_ptr<RenderBackend> backend_;
    std::unique_ptr<FrameDamage> damage_;
    bool attached_ = false;
    AffineTransform toPixels_;
    std::vector<PixelRect> clips_;  // intersected, innermost last
    RenderStats stats_;
};

}  // namespace engine
