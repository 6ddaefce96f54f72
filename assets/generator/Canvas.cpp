/*
 * Draws paths into a cairo image surface and turns the result into RGBA bytes or a PNG. The
 * constructor installs a world-to-pixel matrix on the context, so drawing calls pass world
 * coordinates straight through. A fill or stroke traces the path, loads the paint as cairo's
 * source and then draws. On the way out, toRgba8 undoes cairo's premultiplied alpha and savePng
 * hands those bytes to libpng. The surface and its context are owned as a pair: they move together
 * and are null in a moved-from canvas.
 */
#include "Canvas.h"

#include <cairo.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

namespace velloria::assets {

// Paint(a) puts a in both from and to, so to has to be overwritten afterwards.
Paint Paint::linear(Color a, Point pa, Color b, Point pb) {
    Paint p(a);
    p.kind = Kind::Linear;
    p.to = b;
    p.start = pa;
    p.end = pb;
    return p;
}

// The radius is kept as a rim point straight to the right of the centre; setSource gets it back as
// a distance. Centre (10, 20) with radius 5 stores end (15, 20).
Paint Paint::radial(Color centre, Point c, Color rim, float radius) {
    Paint p(centre);
    p.kind = Kind::Radial;
    p.to = rim;
    p.start = c;
    p.end = {c.x + radius, c.y};
    return p;
}

// With the view centred on half the size at one unit per pixel, world (0, 0) lands on the
// bottom-left corner: for 420 x 640 that is pixel (0, 640).
Canvas::Canvas(int width, int height) : Canvas(width, height, View{width * 0.5f, height * 0.5f, 1.0f}) {}

Canvas::Canvas(int width, int height, View view)
    : width_(width),
      height_(height),
      view_(view),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
      cr_(cairo_create(surface_)) {
    // World to pixels: centre of the view at the centre of the picture, y flipped.
    const double k = 1.0 / view.unitsPerPixel;
    cairo_matrix_t m;
    // Example: 200 x 100 pixels, view centre (10, 20), 0.5 units per pixel. Then k is 2 and the
    // offsets are 80 and 90, so the view centre maps to (2*10 + 80, -2*20 + 90) = (100, 50), the
    // middle of the picture. unitsPerPixel must not be zero.
    cairo_matrix_init(&m, k, 0, 0, -k, width * 0.5 - view.centreX * k, height * 0.5 + view.centreY * k);
    cairo_set_matrix(cr_, &m);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Canvas::~Canvas() { release(); }

// Taking the handles and leaving null behind keeps the two destructors from dropping the same
// cairo references twice.
Canvas::Canvas(Canvas&& other) noexcept
    : width_(other.width_),
      height_(other.height_),
      view_(other.view_),
      surface_(std::exchange(other.surface_, nullptr)),
      cr_(std::exchange(other.cr_, nullptr)) {}

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this != &other) {
        // The old handles must go before they are overwritten, or they would leak; the self check
        // above keeps this from destroying the handles about to be taken.
        release();
        width_ = other.width_;
        height_ = other.height_;
        view_ = other.view_;
        surface_ = std::exchange(other.surface_, nullptr);
        cr_ = std::exchange(other.cr_, nullptr);
    }
    return *this;
}

// Nulling both handles makes a second call harmless, which the move assignment and the destructor
// rely on.
void Canvas::release() {
    if (cr_) cairo_destroy(cr_);
    if (surface_) cairo_surface_destroy(surface_);
    cr_ = nullptr;
    surface_ = nullptr;
}

// The same mapping as the constructor's matrix, written out for callers. Change the two together,
// and toWorld, its inverse, with them.
Point Canvas::toPixel(Point w) const {
    return {(w.x - view_.centreX) / view_.unitsPerPixel + width_ * 0.5f,
            height_ * 0.5f - (w.y - view_.centreY) / view_.unitsPerPixel};
}

Point Canvas::toWorld(Point p) const {
    return {(p.x - width_ * 0.5f) * view_.unitsPerPixel + view_.centreX,
            (height_ * 0.5f - p.y) * view_.unitsPerPixel + view_.centreY};
}

void Canvas::tracePath(const Path& path) {
    // Drops any path left on the context, which would otherwise be drawn along with this one.
    cairo_new_path(cr_);
    for (const Outline& o : path.outlines()) {
        cairo_move_to(cr_, o.start.x, o.start.y);
        for (const Segment& s : o.segments) {
            if (s.curve)
                cairo_curve_to(cr_, s.c1.x, s.c1.y, s.c2.x, s.c2.y, s.to.x, s.to.y);
            else
                cairo_line_to(cr_, s.to.x, s.to.y);
        }
        // Outlines are closed here, so a stroke also runs along the edge from the last point back
        // to the start.
        cairo_close_path(cr_);
    }
}

