#pragma once
// A picture being drawn with cairo: premultiplied 8-bit RGBA, shapes filled and
// stroked with anti-aliased edges. Shapes are given in world coordinates
// (y up); the view says which world point sits at the picture's centre and how
// many world units one pixel spans, so pictures that the game lays over each
// other can be drawn from one shared geometry and still line up.

#include <string>
#include <vector>

#include "Color.h"
#include "Path.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace velloria::assets {

struct View {
    float centreX = 0, centreY = 0;  // world point at the picture's centre
    float unitsPerPixel = 1;
};

struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind kind = Kind::Solid;
    Color from, to;
    Point start, end;  // linear: colour runs from start to end; radial: centre and a rim point

    Paint(Color c) : from(c), to(c) {}  // NOLINT: a colour is a solid paint
    static Paint linear(Color a, Point pa, Color b, Point pb);
    static Paint radial(Color centre, Point c, Color rim, float radius);
};

enum class FillRule { NonZero, EvenOdd };

class Canvas {
public:
    Canvas(int width, int height);  // world = pixels, origin bottom-left
    Canvas(int width, int height, View view);
    ~Canvas();
    Canvas(Canvas&& other) noexcept;
    Canvas& operator=(Canvas&& other) noexcept;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const View& view() const { return view_; }
    // An empty canvas of the same size and view.
    Canvas blank() const { return Canvas(width_, height_, view_); }

    void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    // A line of the given width (world units) along every outline, round joins.
    void stroke(const Path& path, const Paint& paint, float width);
    void fillAll(const Paint& paint);
    // Clears what lies under a shape (for masks with cut-outs).
    void erase(const Path& path);
    // Lays another canvas of the same size over this one; with a mask, only
    // where the mask is drawn.
    void drawLayer(const Canvas& layer, const Canvas* mask = nullptr, float opacity = 1.0f);

    Point toPixel(Point world) const;
    Point toWorld(Point pixel) const;

    // Straight-alpha RGBA8, row 0 at the top.
    std::vector<unsigned char> toRgba8() const;
    bool savePng(const std::string& path) const;

private:
    void tracePath(const Path& path);
    void setSource(const Paint& paint);
    void release();

    int width_, height_;
    View view_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace velloria::assets
