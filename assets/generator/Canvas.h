#pragma once
// A picture being drawn: premultiplied float RGBA pixels, shapes filled with
// anti-aliased edges. Shapes are given in world coordinates (y up); the view
// says which world point sits at the picture's centre and how many world units
// one pixel spans, so pictures that the game lays over each other can be drawn
// from one shared geometry and still line up.

#include <string>
#include <vector>

#include "Color.h"
#include "Path.h"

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

    int width() const { return width_; }
    int height() const { return height_; }
    const View& view() const { return view_; }
    // An empty canvas of the same size and view.
    Canvas blank() const { return Canvas(width_, height_, view_); }

    void fill(const Path& path, const Paint& paint, FillRule rule = FillRule::NonZero);
    void fillAll(const Paint& paint);
    // Clears what lies under a shape (for masks with cut-outs).
    void erase(const Path& path);
    // Lays another canvas of the same size over this one; with a mask, only
    // where the mask is drawn.
    void drawLayer(const Canvas& layer, const Canvas* mask = nullptr, float opacity = 1.0f);
    // Blends straight-alpha RGBA8 pixels with their top-left corner at pixel (x, y).
    void blendPixels(const unsigned char* rgba, int w, int h, int pitch, int x, int y);

    Point toPixel(Point world) const;
    Point toWorld(Point pixel) const;

    // Straight-alpha RGBA8, row 0 at the top.
    std::vector<unsigned char> toRgba8() const;
    bool savePng(const std::string& path) const;

private:
    void compositeRow(int y, const std::vector<float>& coverage, int x0, int x1, const Paint& paint);
    void eraseRow(int y, const std::vector<float>& coverage, int x0, int x1);
    // Scan-converts a path and hands each row's coverage to `row`.
    template <typename RowFn>
    void rasterise(const Path& path, FillRule rule, RowFn row);

    int width_, height_;
    View view_;
    std::vector<float> px_;  // premultiplied RGBA
};

}  // namespace velloria::assets
