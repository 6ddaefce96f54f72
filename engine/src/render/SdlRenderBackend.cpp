// Drawing through SDL's renderer: a window's, or the software one headless.

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "render/RenderBackend.h"
#include "render/ScaledCopies.h"
#include "render/SdlAccess.h"

namespace engine {
namespace {

SDL_Color sdlColor(Color4B c) { return {c.r, c.g, c.b, c.a}; }

// Draws through one SDL_Renderer in one of two set-ups. Headless, the renderer writes straight
// into surface_; with a window, a frame draws into frame_ and endFrame copies that to the window.
// One of the open functions must succeed before drawing, and drawing calls belong between
// beginFrame and endFrame. SDL results mostly go through check, which counts failures and carries
// on, so a failing call costs a picture, not the frame.
class SdlRenderBackend : public RenderBackend {
public:
    // The renderer goes before the surface or window it draws into. If setUp failed, it has
    // already destroyed its renderer and frame and left renderer_ null, so that block is skipped.
    ~SdlRenderBackend() override {
        if (renderer_) {
            // Textures hold copies made for this renderer: they go first.
            scaledCopies_.reset();
            // Pictures can outlive this backend, and destroying an SDL renderer frees its textures
            // too. Taking the copies back first leaves no picture with a dangling SDL_Texture.
            SdlAccess::releaseTextures(renderer_);
            if (frame_) SDL_DestroyTexture(frame_);
            SDL_DestroyRenderer(renderer_);
        }
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // Leaves window_ and frame_ null, which is how the other methods know they are headless. The
    // renderer does not own the surface, so the destructor frees it separately.
    bool openSoftware(int widthPx, int heightPx) {
        // The software renderer needs no video subsystem; keep any later SDL
        // video use away from a real display too.
        if (!SDL_WasInit(SDL_INIT_VIDEO)) setenv("SDL_VIDEODRIVER", "dummy", 1);
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, widthPx, heightPx, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!surface_) {
            log("Renderer: cannot create a %dx%d surface: %s", widthPx, heightPx, SDL_GetError());
            return false;
        }
        return setUp(SDL_CreateSoftwareRenderer(surface_));
    }

