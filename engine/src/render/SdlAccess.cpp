/*
 * Wraps engine pixels as SDL surfaces and copies surfaces back into Pixels, and reaches through a
 * Renderer to its backend for what SDL code needs.
 */
#include "render/SdlAccess.h"

#include <algorithm>

#include "engine/render/Renderer.h"
#include "render/RenderBackend.h"

namespace engine {

SdlSurface surfaceOver(const Pixels& pixels) {
    if (pixels.empty()) {
        SDL_SetError("no pixels");
        return nullptr;
    }
    void* words = const_cast<uint32_t*>(pixels.words().data());
    // SDL wants the pitch in bytes and the stride counts 4-byte words, so a stride of 100 becomes
    // 400.
    return SdlSurface(SDL_CreateRGBSurfaceWithFormatFrom(words, pixels.width(), pixels.height(), 32,
                                                         pixels.stride() * 4, SDL_PIXELFORMAT_ARGB8888));
}

// The cast picks the const overload; without it this would call itself forever.
SdlSurface surfaceOver(Pixels& pixels) { return surfaceOver(static_cast<const Pixels&>(pixels)); }

Pixels pixelsOf(SDL_Surface* surface) {
    if (!surface) return {};
    SdlSurface converted;
    SDL_Surface* argb = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return {};
        argb = converted.get();
    }
    Pixels out = Pixels::forOverwrite(argb->w, argb->h);
    if (out.empty()) return {};
    SDL_LockSurface(argb);
    // Copied by rows because a pitch may include padding: 3 pixels take 12 bytes, yet rows may
    // start 16 apart.
    for (int y = 0; y < argb->h; ++y)
        std::copy_n(reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch),
                    argb->w, out.row(y));
    SDL_UnlockSurface(argb);
    return out;
}

SDL_Renderer* SdlAccess::rendererOf(const Renderer& renderer) { return renderer.backend_->sdlRenderer(); }

const ScaledCopies* SdlAccess::scaledCopiesOf(const Renderer& renderer) { return renderer.backend_->scaledCopies(); }

}  // namespace engine
