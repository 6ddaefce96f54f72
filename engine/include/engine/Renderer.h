#pragma once
// Draws a frame's DrawList with SDL, into a window or headless into a
// software surface that needs no display.
//
// World points map to pixels with y flipped and scaled by the output's pixel
// size ÷ the window size in points. Each quad takes the cheapest exact SDL
// call: a plain or rotated copy while its transform has no skew, triangles
// otherwise; solid quads fill a rectangle while they stay upright. On a
// software renderer a picture drawn upright at one size other than its own,
// frame after frame, is scaled once and then copied at its own size.

#include <SDL.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/DrawList.h"

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

class Texture2D;

// What the last frame asked of SDL.
struct RenderStats {
    int copies = 0;    // pictures drawn by SDL_RenderCopyF / SDL_RenderCopyExF
    int scaled = 0;    // of those, drawn from a pre-scaled copy
    int geometry = 0;  // SDL_RenderGeometry calls: skewed quads, triangle lists
    int fills = 0;     // upright solid rectangles
    int skipped = 0;   // fully transparent, empty, or outside the clip
    int failures = 0;  // SDL calls that returned an error
};

// Pre-scaled copies of pictures, for a software renderer. SDL blends a
// picture drawn at a size other than its own in a per-pixel loop that scales
// and blends at once, at about twice the cost of its blend at the picture's
// own size. A copy scaled once with SDL's nearest-pixel stretch, the one its
// scaled drawing samples with, then drawn at its own size puts the same source
// pixel on each output pixel, and SDL draws it just as it draws a scaled
// picture that crosses the output's edge (scaled apart, then blended). Tinted,
// faded, opaque and additive pictures come out identical to a direct scaled
// draw. An untinted, partly transparent pixel may be up to 2 levels apart:
// SDL's blend at the picture's own size rounds by a shift of 8 where its
// scaled blend divides by 255.
//
// A picture gets its copy once it has been asked for at one size in
// kSettleFrames frames in a row, so a growing or shrinking one keeps being
// drawn directly; a copy not asked for in a frame is dropped when that frame
// ends. Copies are keyed by the picture's SDL texture under a serial number
// kept in the texture's user data, so the texture of a picture that died, or
// whose pixels were replaced, is never taken for a later one made at the same
// address.
class ScaledCopies {
public:
    static constexpr int kSettleFrames = 8;
    // Pixel bytes all copies may hold together; past it, pictures are drawn directly.
    static constexpr size_t kBudgetBytes = size_t{32} << 20;

    explicit ScaledCopies(SDL_Renderer* renderer, size_t budgetBytes = kBudgetBytes);
    ~ScaledCopies();
    ScaledCopies(const ScaledCopies&) = delete;
    ScaledCopies& operator=(const ScaledCopies&) = delete;

    // The copy to draw at `target` (whole pixels) in place of `source` of the
    // picture's SDL texture, under `clip` (null: none). Null when the picture
    // is to be drawn directly: at its own size, cut by the clip inside the
    // output (SDL then samples the cut picture afresh), scaled other than by
    // nearest pixel, not yet settled at this size, or past the budget.
    SDL_Texture* copyFor(const Texture2D& picture, SDL_Texture* texture, const SDL_Rect& source,
                         const SDL_FRect& target, const SDL_Rect* clip);
    // Ends a frame: drops the copies it did not ask for.
    void endFrame();

    size_t count() const { return count_; }
    size_t bytes() const { return bytes_; }

private:
    struct Key {
        uint64_t texture;  // the serial of the picture's SDL texture
        int x, y, w, h;    // the source rectangle
        int width, height;
        auto operator<=>(const Key&) const = default;
    };
    struct Entry {
        SDL_Texture* copy = nullptr;
        int frames = 0;  // consecutive frames asked for
        uint64_t lastFrame = 0;
        bool failed = false;
    };
    void make(Entry& entry, SDL_Surface* pixels, const SDL_Rect& source, int width, int height);
    static uint64_t serialOf(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    size_t budget_;
    int outputWidth_ = 0, outputHeight_ = 0;
    uint64_t frame_ = 1;
    std::map<Key, Entry> entries_;
    size_t count_ = 0, bytes_ = 0;
};

class Renderer {
public:
    // A software surface of the given pixel size; no display needed.
    static std::unique_ptr<Renderer> createHeadless(int widthPx, int heightPx);
    // A window (accelerated where available, software otherwise); null with a
    // log line when no window can be opened.
    static std::unique_ptr<Renderer> createWindow(const std::string& title, int widthPx, int heightPx);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears to black, draws the list and shows the result.
    void drawFrame(const DrawList& list);
    // Every director frame's list is drawn and presented by this renderer.
    void attachToDirector();
    void detachFromDirector();

    // The last frame as ARGB8888 pixels.
    SurfacePtr readPixels() const;
    // The last frame as a PNG (three channels).
    bool saveScreenshot(const std::string& path) const;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    bool isHeadless() const { return window_ == nullptr; }
    SDL_Window* getWindow() const { return window_; }
    SDL_Renderer* getSDLRenderer() const { return renderer_; }
    const RenderStats& getLastFrameStats() const { return stats_; }
    // The pre-scaled copies; null on an accelerated renderer, which scales itself.
    const ScaledCopies* getScaledCopies() const { return scaledCopies_.get(); }

private:
    Renderer() = default;
    bool setUp(SDL_Renderer* renderer);

    void drawQuad(const DrawCommand& cmd);
    void drawTriangles(const DrawCommand& cmd);
    void pushClip(const Rect& world);
    void popClip();
    void applyClip();

    void copyPicture(const DrawCommand& cmd, SDL_Texture* texture, Vec2 origin, Vec2 across, Vec2 down);
    void drawQuadGeometry(const DrawCommand& cmd, SDL_Texture* texture, Vec2 origin, Vec2 across, Vec2 down);
    void fillQuad(const DrawCommand& cmd, Vec2 origin, Vec2 across, Vec2 down);
    void check(int result, const char* call);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless output
    SDL_Texture* frame_ = nullptr;    // window output: drawn here, then shown
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    bool attached_ = false;
    bool loggedFailure_ = false;

    AffineTransform toPixels_;
    SDL_Rect target_{};            // the whole output
    std::vector<SDL_Rect> clips_;  // intersected, innermost last
    std::vector<SDL_Vertex> vertices_;
    std::unique_ptr<ScaledCopies> scaledCopies_;
    RenderStats stats_;
};

}  // namespace engine