    // The frame size and the window size are independent: a 1280x720 frame in a 640x360 window is
    // drawn at full size and scaled down when endFrame copies it.
    bool openWindow(const std::string& title, int widthPx, int heightPx, int windowWidth, int windowHeight) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            log("Renderer: no video: %s", SDL_GetError());
            return false;
        }
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                   windowHeight, SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE);
        if (!window_) {
            log("Renderer: cannot open a %dx%d window: %s", windowWidth, windowHeight, SDL_GetError());
            return false;
        }
        // The frame keeps its own pixels whatever size the window takes.
        width_ = widthPx;
        // Both sizes must be set before setUp, which creates the frame texture from them.
        height_ = heightPx;
        // Accelerated first, software as the fallback. Both ask for render targets because the
        // frame is a target texture. A failed setUp cleans up after itself, so the second try
        // starts afresh on the same window.
        for (Uint32 flags : {Uint32{SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE},
                             Uint32{SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE}}) {
            if (setUp(SDL_CreateRenderer(window_, -1, flags))) return true;
        }
        log("Renderer: no renderer for the window");
        return false;
    }

    // Takes effect at the next endFrame and stays until another area replaces it. Headless there
    // is nothing to place, so the call does nothing.
    void showIn(const PixelRect& area) override {
        if (window_) shownIn_ = SDL_Rect{area.x, area.y, area.w, area.h};
    }

    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }
    SDL_Renderer* sdlRenderer() const override { return renderer_; }
    const ScaledCopies* scaledCopies() const override { return scaledCopies_.get(); }
    bool hasWindow() const override { return window_ != nullptr; }
    // Uploads the picture ahead of its first draw. The result can be ignored: textureFor remembers
    // no failure, so the draw itself tries again and reports it.
    void prepare(Texture2D& texture) override { SdlAccess::textureFor(texture, renderer_); }

    // Keeps the address of stats, and endFrame does not let go of it, so the object must stay
    // alive until the next beginFrame or the last call that counts.
    void beginFrame(RenderStats& stats) override {
        stats_ = &stats;
        // The target comes first: the clip and the clear below act on whatever target is current,
        // and after the last endFrame that is the window.
        if (frame_) check(SDL_SetRenderTarget(renderer_, frame_), "SDL_SetRenderTarget");
        clip_.reset();
        check(SDL_RenderSetClipRect(renderer_, nullptr), "SDL_RenderSetClipRect");
        check(SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE), "SDL_SetRenderDrawBlendMode");
        check(SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255), "SDL_SetRenderDrawColor");
        check(SDL_RenderClear(renderer_), "SDL_RenderClear");
    }

    // Headless, this has only to present. With a window, the target goes back to the window and
    // the finished frame is copied there; frame_ keeps its pixels for readPixels.
    void endFrame() override {
        if (scaledCopies_) scaledCopies_->endFrame();
        if (frame_) {
            check(SDL_SetRenderTarget(renderer_, nullptr), "SDL_SetRenderTarget");
            if (shownIn_) {
                // The bars around the frame.
                check(SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255), "SDL_SetRenderDrawColor");
                check(SDL_RenderClear(renderer_), "SDL_RenderClear");
            }
            // A null destination stretches the frame over the whole window, which is why bars are
            // cleared only when an area was given.
            check(SDL_RenderCopy(renderer_, frame_, nullptr, shownIn_ ? &*shownIn_ : nullptr), "SDL_RenderCopy");
        }
        SDL_RenderPresent(renderer_);
    }

    // The clip is kept in clip_ as well as given to SDL, because copyPicture passes it on to
    // scaledCopies_. It lasts until the next setClip or beginFrame.
    void setClip(const PixelRect* clip) override {
        if (!clip) {
            clip_.reset();
            check(SDL_RenderSetClipRect(renderer_, nullptr), "SDL_RenderSetClipRect");
            return;
        }
        clip_ = SDL_Rect{clip->x, clip->y, clip->w, clip->h};
        check(SDL_RenderSetClipRect(renderer_, &*clip_), "SDL_RenderSetClipRect");
    }

    void drawPicture(const DrawCommand& cmd, const PixelQuad& quad) override {
        SDL_Texture* texture = SdlAccess::textureFor(*cmd.texture, renderer_);
        if (!texture) {
            // textureFor reports failure as null, not as an SDL result, so -1 stands in to have it
            // counted and logged like the others.
            check(-1, "SDL_CreateTextureFromSurface");
            return;
        }
        // The dot product grows with the edges, so it is judged against the product of their
        // lengths. Edges (3,4) and (-4,3) give 0 against 25: a right angle, which a turned copy
        // can draw. Edges (10,0) and (5,10) give 50 against about 112: sheared, so it needs
        // triangles.
        float lengths = std::sqrt(dot(quad.across, quad.across) * dot(quad.down, quad.down));
        if (nearZero(dot(quad.across, quad.down), lengths))
            copyPicture(cmd, texture, quad);
        else
            drawQuadGeometry(cmd, texture, quad);
    }

    // Quads with sides along the axes become a snapped rectangle fill; others become two triangles
    // with their corners left unsnapped.
    void fillQuad(const DrawCommand& cmd, const PixelQuad& quad) override {
        auto [origin, across, down] = quad;
        check(SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(cmd.blend, cmd.color.a == 255)),
              "SDL_SetRenderDrawBlendMode");
        // The second half accepts quarter turns, where across runs along y and down along x, such
        // as across (0,40) with down (-20,0).
        bool upright = (nearZero(across.y, across.length()) && nearZero(down.x, down.length())) ||
                       (nearZero(across.x, across.length()) && nearZero(down.y, down.length()));
        if (upright) {
            // The edges may point left or up, so the rectangle is sorted from two opposite
            // corners. Origin (100,50) with across (0,40) and down (-20,0) puts far at (80,90),
            // giving x 80 to 100 and y 50 to 90.
            Vec2 far = origin + across + down;
            SDL_FRect r = snapped(std::min(origin.x, far.x), std::min(origin.y, far.y), std::max(origin.x, far.x),
                                  std::max(origin.y, far.y));
            check(SDL_SetRenderDrawColor(renderer_, cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a),
                  "SDL_SetRenderDrawColor");
            ++stats_->fills;
            check(SDL_RenderFillRectF(renderer_, &r), "SDL_RenderFillRectF");
            return;
        }
        SDL_Color c = sdlColor(cmd.color);
        auto at = [c](Vec2 p) { return SDL_Vertex{{p.x, p.y}, c, {0, 0}}; };
        // Corners run round the quad, so the indices below make two triangles that share the
        // diagonal from origin to the opposite corner. Another order would fold the quad over
        // itself.
        const SDL_Vertex corners[4] = {at(origin), at(origin + across), at(origin + across + down), at(origin + down)};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        ++stats_->geometry;
        check(SDL_RenderGeometry(renderer_, nullptr, corners, 4, kIndices, 6), "SDL_RenderGeometry");
    }

    // With no index list, SDL takes the vertices three at a time. Positions are already in pixels,
    // and texture coordinates must already be fractions of the picture, since they pass through
    // unchanged.
    void drawTriangles(const DrawCommand& cmd, std::span<const Vertex> pixelVertices) override {
        SDL_Texture* texture = cmd.texture ? SdlAccess::textureFor(*cmd.texture, renderer_) : nullptr;
        if (cmd.texture && !texture) {
            check(-1, "SDL_CreateTextureFromSurface");
            return;
        }
        // The vertices' alphas are not examined, so the triangles are not declared opaque.
        SDL_BlendMode blend = sdlBlend(cmd.blend, false);
        // SDL blends textured geometry by the texture's mode and plain geometry by the renderer's
        // draw mode, so the mode has to go to the right one.
        if (texture)
            check(SDL_SetTextureBlendMode(texture, blend), "SDL_SetTextureBlendMode");
        else
            check(SDL_SetRenderDrawBlendMode(renderer_, blend), "SDL_SetRenderDrawBlendMode");
        vertices_.clear();
        for (const Vertex& v : pixelVertices)
            vertices_.push_back({{v.position.x, v.position.y}, sdlColor(v.color), {v.texCoord.x, v.texCoord.y}});
        ++stats_->geometry;
        check(SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), nullptr, 0),
              "SDL_RenderGeometry");
    }

    // Call it outside beginFrame and endFrame: with a window it binds frame_ to read it and then
    // leaves the window as the target, so later drawing in the same frame would miss frame_. A
    // failure gives empty pixels.
    Pixels readPixels() const override {
        Pixels out = Pixels::forOverwrite(width_, height_);
        if (out.empty()) {
            log("Renderer: cannot read the frame: no memory for %dx%d pixels", width_, height_);
            return out;
        }
        if (frame_) SDL_SetRenderTarget(renderer_, frame_);
        // SDL wants the row length in bytes, while stride counts 32-bit words.
        int result =
            SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.words().data(), out.stride() * 4);
        if (frame_) SDL_SetRenderTarget(renderer_, nullptr);
        if (result != 0) {
            log("Renderer: cannot read the frame: %s", SDL_GetError());
            return {};
        }
        return out;
    }

