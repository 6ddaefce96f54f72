#pragma once
// SDL behind the engine's own types. For the engine's SDL code, and for the
// tests and benchmarks that draw with raw SDL beside the engine; no public
// header includes it.

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Pixels.h"

namespace engine {

class Renderer;
class ScaledCopies;
class Texture2D;

struct SdlSurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceFree>;

// An ARGB8888 surface over the pixels' own memory, no copy: valid while they
// live. Null (SDL's error text says why) when they are empty. SDL only reads
// through the first; what is drawn into the second changes the pixels.
SdlSurface surfaceOver(const Pixels& pixels);
SdlSurface surfaceOver(Pixels& pixels);
// The surface's pixels as ARGB8888, copied; empty when it is null or cannot
// be converted.
Pixels pixelsOf(SDL_Surface* surface);

// How a quad's edges and blend turn into SDL's calls: shared by the SDL
// backend and the benchmarks' replay of its calls, so that both choose alike.
inline float dot(Vec2 p, Vec2 q) { return p.x * q.x + p.y * q.y; }
inline float cross(Vec2 p, Vec2 q) { return p.x * q.y - p.y * q.x; }
inline bool nearZero(float value, float scale) { return std::fabs(value) <= 1e-4f * scale; }

inline SDL_BlendMode sdlBlend(BlendMode mode, bool opaque) {
    switch (mode) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    // Skipping the blend is exact for opaque pixels, and much cheaper.
    return opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// Pixel rectangle from its edges, rounded so that neighbours share an edge.
inline SDL_FRect snapped(float x0, float y0, float x1, float y1) {
    float l = std::round(x0), t = std::round(y0);
    return {l, t, std::round(x1) - l, std::round(y1) - t};
}

// Angles within a thousandth of a degree of a quarter turn are taken as it:
// SDL copies those without resampling.
inline double snapAngle(double degrees) {
    double quarter = std::round(degrees / 90.0) * 90.0;
    if (std::fabs(degrees - quarter) < 1e-3) degrees = quarter;
    if (degrees <= -180.0) degrees += 360.0;
    if (degrees > 180.0) degrees -= 360.0;
    return degrees;
}

// The copy of a picture that one SDL renderer draws from.
struct RendererCopy {
    RendererCopy(SDL_Renderer* r, SDL_Texture* t) : renderer(r), texture(t) {}
    ~RendererCopy() { SDL_DestroyTexture(texture); }
    RendererCopy(const RendererCopy&) = delete;
    RendererCopy& operator=(const RendererCopy&) = delete;
    SDL_Renderer* renderer;
    SDL_Texture* texture;
};

class SdlAccess {
public:
    // The renderer's SDL renderer; null when pixman draws.
    static SDL_Renderer* rendererOf(const Renderer& renderer);
    // The pre-scaled copies; null unless SDL's software renderer draws.
    static const ScaledCopies* scaledCopiesOf(const Renderer& renderer);
    // The picture's texture for `renderer`, made on first use (the one made
    // for another renderer is dropped); null when it cannot be made.
    static SDL_Texture* textureFor(Texture2D& picture, SDL_Renderer* renderer);
    // Drops the copies every live texture holds for `renderer`: before it is
    // destroyed.
    static void releaseTextures(SDL_Renderer* renderer);
};

}  // namespace engine
