/*
 * Keeps a picture's pixels and derives other forms of them on demand: a renderer's SDL texture,
 * premultiplied pixels with a map of clear tiles, and copies at other sizes. The derived forms are
 * cached in the picture, so replacePixels must drop them before new pixels come in. A registry of
 * live textures lets SdlAccess and the static release function reach every picture when a
 * renderer's copies have to go.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>
#include <atomic>
#include <unordered_set>

#include "engine/scene/Director.h"
#include "render/PixelKernels.h"
#include "render/SdlAccess.h"

namespace engine {
namespace {
// Every live texture, so a renderer going away can take its copies back first.
// Never destroyed: textures may outlive static destruction.
std::unordered_set<Texture2D*>& liveTextures() {
    static auto* all = new std::unordered_set<Texture2D*>();
    return *all;
}
}  // namespace

Texture2D* Texture2D::createWithPixels(Pixels pixels, const std::string& name) {
    if (pixels.empty()) return nullptr;
    return pooled(new Texture2D(std::move(pixels), name));
}

Texture2D::Texture2D(Pixels pixels, std::string name) : name_(std::move(name)) {
    adopt(std::move(pixels));
    liveTextures().insert(this);
}

// The words must be packed with no padding between rows: a 3 by 2 copy takes exactly 6, and
// another count gives null.
Texture2D* Texture2D::createScaledCopy(int w, int h, std::vector<uint32_t> premultiplied, const std::string& name) {
    if (w <= 0 || h <= 0 || premultiplied.size() != size_t(w) * size_t(h)) return nullptr;
    return pooled(new Texture2D(w, h, std::move(premultiplied), name));
}

// Fills premultiplied_ and leaves pixels_ alone. SdlAccess::textureFor works from pixels_, so it
// has nothing to upload for such a copy.
Texture2D::Texture2D(int w, int h, std::vector<uint32_t> premultiplied, std::string name)
    : width_(w),
      height_(h),
      pixelsId_(nextPixelsId()),
      name_(std::move(name)),
      premultiplied_(std::move(premultiplied)) {
    // Rounds up, so a last, partly covered column still gets a tile.
    int tilesWide = (w + kClearTile - 1) / kClearTile;
    clearTiles_.assign(size_t(tilesWide) * size_t((h + kClearTile - 1) / kClearTile), 1);
    // Only the alpha byte starts set, so ANDing in the pixels leaves the bits common to their
    // alphas: 0xFF survives only if each pixel is opaque.
    uint32_t all = 0xFF000000u;
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = premultiplied_.data() + size_t(y) * size_t(w);
        uint8_t* tiles = clearTiles_.data() + size_t(y / kClearTile) * size_t(tilesWide);
        for (int x = 0; x < w; ++x) {
            all &= row[x];
            // Testing the whole word is enough, because a premultiplied pixel with alpha 0 has no
            // colour either.
            if (row[x]) tiles[x / kClearTile] = 0;
        }
    }
    opaque_ = (all >> 24) == 0xFF;
    liveTextures().insert(this);
}

uint64_t Texture2D::nextPixelsId() {
    // Pictures are decoded on workers too.
    static std::atomic<uint64_t> lastPixelsId{0};
    return ++lastPixelsId;
}

Texture2D::~Texture2D() {
    liveTextures().erase(this);
    releaseRendererTexture();
}

// The new id lets whoever remembered the old one see that the pixels changed, even though the
// Texture2D is the same object.
void Texture2D::adopt(Pixels pixels) {
    pixelsId_ = nextPixelsId();
    pixels_ = std::move(pixels);
    width_ = pixels_.width();
    height_ = pixels_.height();
    opaque_ = !pixels_.empty() && !pixels_.anyTransparent();
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    if (scale <= 0) scale = 1;
    return {width_ / scale, height_ / scale};
}

namespace {

// One tile's stretch of a row: wholly clear and wholly opaque stretches (most
// of a picture) are a fill and a copy. True when any pixel shows.
bool premultiplyRun(const uint32_t* in, uint32_t* out, int n) {
    uint32_t any = 0, all = 0xFF000000u;
    for (int i = 0; i < n; ++i) {
        any |= in[i];
        all &= in[i];
    }
    // Clear pixels may still carry colour; writing zeros drops it, as multiplying by alpha 0
    // would.
    if ((any >> 24) == 0) {
        std::fill_n(out, n, 0u);
        return false;
    }
    if ((all >> 24) == 0xFF) {
        std::copy_n(in, n, out);
        return true;
    }
    for (int i = 0; i < n; ++i) {
        uint32_t p = in[i], a = p >> 24;
        out[i] = (a << 24) | (timesAlpha((p >> 16) & 0xFF, a) << 16) | (timesAlpha((p >> 8) & 0xFF, a) << 8) |
                 timesAlpha(p & 0xFF, a);
    }
    return true;
}

}  // namespace

// Worked out on the first call and then kept. The span looks into this texture's own storage, so
// replacePixels or destruction ends its use.
std::span<const uint32_t> Texture2D::getPremultipliedPixels() {
    if (!premultiplied_.empty() || pixels_.empty()) return premultiplied_;
    int tilesWide = (width_ + kClearTile - 1) / kClearTile;
    size_t tileCount = size_t(tilesWide) * size_t((height_ + kClearTile - 1) / kClearTile);
    // Alpha 255 leaves every channel as it is: no copy, and no clear tile.
    if (opaque_ && pixels_.stride() == width_) {
        if (clearTiles_.empty()) clearTiles_.assign(tileCount, 0);
        return pixels_.words();
    }
    premultiplied_.resize(size_t(width_) * size_t(height_));
    clearTiles_.assign(tileCount, 1);
    for (int y = 0; y < height_; ++y) {
        const uint32_t* row = pixels_.row(y);
        uint32_t* out = premultiplied_.data() + size_t(y) * size_t(width_);
        uint8_t* tiles = clearTiles_.data() + size_t(y / kClearTile) * size_t(tilesWide);
        for (int x = 0; x < width_; x += kClearTile)
            if (premultiplyRun(row + x, out + x, std::min(kClearTile, width_ - x))) tiles[x / kClearTile] = 0;
    }
    return premultiplied_;
}

// The first call fills clearTiles_ as a side effect. Tiles run row by row; 1 marks one with
// nothing to show.
const std::vector<uint8_t>& Texture2D::getClearTiles() {
    getPremultipliedPixels();
    return clearTiles_;
}

void Texture2D::releaseRendererTexture() { rendererCopy_.reset(); }

void Texture2D::releaseRendererTextures() {
    for (Texture2D* t : liveTextures()) t->releaseRendererTexture();
}

// Works in place, so holders of this texture see the new picture without being told. Empty pixels
// are ignored and the old ones stay.
void Texture2D::replacePixels(Pixels pixels) {
    if (pixels.empty()) return;
    releaseRendererTexture();
    premultiplied_.clear();
    clearTiles_.clear();
    scaledCopies_.clear();
    uncopied_ = {};
    changesSize_ = false;
    adopt(std::move(pixels));
}

// --- SDL's copies of pictures

SDL_Texture* SdlAccess::textureFor(Texture2D& picture, SDL_Renderer* renderer) {
    // A picture holds one SDL texture at a time: asking with another renderer drops the first
    // one's copy.
    if (picture.pixels_.empty() || !renderer) return nullptr;
    if (picture.rendererCopy_ && picture.rendererCopy_->renderer == renderer) return picture.rendererCopy_->texture;
    picture.releaseRendererTexture();
    SdlSurface view = surfaceOver(picture.pixels_);
    SDL_Texture* texture = view ? SDL_CreateTextureFromSurface(renderer, view.get()) : nullptr;
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, picture.opaque_ ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    picture.rendererCopy_ = std::make_unique<RendererCopy>(renderer, texture);
    return texture;
}

void SdlAccess::releaseTextures(SDL_Renderer* renderer) {
    for (Texture2D* t : liveTextures())
        if (t->rendererCopy_ && t->rendererCopy_->renderer == renderer) t->releaseRendererTexture();
}

Texture2D* Texture2D::getScaledCopy(const ScaledPart& part) const {
    for (const ScaledCopy& kept : scaledCopies_)
        if (kept.part == part) return kept.copy.get();
    return nullptr;
}

// Says yes only when a part is asked for again while still remembered, so a size drawn once costs
// no copy. uncopied_ is a ring: a new part overwrites the oldest.
bool Texture2D::wantsScaledCopy(const ScaledPart& part) {
    if (changesSize_) return false;
    if (std::find(uncopied_.begin(), uncopied_.end(), part) == uncopied_.end()) {
        uncopied_[nextUncopied_] = part;
        nextUncopied_ = (nextUncopied_ + 1) % uncopied_.size();
        return false;
    }
    if (scaledCopies_.size() < kMaxScaledCopies) return true;
    // So many different sizes suggest a picture that keeps being resized. Its copies go and no
    // more are made until replacePixels clears the flag.
    scaledCopies_.clear();
    changesSize_ = true;
    return false;
}

void Texture2D::keepScaledCopy(const ScaledPart& part, Texture2D* copy) {
    if (copy) scaledCopies_.push_back({part, Ptr<Texture2D>(copy)});
}

size_t Texture2D::getScaledCopyBytes() const {
    size_t bytes = 0;
    for (const ScaledCopy& kept : scaledCopies_) bytes += size_t(kept.copy->width_) * size_t(kept.copy->height_) * 4;
    return bytes;
}

}  // namespace engine
