#pragma once
// SDL behind the engine's own types. For the engine's SDL code, and for the
// tests and benchmarks that draw with raw SDL beside the engine; no public
// header includes it.

#include <SDL.h>

#include <memory>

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