private:
    // Takes over the renderer: on failure it is destroyed here and the caller must not use it.
    // With a window, width_ and height_ must be set beforehand; headless, they are read from the
    // renderer's output.
    bool setUp(SDL_Renderer* renderer) {
        if (!renderer) {
            log("Renderer: cannot create a renderer: %s", SDL_GetError());
            return false;
        }
        int outputWidth = 0, outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0 || outputWidth <= 0 ||
            outputHeight <= 0) {
            log("Renderer: no output size: %s", SDL_GetError());
            SDL_DestroyRenderer(renderer);
            return false;
        }
        if (!window_) {
            width_ = outputWidth;
            height_ = outputHeight;
        } else {
            // The window's frame is kept in a texture, so a screenshot reads what
            // was shown whatever the back buffer holds after presenting; it is
            // scaled smoothly into a window of another size.
            frame_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
            // Shown as it is: the window gets the frame's pixels, never a blend with what was there.
            if (!frame_ || SDL_SetTextureBlendMode(frame_, SDL_BLENDMODE_NONE) != 0 ||
                SDL_SetTextureScaleMode(frame_, SDL_ScaleModeLinear) != 0 ||
                SDL_SetRenderTarget(renderer, frame_) != 0) {
                log("Renderer: no frame texture: %s", SDL_GetError());
                if (frame_) SDL_DestroyTexture(frame_);
                // Cleared so that neither the next attempt nor the destructor meets a destroyed
                // texture.
                frame_ = nullptr;
                SDL_DestroyRenderer(renderer);
                return false;
            }
        }
        // Stored only once nothing more can fail, since a non-null renderer_ tells the destructor
        // that there is something to take down.
        renderer_ = renderer;
        SDL_RendererInfo info;
        if (SDL_GetRendererInfo(renderer, &info) == 0) {
            log("Renderer: %s, %dx%d pixels%s", info.name, width_, height_, window_ ? "" : ", headless");
            // A window that fell back to software gets these too. Otherwise scaledCopies_ stays
            // null and copyPicture lets SDL scale at each draw.
            if (info.flags & SDL_RENDERER_SOFTWARE) scaledCopies_ = std::make_unique<ScaledCopies>(renderer);
        }
        return true;
    }

    // Each failure is counted, though only the first is logged. stats_ points at unused_ until the
    // first beginFrame, so calls before it can be counted as well.
    void check(int result, const char* call) {
        if (result == 0) return;
        ++stats_->failures;
        // Once per renderer: a failing call fails every frame.
        if (!loggedFailure_) log("Renderer: %s failed: %s", call, SDL_GetError());
        loggedFailure_ = true;
    }

    // Draws a picture whose edges meet at right angles. Upright and unmirrored, it may use a copy
    // already scaled to size; turned or mirrored, SDL scales and turns the original.
    void copyPicture(const DrawCommand& cmd, SDL_Texture* texture, const PixelQuad& quad) {
        auto [origin, across, down] = quad;
        SDL_Rect src{int(std::lround(cmd.source.origin.x)), int(std::lround(cmd.source.origin.y)),
                     int(std::lround(cmd.source.size.width)), int(std::lround(cmd.source.size.height))};
        bool opaque = cmd.texture->isOpaque() && cmd.color.a == 255;
        // Blend, tint and alpha are state on the SDL texture, which other commands share, so they
        // are set anew for the texture about to be drawn.
        auto prepareDrawn = [&](SDL_Texture* drawn) {
            check(SDL_SetTextureBlendMode(drawn, sdlBlend(cmd.blend, opaque)), "SDL_SetTextureBlendMode");
            check(SDL_SetTextureColorMod(drawn, cmd.color.r, cmd.color.g, cmd.color.b), "SDL_SetTextureColorMod");
            check(SDL_SetTextureAlphaMod(drawn, cmd.color.a), "SDL_SetTextureAlphaMod");
        };

        // A mirror image is a horizontal flip, then a turn.
        bool mirrored = cross(across, down) < 0;
        // With across (10,0) and down (0,-10) the cross product is negative. Reversing across
        // gives (-10,0), a half turn, and a horizontal flip followed by a half turn is the
        // vertical flip wanted.
        Vec2 turnedX = mirrored ? across * -1.f : across;
        // SDL wants degrees clockwise, and with y pointing down atan2 already turns that way. The
        // exact test against 0 below relies on snapAngle.
        double angle = snapAngle(std::atan2(turnedX.y, turnedX.x) * 180.0 / std::numbers::pi);
        ++stats_->copies;
        if (angle == 0 && !mirrored) {
            SDL_FRect dst = snapped(origin.x, origin.y, origin.x + across.x, origin.y + down.y);
            SDL_Texture* copy = scaledCopies_
                                    ? scaledCopies_->copyFor(*cmd.texture, texture, src, dst, clip_ ? &*clip_ : nullptr)
                                    : nullptr;
            if (copy) ++stats_->scaled;
            prepareDrawn(copy ? copy : texture);
            // A scaled copy already holds just the src part, so it is drawn whole; the original
            // still needs src to pick that part out.
            check(SDL_RenderCopyF(renderer_, copy ? copy : texture, copy ? nullptr : &src, &dst), "SDL_RenderCopyF");
            return;
        }
        prepareDrawn(texture);
        // SDL turns the destination rectangle about its centre.
        float w = across.length(), h = down.length();
        Vec2 centre = origin + (across + down) * 0.5f;
        // The rectangle is the picture before turning, on the same centre. Origin (100,50), across
        // (0,40) and down (-20,0) give a 40 by 20 rectangle centred on (90,70); turned by 90
        // degrees it covers x 80 to 100 and y 50 to 90.
        SDL_FRect dst = snapped(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2);
        check(SDL_RenderCopyExF(renderer_, texture, &src, &dst, angle, nullptr,
                                mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE),
              "SDL_RenderCopyExF");
    }

    void drawQuadGeometry(const DrawCommand& cmd, SDL_Texture* texture, const PixelQuad& quad) {
        auto [origin, across, down] = quad;
        bool opaque = cmd.texture->isOpaque() && cmd.color.a == 255;
        // Geometry ignores the texture's colour and alpha modulation: the vertices carry them.
        check(SDL_SetTextureBlendMode(texture, sdlBlend(cmd.blend, opaque)), "SDL_SetTextureBlendMode");
        float tw = float(cmd.texture->getPixelsWide()), th = float(cmd.texture->getPixelsHigh());
        // Geometry takes texture coordinates as fractions: a source from 32 to 64 in a picture 128
        // wide runs from 0.25 to 0.5.
        float s0 = cmd.source.minX() / tw, s1 = cmd.source.maxX() / tw;
        float t0 = cmd.source.minY() / th, t1 = cmd.source.maxY() / th;
        SDL_Color c = sdlColor(cmd.color);
        auto at = [c](Vec2 p, float s, float t) { return SDL_Vertex{{p.x, p.y}, c, {s, t}}; };
        const SDL_Vertex corners[4] = {at(origin, s0, t0), at(origin + across, s1, t0),
                                       at(origin + across + down, s1, t1), at(origin + down, s0, t1)};
        static const int kIndices[6] = {0, 1, 2, 0, 2, 3};
        ++stats_->geometry;
        check(SDL_RenderGeometry(renderer_, texture, corners, 4, kIndices, 6), "SDL_RenderGeometry");
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // headless output
    SDL_Texture* frame_ = nullptr;    // window output: drawn here, then shown
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0, height_ = 0;
    bool loggedFailure_ = false;
    RenderStats unused_;  // counts calls outside a frame
    RenderStats* stats_ = &unused_;
    std::optional<SDL_Rect> clip_;
    std::optional<SDL_Rect> shownIn_;  // a window's part showing the frame; none: all of it
    std::vector<SDL_Vertex> vertices_;
    std::unique_ptr<ScaledCopies> scaledCopies_;
};

}  // namespace

// Null when opening fails; what was already created goes with the backend's destructor.
std::unique_ptr<RenderBackend> makeSdlWindowBackend(const std::string& title, int widthPx, int heightPx,
                                                    int windowWidth, int windowHeight) {
    auto backend = std::make_unique<SdlRenderBackend>();
    if (!backend->openWindow(title, widthPx, heightPx, windowWidth, windowHeight)) return nullptr;
    return backend;
}

std::unique_ptr<RenderBackend> makeSdlSoftwareBackend(int widthPx, int heightPx) {
    auto backend = std::make_unique<SdlRenderBackend>();
    if (!backend->openSoftware(widthPx, heightPx)) return nullptr;
    return backend;
}

}  // namespace engine
