#include "render/ScaledCopies.h"

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "render/SdlAccess.h"

namespace engine {
namespace {

bool holds(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

size_t pixelBytes(int width, int height) { return size_t(width) * size_t(height) * 4; }

}  // namespace

ScaledCopies::ScaledCopies(SDL_Renderer* renderer, size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {
    if (SDL_GetRendererOutputSize(renderer, &outputWidth_, &outputHeight_) != 0) outputWidth_ = outputHeight_ = 0;
}

ScaledCopies::~ScaledCopies() {
    for (auto& [key, entry] : entries_)
        if (entry.copy) SDL_DestroyTexture(entry.copy);
}

uint64_t ScaledCopies::serialOf(SDL_Texture* texture) {
    // One count for every set of copies: the serial means the same to all of them.
    static uint64_t last = 0;
    auto serial = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(texture));
    if (serial == 0) {
        serial = uintptr_t(++last);
        SDL_SetTextureUserData(texture, reinterpret_cast<void*>(serial));
    }
    return serial;
}

SDL_Texture* ScaledCopies::copyFor(const Texture2D& picture, SDL_Texture* texture, const SDL_Rect& source,
                                   const SDL_FRect& target, const SDL_Rect* clip) {
    SDL_Rect at{int(target.x), int(target.y), int(target.w), int(target.h)};
    if (!texture || at.w <= 0 || at.h <= 0 || (at.w == source.w && at.h == source.h)) return nullptr;
    // A scaled picture crossing the output's edge SDL scales apart and then
    // cuts, as a copy is; one cut by the clip alone it samples afresh.
    if (clip && holds({0, 0, outputWidth_, outputHeight_}, at) && !holds(*clip, at)) return nullptr;
    SDL_ScaleMode mode;
    if (SDL_GetTextureScaleMode(texture, &mode) != 0 || mode != SDL_ScaleModeNearest) return nullptr;
    if (picture.getPixels().empty()) return nullptr;

    Entry& entry = entries_[{serialOf(texture), source.x, source.y, source.w, source.h, at.w, at.h}];
    if (entry.lastFrame != frame_) {
        // Entries not asked for in the frame before are gone: this one was.
        ++entry.frames;
        entry.lastFrame = frame_;
    }
    if (!entry.copy && !entry.failed && entry.frames >= kSettleFrames)
        make(entry, picture.getPixels(), source, at.w, at.h);
    return entry.copy;
}

void ScaledCopies::make(Entry& entry, const Pixels& pixels, const SDL_Rect& source, int width, int height) {
    if (bytes_ + pixelBytes(width, height) > budget_) return;
    SdlSurface picture = surfaceOver(pixels);
    SDL_Surface* scaled =
        picture ? SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888) : nullptr;
    SDL_Rect whole{0, 0, width, height};
    if (scaled && SDL_SoftStretch(picture.get(), &source, scaled, &whole) == 0)
        entry.copy = SDL_CreateTextureFromSurface(renderer_, scaled);
    if (scaled) SDL_FreeSurface(scaled);
    if (!entry.copy) {
        // Drawn directly from now on; tried again only at another size.
        entry.failed = true;
        log("Renderer: no %dx%d copy of a picture: %s", width, height, SDL_GetError());
        return;
    }
    ++count_;
    bytes_ += pixelBytes(width, height);
}

void ScaledCopies::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastFrame == frame_) {
            ++it;
            continue;
        }
        if (it->second.copy) {
            SDL_DestroyTexture(it->second.copy);
            --count_;
            bytes_ -= pixelBytes(it->first.width, it->first.height);
        }
        it = entries_.erase(it);
    }
    ++frame_;
}

}  // namespace engine