void Canvas::setSource(const Paint& paint) {
    if (paint.kind == Paint::Kind::Solid) {
        cairo_set_source_rgba(cr_, paint.from.r, paint.from.g, paint.from.b, paint.from.a);
        return;
    }
    cairo_pattern_t* pattern = nullptr;
    if (paint.kind == Paint::Kind::Linear) {
        pattern = cairo_pattern_create_linear(paint.start.x, paint.start.y, paint.end.x, paint.end.y);
    } else {
        const double radius = std::hypot(paint.end.x - paint.start.x, paint.end.y - paint.start.y);
        pattern = cairo_pattern_create_radial(paint.start.x, paint.start.y, 0, paint.start.x, paint.start.y, radius);
    }
    cairo_pattern_add_color_stop_rgba(pattern, 0, paint.from.r, paint.from.g, paint.from.b, paint.from.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, paint.to.r, paint.to.g, paint.to.b, paint.to.a);
    // Beyond the two stops the end colours carry on, so a shape larger than its gradient is still
    // painted throughout.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_set_source(cr_, pattern);  // the pattern's points are read in world units
    // cairo_set_source took its own reference, so this gives up just the one from creation.
    cairo_pattern_destroy(pattern);
}

void Canvas::fill(const Path& path, const Paint& paint, FillRule rule) {
    if (path.empty()) return;
    tracePath(path);
    setSource(paint);
    // The rule stays set on the context, so it is chosen again for each fill and does not depend
    // on the call before.
    cairo_set_fill_rule(cr_, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
}

void Canvas::stroke(const Path& path, const Paint& paint, float width) {
    if (path.empty() || width <= 0) return;
    tracePath(path);
    setSource(paint);
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
}

void Canvas::fillAll(const Paint& paint) {
    setSource(paint);
    cairo_paint(cr_);
}

void Canvas::erase(const Path& path) {
    if (path.empty()) return;
    tracePath(path);
    // The clear operator would otherwise stay on the context and make later fills erase. The path
    // is not part of the saved state, so tracing it before the save is fine.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

// A size mismatch draws nothing and reports nothing. Views are not compared: layers are matched
// pixel by pixel, whatever world they show.
void Canvas::drawLayer(const Canvas& layer, const Canvas* mask, float opacity) {
    if (layer.width_ != width_ || layer.height_ != height_) return;
    if (mask && (mask->width_ != width_ || mask->height_ != height_)) return;
    cairo_surface_flush(layer.surface_);
    cairo_save(cr_);
    // Layers are already in pixels; under the world matrix they would come out scaled and upside
    // down.
    cairo_identity_matrix(cr_);
    if (mask) {
        cairo_surface_flush(mask->surface_);
        // cairo_mask_surface takes no opacity, so the masked layer is first composed in a group,
        // which then becomes the source for the paint with opacity below. The mask counts by its
        // alpha, not its colour.
        cairo_push_group(cr_);
        cairo_set_source_surface(cr_, layer.surface_, 0, 0);
        cairo_mask_surface(cr_, mask->surface_, 0, 0);
        cairo_pop_group_to_source(cr_);
    } else {
        cairo_set_source_surface(cr_, layer.surface_, 0, 0);
    }
    cairo_paint_with_alpha(cr_, opacity);
    cairo_restore(cr_);
}

std::vector<unsigned char> Canvas::toRgba8() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> out(std::size_t(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const unsigned char* row = data + std::size_t(y) * stride;
        for (int x = 0; x < width_; ++x) {
            std::uint32_t argb;
            std::memcpy(&argb, row + std::size_t(x) * 4, 4);  // native-endian premultiplied ARGB
            const unsigned a = argb >> 24;
            unsigned char* d = &out[(std::size_t(y) * width_ + x) * 4];
            d[3] = static_cast<unsigned char>(a);
            // The buffer starts zeroed, so a fully transparent pixel stays 0, 0, 0, 0 and the
            // division below cannot meet a zero alpha.
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                const unsigned v = (argb >> (16 - 8 * c)) & 0xff;
                // Adding a / 2 rounds to nearest: alpha 128 with stored value 64 gives (16320 +
                // 64) / 128 = 128. The cap keeps the result within a byte.
                d[c] = static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a));
            }
        }
    }
    return out;
}

namespace {

// libpng reports errors by a jump back here: nothing of this frame changes after the setjmp.
bool writePng(png_structp png, png_infop info, FILE* file, const unsigned char* rgba, int width, int height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGBA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Rows stored unfiltered: the pack's flat colours deflate as well that way as
    // with libpng's adaptive filters, and unfiltered rows decode some three times
    // faster, which every screen's loading time sees.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    // The cast comes first so that the row offset is computed in size_t rather than int.
    for (int y = 0; y < height; ++y) png_write_row(png, rgba + static_cast<size_t>(y) * width * 4);
    png_write_end(png, info);
    return true;
}

}  // namespace

// The buffer, the file and the libpng structs belong to this function, so they are freed here even
// when writePng is left by a jump. Opening the file empties an existing one, and a failed write
// can leave a partial file behind.
bool Canvas::savePng(const std::string& path) const {
    std::vector<unsigned char> rgba = toRgba8();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool written = info && writePng(png, info, file.get(), rgba.data(), width_, height_);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Buffered bytes may reach the disk only at fclose, so its result counts as part of success.
    // After a failed write the file is not released here and the unique_ptr closes it.
    return written && std::fclose(file.release()) == 0;
}

}  // namespace velloria::assets
