#pragma once
// Pre-scaled copies of pictures for SDL's software renderer.

#include <SDL.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <map>

namespace engine {

class Pixels;
class Texture2D;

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
    void make(Entry& entry, const Pixels& pixels, const SDL_Rect& source, int width, int height);
    static uint64_t serialOf(SDL_Texture* texture);

    SDL_Renderer* renderer_;
    size_t budget_;
    int outputWidth_ = 0, outputHeight_ = 0;
    uint64_t frame_ = 1;
    std::map<Key, Entry> entries_;
    size_t count_ = 0, bytes_ = 0;
};

}  // namespace engine
