// Drawing with pixman into premultiplied ARGB pixels in memory.
//
// Every picture quad is a composite: the source image is the picture's
// premultiplied pixels seen through the inverse of the quad's transform,
// sampled at pixel centres by nearest pixel, as SDL's software renderer
// samples. Opacity is a solid mask, a tint a component-alpha mask (see
// coloured()). A picture blended unscaled or turned, in its own colours or
// tinted (its texels tinted first, as the mask would), goes through
// PixelKernels instead, which give what pixman gives, bit for bit, faster
// where the processor allows. A picture drawn upright at a size not its
// own again and again is drawn from a copy scaled once (scaledCopy()). The
// frame stays opaque, so it reads back as it is but for pictures drawn
// without blending. Its pixels stay from frame to frame, for the Renderer to
// paint again only what changed.

#include <pixman.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "render/CellRuns.h"
#include "render/PixelKernels.h"
#include "render/RenderBackend.h"

namespace engine {
namespace {

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageDeleter>;

pixman_op_t pixmanOp(BlendMode blend) {
    switch (blend) {
        case BlendMode::Additive:
            return PIXMAN_OP_ADD;
        case BlendMode::None:
            return PIXMAN_OP_SRC;
        case BlendMode::Alpha:
            break;
    }
    return PIXMAN_OP_OVER;
}

uint8_t times(uint8_t c, uint8_t a) { return uint8_t(timesAlpha(c, a)); }

ImagePtr solid(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    // pixman keeps the top 8 of the 16 bits: v·257 gives back v.
    pixman_color_t color{uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257), uint16_t(a * 257)};
    return ImagePtr(pixman_image_create_solid_fill(&color));
}

// The colour premultiplied, as a source of that colour.
ImagePtr solidColour(Color4B c) { return solid(c.a, times(c.r, c.a), times(c.g, c.a), times(c.b, c.a)); }

// Multiplies each channel of a source by the colour premultiplied by its alpha.
ImagePtr tintMask(Color4B c) {
    ImagePtr mask = solidColour(c);
    pixman_image_set_component_alpha(mask.get(), 1);
    return mask;
}

pixman_fixed_t fixed(double v) { return pixman_double_to_fixed(v); }

pixman_point_fixed_t fixedPoint(Vec2 p, int dx, int dy) { return {fixed(p.x - dx), fixed(p.y - dy)}; }

bool isWhite(Color4B c) { return c.r == 255 && c.g == 255 && c.b == 255; }

class PixmanRenderBackend : public RenderBackend {
public:
    bool open(int widthPx, int heightPx) {
        if (widthPx <= 0 || heightPx <= 0) {
            log("Renderer: cannot draw into %dx%d pixels", widthPx, heightPx);
            return false;
        }
        width_ = widthPx;
        height_ = heightPx;
        pixels_.assign(size_t(width_) * size_t(height_), 0xFF000000u);
        frame_.reset(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, width_, height_, pixels_.data(), width_ * 4));
        if (!frame_) {
            log("Renderer: cannot make a %dx%d pixman image", width_, height_);
            return false;
        }
        whole_ = repaint_ = area_ = {0, 0, width_, height_};
        log("Renderer: pixman, %dx%d pixels, headless", width_, height_);
        return true;
    }

    int pixelsWide() const override { return width_; }
    int pixelsHigh() const override { return height_; }
    void prepare(Texture2D& texture) override { texture.getPremultipliedPixels(); }
    bool keepsPixels() const override { return true; }

    void beginFrame(RenderStats& stats) override {
        stats_ = &stats;
        areaOpen_ = false;
    }
    void beginArea(const PixelRect& area) override {
        finishArea();
        repaint_ = area;
        areaOpen_ = true;
        cleared_ = false;
        setClip(nullptr);
    }
    void endFrame() override { finishArea(); }

    void setClip(const PixelRect* clip) override {
        area_ = clip ? *clip : repaint_;
        // Composites stay inside area_ by their rectangles; triangles need the region.
        if (area_ == whole_) {
            pixman_image_set_clip_region32(frame_.get(), nullptr);
            return;
        }
        pixman_region32_t region;
        pixman_region32_init_rect(&region, area_.x, area_.y, unsigned(area_.w), unsigned(area_.h));
        pixman_image_set_clip_region32(frame_.get(), &region);
        pixman_region32_fini(&region);
    }

