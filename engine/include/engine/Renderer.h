#pragma once
// Draws a frame's DrawList with SDL, into a window or headless into a
// software surface that needs no display.
//
// World points map to pixels with y flipped and scaled by the output's pixel
// size ÷ the window size in points. Each quad takes the cheapest exact SDL
// call: a plain or rotated copy while its transform has no skew, triangles
// otherwise; solid quads fill a rectangle while they stay upright.

#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/DrawList.h"

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// What the last frame asked of SDL.
struct RenderStats {
    int copies = 0;    // pictures drawn by SDL_RenderCopyF / SDL_RenderCopyExF
    int geometry = 0;  // SDL_RenderGeometry calls: skewed quads, triangle lists
    int fills = 0;     // upright solid rectangles
    int skipped = 0;   // fully transparent, empty, or outside the clip
    int failures = 0;  // SDL calls that returned an error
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
    SDL_Surface* surface_ = nullptr;   // headless output
    SDL_Texture* frame_ = nullptr;     // window output: drawn here, then shown
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    bool attached_ = false;
    bool loggedFailure_ = false;

    AffineTransform toPixels_;
    SDL_Rect target_{};               // the whole output
    std::vector<SDL_Rect> clips_;     // intersected, innermost last
    std::vector<SDL_Vertex> vertices_;
    RenderStats stats_;
};

}  // namespace engine