    void drawPicture(const DrawCommand& cmd, const PixelQuad& quad) override {
        PixelRect source{int(std::lround(cmd.source.origin.x)), int(std::lround(cmd.source.origin.y)),
                         int(std::lround(cmd.source.size.width)), int(std::lround(cmd.source.size.height))};
        if (Texture2D* copy = scaledCopy(*cmd.texture, source, quad)) {
            composite(*copy, {0, 0, copy->getPixelsWide(), copy->getPixelsHigh()}, cmd.color, cmd.blend, quad);
            return;
        }
        composite(*cmd.texture, source, cmd.color, cmd.blend, quad);
    }

    void fillQuad(const DrawCommand& cmd, const PixelQuad& quad) override {
        auto [origin, across, down] = quad;
        ImagePtr colour = solidColour(cmd.color);
        if (upright(quad)) {
            Vec2 far = origin + across + down;
            PixelRect at = snapped(std::min(origin.x, far.x), std::min(origin.y, far.y), std::max(origin.x, far.x),
                                   std::max(origin.y, far.y));
            clearUnlessCovered(cmd.color.a == 255 && cmd.blend != BlendMode::Additive && covers(at));
            PixelRect r = at.intersection(area_);
            ++stats_->fills;
            if (r.empty()) return;
            pixman_image_composite32(pixmanOp(cmd.blend), colour.get(), nullptr, frame_.get(), 0, 0, 0, 0, r.x, r.y,
                                     r.w, r.h);
            return;
        }
        clearUnlessCovered(false);
        Vec2 corners[4] = {origin, origin + across, origin + across + down, origin + down};
        pixman_triangle_t triangles[2] = {
            {fixedPoint(corners[0], 0, 0), fixedPoint(corners[1], 0, 0), fixedPoint(corners[2], 0, 0)},
            {fixedPoint(corners[0], 0, 0), fixedPoint(corners[2], 0, 0), fixedPoint(corners[3], 0, 0)}};
        ++stats_->geometry;
        pixman_composite_triangles(pixmanOp(cmd.blend), colour.get(), frame_.get(), PIXMAN_a1, 0, 0, 0, 0, 2,
                                   triangles);
    }

    void drawTriangles(const DrawCommand& cmd, std::span<const Vertex> v) override {
        clearUnlessCovered(false);
        ++stats_->geometry;
        for (size_t i = 0; i + 3 <= v.size(); i += 3) {
            // A particle's two triangles are one quad of its picture.
            if (cmd.texture && i + 6 <= v.size() && drawAsQuad(cmd, &v[i])) {
                i += 3;
                continue;
            }
            drawTriangle(cmd, &v[i]);
        }
    }

    Pixels readPixels() const override {
        Pixels out = Pixels::forOverwrite(width_, height_);
        if (out.empty()) {
            log("Renderer: cannot read the frame: no memory for %dx%d pixels", width_, height_);
            return out;
        }
        for (int y = 0; y < height_; ++y) {
            const uint32_t* in = pixels_.data() + size_t(y) * size_t(width_);
            uint32_t* row = out.row(y);
            for (int x = 0; x < width_; ++x) {
                uint32_t p = in[x], a = p >> 24;
                if (a == 255 || a == 0) {
                    row[x] = a ? p : 0;
                    continue;
                }
                auto straight = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
                row[x] = (a << 24) | (straight((p >> 16) & 0xFF) << 16) | (straight((p >> 8) & 0xFF) << 8) |
                         straight(p & 0xFF);
            }
        }
        return out;
    }

private:
    // The clear to black waits for the area's first drawing: a first quad
    // that paints every pixel of it opaque makes it needless (a screen's
    // background).
    void clearUnlessCovered(bool paintsEveryPixel) {
        if (cleared_) return;
        cleared_ = true;
        if (paintsEveryPixel) return;
        // pixman fills only in its fast or SIMD parts, which PIXMAN_DISABLE may have switched off.
        if (pixman_fill(pixels_.data(), width_, 32, repaint_.x, repaint_.y, repaint_.w, repaint_.h, 0xFF000000u))
            return;
        for (int y = repaint_.y; y < repaint_.y + repaint_.h; ++y)
            std::fill_n(pixels_.data() + size_t(y) * size_t(width_) + size_t(repaint_.x), repaint_.w, 0xFF000000u);
    }
    // An area nothing was drawn in is black.
    void finishArea() {
        if (areaOpen_) clearUnlessCovered(false);
        areaOpen_ = false;
    }
    // Whether r takes in all of the area being painted, with no clip inside it.
    bool covers(const PixelRect& r) const {
        return area_ == repaint_ && r.x <= area_.x && r.y <= area_.y && r.x + r.w >= area_.x + area_.w &&
               r.y + r.h >= area_.y + area_.h;
    }

    static bool upright(const PixelQuad& q) {
        auto small = [](float v, Vec2 along) { return std::fabs(v) <= 1e-4f * along.length(); };
        return small(q.across.y, q.across) && small(q.down.x, q.down) && q.across.x > 0 && q.down.y > 0;
    }

    // Rounded edges, so that neighbours share an edge (as SDL places copies).
    static PixelRect snapped(float x0, float y0, float x1, float y1) {
        int l = int(std::lround(x0)), t = int(std::lround(y0));
        return {l, t, int(std::lround(x1)) - l, int(std::lround(y1)) - t};
    }
    static PixelRect uprightRect(const PixelQuad& quad) {
        return snapped(quad.origin.x, quad.origin.y, quad.origin.x + quad.across.x, quad.origin.y + quad.down.y);
    }

    // A picture, or a part of it, drawn upright at a size not its own (a
    // frame not 1024 high, a background stretched to cover it, a picture
    // drawn smaller): the copy scaled once to the size it lands at, made when
    // that part is drawn at that size again soon after (see
    // Texture2D::wantsScaledCopy) and kept by the texture. Composited unscaled, the copy gives the pixels the scaled
    // composite gives, bit for bit: it is that composite, made with the same
    // transform. Null for any other drawing, which is sampled from the
    // picture as before.
    Texture2D* scaledCopy(Texture2D& texture, const PixelRect& source, const PixelQuad& quad) {
        const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
        if (!upright(quad) || source.empty() || source.intersection({0, 0, w, h}) != source) return nullptr;
        const PixelRect at = uprightRect(quad);
        if (at.empty() || (at.w == source.w && at.h == source.h)) return nullptr;
        const Texture2D::ScaledPart part{source.x, source.y, source.w, source.h, at.w, at.h};
        if (Texture2D* copy = texture.getScaledCopy(part)) return copy;
        if (!texture.wantsScaledCopy(part)) return nullptr;
        std::span<const uint32_t> pixels = texture.getPremultipliedPixels();
        if (pixels.empty()) return nullptr;
        std::vector<uint32_t> scaled(size_t(at.w) * size_t(at.h));
        auto* bits = const_cast<uint32_t*>(pixels.data()) + size_t(source.y) * size_t(w) + size_t(source.x);
        ImagePtr from(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, source.w, source.h, bits, w * 4));
        ImagePtr to(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, at.w, at.h, scaled.data(), at.w * 4));
        if (failed(from && to ? &texture : nullptr, "a scaled copy")) return nullptr;
        // The nearest texel of each pixel, as the scaled composite picks it.
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, fixed(double(source.w) / at.w), fixed(double(source.h) / at.h));
        pixman_image_set_transform(from.get(), &scale);
        pixman_image_set_filter(from.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, from.get(), nullptr, to.get(), 0, 0, 0, 0, 0, 0, at.w, at.h);
        Texture2D* copy = Texture2D::createScaledCopy(at.w, at.h, std::move(scaled), texture.getName());
        texture.keepScaledCopy(part, copy);
        return copy;
    }

    // Whether an upright picture at `at` is blended by blendRows(): unscaled
    // and blended, in its own colours at an opacity (but for an opaque picture
    // at full opacity: those are copied as they are stored) or tinted.
    // Scaled pictures stay with pixman's nearest-sampling paths, which are faster.
    static bool blendsRows(Texture2D& texture, const PixelRect& source, Color4B colour, BlendMode blend,
                           const PixelRect& at) {
        return blend == BlendMode::Alpha && unscaled(texture, source, at) &&
               !(isWhite(colour) && texture.isOpaque() && colour.a == 255);
    }
    // Whether a turned picture is blended by blendTurned(): in its own colours or tinted.
    static bool blendsTurned(BlendMode blend) { return blend != BlendMode::Additive; }
    // Whether an upright picture at `at` replaces the pixels it covers: opaque,
    // unscaled and in its own colours. Its stored pixels, alpha 255 already,
    // are then copied as they are, which pixman does faster than filling in
    // the alpha of x8r8g8b8.
    static bool copiesAsIs(Texture2D& texture, const PixelRect& source, Color4B colour, BlendMode blend,
                           const PixelRect& at) {
        return texture.isOpaque() && isWhite(colour) && colour.a == 255 && blend != BlendMode::Additive &&
               unscaled(texture, source, at);
    }
    static bool unscaled(Texture2D& texture, const PixelRect& source, const PixelRect& at) {
        PixelRect in = source.intersection({0, 0, texture.getPixelsWide(), texture.getPixelsHigh()});
        return at.w == in.w && at.h == in.h;
    }

    // The source rectangle of a picture as an image of its own; null when
    // empty. An opaque picture is x8r8g8b8, so that pixman knows it covers
    // what it is drawn over, unless `asStored`.
    static ImagePtr sourceImage(Texture2D& texture, PixelRect& source, bool asStored = false) {
        source = source.intersection({0, 0, texture.getPixelsWide(), texture.getPixelsHigh()});
        std::span<const uint32_t> pixels = texture.getPremultipliedPixels();
        if (source.empty() || pixels.empty()) return nullptr;
        auto* bits = const_cast<uint32_t*>(pixels.data()) + size_t(source.y) * size_t(texture.getPixelsWide()) +
                     size_t(source.x);
        pixman_format_code_t format = texture.isOpaque() && !asStored ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8;
        return ImagePtr(
            pixman_image_create_bits_no_clear(format, source.w, source.h, bits, texture.getPixelsWide() * 4));
    }

    // A copy of the source with every channel multiplied by the colour.
    static ImagePtr tinted(pixman_image_t* source, int w, int h, Color4B colour) {
        ImagePtr copy(pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0));
        if (!copy) return nullptr;
        ImagePtr mask = tintMask(colour);
        pixman_image_composite32(PIXMAN_OP_SRC, source, mask.get(), copy.get(), 0, 0, 0, 0, 0, 0, w, h);
        return copy;
    }

    // How a picture is drawn in a colour: one or two composites of its source.
    // Opacity alone is a solid mask; a tint a component mask, added as it is.
    // A tinted blend first darkens what is behind by the picture's alpha, then
    // adds the tinted picture: the blend, without a tinted copy of the source.
    struct Pass {
        pixman_op_t op;
        ImagePtr mask;
    };
    struct Coloured {
        ImagePtr source;
        Pass passes[2];
        int count = 1;
    };
    static Coloured coloured(ImagePtr source, const PixelRect& rect, Color4B colour, BlendMode blend) {
        pixman_op_t op = pixmanOp(blend);
        if (isWhite(colour)) return {std::move(source), {{op, colour.a == 255 ? nullptr : solid(colour.a, 0, 0, 0)}}};
        if (blend == BlendMode::Additive) return {std::move(source), {{op, tintMask(colour)}}};
        if (blend == BlendMode::Alpha)
            return {std::move(source),
                    {{PIXMAN_OP_OUT_REVERSE, solid(colour.a, 0, 0, 0)}, {PIXMAN_OP_ADD, tintMask(colour)}},
                    2};
        return {tinted(source.get(), rect.w, rect.h, colour), {{op, nullptr}}};
    }

    // Composites the passes at the output rectangle r, the source from (sx, sy).
    void paint(Coloured& drawn, const PixelRect& r, int sx, int sy, bool turned) {
        for (int i = 0; i < drawn.count; ++i) {
            pixman_op_t op = drawn.passes[i].op;
            // Without blending a turned picture still leaves what is around it alone.
            if (turned && op == PIXMAN_OP_SRC) op = PIXMAN_OP_OVER;
            pixman_image_composite32(op, drawn.source.get(), drawn.passes[i].mask.get(), frame_.get(), sx, sy, 0, 0,
                                     r.x, r.y, r.w, r.h);
        }
    }

    // An unscaled picture blended at r, but for its wholly clear tiles:
    // `paint` gets the parts of r to draw.
    template <class Paint>
    void paintSkippingClearTiles(Texture2D& texture, const PixelRect& source, const PixelRect& r, const PixelRect& at,
                                 Paint paint) {
        constexpr int K = Texture2D::kClearTile;
        const std::vector<uint8_t>& clear = texture.getClearTiles();
        int tilesWide = (texture.getPixelsWide() + K - 1) / K;
        const uint8_t* tiles = clear.data();
        // r in the texture's pixels.
        const PixelRect inTexture{r.x - at.x + source.x, r.y - at.y + source.y, r.w, r.h};
        forEachRunOfCells(
            K, inTexture, [&](int tx, int ty) { return !tiles[size_t(ty) * size_t(tilesWide) + size_t(tx)]; },
            [&](const PixelRect& t) {
                // Back to the frame's pixels.
                paint(PixelRect{t.x - source.x + at.x, t.y - source.y + at.y, t.w, t.h});
            },
            tileRuns_, rowRuns_);
    }

    // The part d of an unscaled picture drawn at `at`, blended over the frame row by row.
    void blendRows(Texture2D& texture, const PixelRect& source, Color4B colour, const PixelRect& d,
                   const PixelRect& at) {
        size_t stride = size_t(texture.getPixelsWide());
        const uint32_t* texels = texture.getPremultipliedPixels().data() + size_t(source.y + d.y - at.y) * stride +
                                 size_t(source.x + d.x - at.x);
        uint32_t* out = pixels_.data() + size_t(d.y) * size_t(width_) + size_t(d.x);
        if (isWhite(colour)) {
            PixelKernels::blendRows(texels, stride, out, size_t(width_), d.w, d.h, colour.a);
            return;
        }
        tinted_.resize(size_t(d.w) * size_t(d.h));
        tint(texels, stride, d.w, d.h, colour, tinted_.data());
        PixelKernels::blendRows(tinted_.data(), size_t(d.w), out, size_t(width_), d.w, d.h, 255);
    }

    // w × h texels (rows `stride` words apart) into `out` (rows of w; it may
    // be the texels themselves), each channel multiplied by that of the
    // colour premultiplied, as the tint mask of coloured() multiplies them.
    // Blended at full opacity, they give what its two passes give, bit for
    // bit: out·(1 − a·α) + s·c, each product rounded alike.
    static void tint(const uint32_t* texels, size_t stride, int w, int h, Color4B colour, uint32_t* out) {
        const uint32_t a = colour.a, r = timesAlpha(colour.r, a), g = timesAlpha(colour.g, a),
                       b = timesAlpha(colour.b, a);
        for (int y = 0; y < h; ++y, texels += stride)
            for (int x = 0; x < w; ++x) {
                uint32_t p = texels[x];
                *out++ = (timesAlpha(p >> 24, a) << 24) | (timesAlpha((p >> 16) & 0xFF, r) << 16) |
                         (timesAlpha((p >> 8) & 0xFF, g) << 8) | timesAlpha(p & 0xFF, b);
            }
    }

    bool failed(const void* made, const char* what) {
        if (made) return false;
        ++stats_->failures;
        if (!loggedFailure_) log("Renderer: pixman could not make %s", what);
        loggedFailure_ = true;
        return true;
    }

    void composite(Texture2D& texture, PixelRect source, Color4B colour, BlendMode blend, const PixelQuad& quad) {
        // Blended, blendTurned() or blendRows() reads the pixels itself.
        const bool straight = upright(quad);
        const PixelRect at = uprightRect(quad);  // where an upright quad lands
        bool ownBlend = straight ? blendsRows(texture, source, colour, blend, at) : blendsTurned(blend);
        bool copied = straight && copiesAsIs(texture, source, colour, blend, at);
        ImagePtr image;
        if (ownBlend)
            source = source.intersection({0, 0, texture.getPixelsWide(), texture.getPixelsHigh()});
        else
            image = sourceImage(texture, source, copied);
        if (source.empty()) {
            ++stats_->skipped;
            return;
        }
        bool havePixels = ownBlend ? !texture.getPremultipliedPixels().empty() : image != nullptr;
        if (failed(havePixels ? &texture : nullptr, "a picture's image")) return;
        ++stats_->copies;
        Coloured drawn;
        if (copied) {
            drawn = {std::move(image), {{PIXMAN_OP_SRC, nullptr}}};
        } else if (!ownBlend) {
            drawn = coloured(std::move(image), source, colour, blend);
            if (failed(drawn.source.get(), "a tinted copy")) return;
        }
        pixman_image_t* src = drawn.source.get();

        if (straight) {
            clearUnlessCovered(texture.isOpaque() && colour.a == 255 && blend != BlendMode::Additive && covers(at));
            PixelRect r = at.intersection(area_);
            if (r.empty()) return;
            if (at.w != source.w || at.h != source.h) {
                pixman_transform_t scale;
                pixman_transform_init_scale(&scale, fixed(double(source.w) / at.w), fixed(double(source.h) / at.h));
                pixman_image_set_transform(src, &scale);
                pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
            }
            // Blending leaves the frame alone under clear pixels.
            if (ownBlend) {
                paintSkippingClearTiles(texture, source, r, at,
                                        [&](const PixelRect& d) { blendRows(texture, source, colour, d, at); });
                return;
            }
            if (blend != BlendMode::None && at.w == source.w && at.h == source.h) {
                paintSkippingClearTiles(texture, source, r, at,
                                        [&](const PixelRect& d) { paint(drawn, d, d.x - at.x, d.y - at.y, false); });
                return;
            }
            paint(drawn, r, r.x - at.x, r.y - at.y, false);
            return;
        }

        clearUnlessCovered(false);
        // Turned, mirrored or skewed: pixel → texel through the inverse of
        // texel → pixel, worked from the corner of the rectangle around the
        // quad so that fixed-point error stays small. That corner, not the
        // clip's, so that each pixel samples the same texel whatever part of
        // the quad is drawn.
        Vec2 u = quad.across * (1.f / float(source.w)), v = quad.down * (1.f / float(source.h));
        double det = double(u.x) * v.y - double(u.y) * v.x;
        if (std::fabs(det) < 1e-9) {
            ++stats_->skipped;
            return;
        }
        Vec2 corners[4] = {quad.origin, quad.origin + quad.across, quad.origin + quad.down,
                           quad.origin + quad.across + quad.down};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (Vec2 p : corners) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        int bx = int(std::floor(x0)), by = int(std::floor(y0));
        PixelRect r = PixelRect{bx, by, int(std::ceil(x1)) - bx, int(std::ceil(y1)) - by}.intersection(area_);
        if (r.empty()) return;
        double ia = v.y / det, ib = -v.x / det, ic = -u.y / det, id = u.x / det;
        double ox = bx - quad.origin.x, oy = by - quad.origin.y;
        pixman_transform_t toTexel{{{fixed(ia), fixed(ib), fixed(ia * ox + ib * oy)},
                                    {fixed(ic), fixed(id), fixed(ic * ox + id * oy)},
                                    {0, 0, pixman_fixed_1}}};
        if (ownBlend) {
            blendTurned(texture, source, colour, toTexel, r, r.x - bx, r.y - by);
            return;
        }
        pixman_image_set_transform(src, &toTexel);
        pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        paint(drawn, r, r.x - bx, r.y - by, true);
    }

    // A turned picture in its own colours at an opacity, or tinted, blended
    // over the frame at r, which is (dx, dy) from where toTexel starts,
    // without the per-call and per-row cost of pixman's general path
    // (confetti and drops are a hundred small turned pictures a frame).
    void blendTurned(Texture2D& texture, const PixelRect& source, Color4B colour, const pixman_transform_t& toTexel,
                     const PixelRect& r, int dx, int dy) {
        size_t stride = size_t(texture.getPixelsWide());
        PixelKernels::Turned picture{
            texture.getPremultipliedPixels().data() + size_t(source.y) * stride + size_t(source.x), stride, source.w,
            source.h, texture.isOpaque()};
        uint32_t* out = pixels_.data() + size_t(r.y) * size_t(width_) + size_t(r.x);
        if (isWhite(colour)) {
            PixelKernels::blendTurned(picture, toTexel, colour.a, out, size_t(width_), r.w, r.h, dx, dy, rowTexels_);
            return;
        }
        // Tinted: the samples first, over clear pixels (where the blend leaves
        // each as it is sampled), then tinted and blended.
        tinted_.assign(size_t(r.w) * size_t(r.h), 0);
        PixelKernels::blendTurned(picture, toTexel, 255, tinted_.data(), size_t(r.w), r.w, r.h, dx, dy, rowTexels_);
        tint(tinted_.data(), size_t(r.w), r.w, r.h, colour, tinted_.data());
        PixelKernels::blendRows(tinted_.data(), size_t(r.w), out, size_t(width_), r.w, r.h, 255);
    }

    // Two triangles that share a colour and one mapping of texture to pixels,
    // and together cover a rectangle of the texture whose corners fall on whole
    // texels: drawn as that quad.
    bool drawAsQuad(const DrawCommand& cmd, const Vertex* v) {
        for (int k = 1; k < 6; ++k)
            if (!(v[k].color == v[0].color)) return false;
        float u0 = v[0].texCoord.x, u1 = u0, t0 = v[0].texCoord.y, t1 = t0;
        for (int k = 1; k < 6; ++k) {
            u0 = std::min(u0, v[k].texCoord.x);
            u1 = std::max(u1, v[k].texCoord.x);
            t0 = std::min(t0, v[k].texCoord.y);
            t1 = std::max(t1, v[k].texCoord.y);
        }
        // Each texture coordinate on a corner of the rectangle, each triangle a half of it.
        auto corner = [&](Vec2 tc) {
            bool left = tc.x == u0, right = tc.x == u1, top = tc.y == t0, bottom = tc.y == t1;
            if (!(left || right) || !(top || bottom)) return -1;
            return (right ? 1 : 0) + (bottom ? 2 : 0);
        };
        int first = 0, second = 0;
        for (int k = 0; k < 3; ++k) {
            int a = corner(v[k].texCoord), b = corner(v[k + 3].texCoord);
            if (a < 0 || b < 0 || u0 == u1 || t0 == t1) return false;
            first |= 1 << a;
            second |= 1 << b;
        }
        // Three corners each, sharing a diagonal: top-left and bottom-right, or the other two.
        if (std::popcount(unsigned(first)) != 3 || std::popcount(unsigned(second)) != 3 ||
            ((first & second) != 0b1001 && (first & second) != 0b0110))
            return false;

        // Texel rectangle, on whole texels.
        float tw = float(cmd.texture->getPixelsWide()), th = float(cmd.texture->getPixelsHigh());
        PixelRect source{int(std::lround(u0 * tw)), int(std::lround(t0 * th)), int(std::lround((u1 - u0) * tw)),
                         int(std::lround((t1 - t0) * th))};
        auto whole = [](float value, int rounded) { return std::fabs(value - float(rounded)) < 1e-3f; };
        if (!whole(u0 * tw, source.x) || !whole(t0 * th, source.y) || !whole(u1 * tw, source.x + source.w) ||
            !whole(t1 * th, source.y + source.h))
            return false;

        // The mapping of the first triangle, checked on all six corners.
        Vec2 p[4];
        bool seen[4] = {};
        for (int k = 0; k < 6; ++k) {
            int c = corner(v[k].texCoord);
            if (seen[c] && p[c].distance(v[k].position) > 0.01f) return false;
            p[c] = v[k].position;
            seen[c] = true;
        }
        PixelQuad quad{p[0], p[1] - p[0], p[2] - p[0]};
        if ((quad.origin + quad.across + quad.down).distance(p[3]) > 0.05f) return false;
        composite(*cmd.texture, source, v[0].color, cmd.blend, quad);
        return true;
    }

    void drawTriangle(const DrawCommand& cmd, const Vertex* v) {
        Vec2 a = v[0].position, b = v[1].position, c = v[2].position;
        int bx = int(std::floor(std::min({a.x, b.x, c.x}))), by = int(std::floor(std::min({a.y, b.y, c.y})));
        PixelRect r = PixelRect{bx, by, int(std::ceil(std::max({a.x, b.x, c.x}))) - bx,
                                int(std::ceil(std::max({a.y, b.y, c.y}))) - by}
                          .intersection(area_);
        if (r.empty()) return;
        // The triangle's shape, one sample a pixel at its centre.
        ImagePtr shape(pixman_image_create_bits(PIXMAN_a1, r.w, r.h, nullptr, 0));
        if (failed(shape.get(), "a triangle's mask")) return;
        pixman_triangle_t t{fixedPoint(a, r.x, r.y), fixedPoint(b, r.x, r.y), fixedPoint(c, r.x, r.y)};
        pixman_add_triangles(shape.get(), 0, 0, 1, &t);

        // The colour of a triangle is that of its first corner.
        Color4B colour = v[0].color;
        ImagePtr source;
        if (!cmd.texture) {
            source = solidColour(colour);
        } else {
            PixelRect whole{0, 0, cmd.texture->getPixelsWide(), cmd.texture->getPixelsHigh()};
            ImagePtr picture = sourceImage(*cmd.texture, whole);
            if (whole.empty()) return;
            if (failed(picture.get(), "a picture's image")) return;
            source = isWhite(colour) && colour.a == 255 ? std::move(picture)
                                                        : tinted(picture.get(), whole.w, whole.h, colour);
            if (failed(source.get(), "a tinted copy")) return;
            // Texel = M·(pixel − a), M the inverse of the texel steps along the two edges.
            Vec2 ta{v[0].texCoord.x * whole.w, v[0].texCoord.y * whole.h};
            Vec2 tb{v[1].texCoord.x * whole.w, v[1].texCoord.y * whole.h};
            Vec2 tc{v[2].texCoord.x * whole.w, v[2].texCoord.y * whole.h};
            Vec2 e1 = b - a, e2 = c - a, f1 = tb - ta, f2 = tc - ta;
            double det = double(e1.x) * e2.y - double(e1.y) * e2.x;
            if (std::fabs(det) < 1e-9) return;
            // Pixel offsets → edge weights → texels.
            double w1x = e2.y / det, w1y = -e2.x / det, w2x = -e1.y / det, w2y = e1.x / det;
            double m00 = f1.x * w1x + f2.x * w2x, m01 = f1.x * w1y + f2.x * w2y;
            double m10 = f1.y * w1x + f2.y * w2x, m11 = f1.y * w1y + f2.y * w2y;
            // From the corner of the triangle's rectangle, not the clip's (see composite()).
            double ox = bx - a.x, oy = by - a.y;
            pixman_transform_t toTexel{{{fixed(m00), fixed(m01), fixed(ta.x + m00 * ox + m01 * oy)},
                                        {fixed(m10), fixed(m11), fixed(ta.y + m10 * ox + m11 * oy)},
                                        {0, 0, pixman_fixed_1}}};
            pixman_image_set_transform(source.get(), &toTexel);
            pixman_image_set_filter(source.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
        pixman_op_t op = pixmanOp(cmd.blend);
        if (op == PIXMAN_OP_SRC) op = PIXMAN_OP_OVER;
        pixman_image_composite32(op, source.get(), shape.get(), frame_.get(), r.x - bx, r.y - by, 0, 0, r.x, r.y, r.w,
                                 r.h);
    }

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;
    ImagePtr frame_;
    PixelRect whole_;
    PixelRect repaint_;   // the area being painted again
    PixelRect area_;      // the clip inside it
    RenderStats unused_;  // counts outside a frame
    RenderStats* stats_ = &unused_;
    bool loggedFailure_ = false;
    bool areaOpen_ = false, cleared_ = false;
    std::vector<uint32_t> rowTexels_;            // blendTurned()'s samples of one row
    std::vector<uint32_t> tinted_;               // tint()'s texels
    std::vector<PixelRect> tileRuns_, rowRuns_;  // forEachRunOfCells()'s runs
};

}  // namespace

std::unique_ptr<RenderBackend> makePixmanBackend(int widthPx, int heightPx) {
    auto backend = std::make_unique<PixmanRenderBackend>();
    if (!backend->open(widthPx, heightPx)) return nullptr;
    return backend;
}

}  // namespace engine
