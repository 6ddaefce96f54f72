/*
 * Builds shapes out of closed outlines made of straight lines and cubic curves. The simple shapes
 * end in addCounterClockwise, which gives their outlines one common direction, and strokes are
 * piles of overlapping simple pieces: arcStroke feeds points to stroke, which lays down one
 * taperedSegment after another. Under a non-zero winding fill, equal directions make such overlaps
 * merge instead of cutting holes. Shapes append to outlines_ and return the path, so calls can be
 * chained. Counter-clockwise here assumes that y points up.
 */
#include "Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velloria::assets {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;
// Control distance of a cubic quarter circle of radius 1.
constexpr float kQuarter = 0.5522847f;

Segment line(Point to) { return {false, to, to, to}; }
Segment curve(Point c1, Point c2, Point to) { return {true, c1, c2, to}; }

}  // namespace

Point lerp(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Shoelace sum, positive for a counter-clockwise outline: the square (0,0), (1,0), (1,1), (0,1)
// gives 1. With curves it measures the control polygon, so rely on the sign rather than the size.
float Outline::signedArea() const {
    float a = 0;
    Point p = start;
    for (const Segment& s : segments) {
        // The control polygon turns the same way as the curve it controls.
        for (Point q : s.curve ? std::vector<Point>{s.c1, s.c2, s.to} : std::vector<Point>{s.to}) {
            a += p.x * q.y - q.x * p.y;
            p = q;
        }
    }
    a += p.x * start.y - start.x * p.y;
    return a * 0.5f;
}

// Walks the segments from last to first. Each one now ends where it used to begin, and c1 and c2
// swap because c1 belongs to the end the curve leaves.
Outline Outline::reversed() const {
    Outline r;
    if (segments.empty()) return {start, {}};
    r.start = segments.back().to;
    for (std::size_t i = segments.size(); i-- > 0;) {
        const Point from = i == 0 ? start : segments[i - 1].to;
        const Segment& s = segments[i];
        r.segments.push_back({s.curve, s.c2, s.c1, from});
    }
    return r;
}

Path& Path::addCounterClockwise(Outline outline) {
    if (outline.segments.empty()) return *this;
    if (outline.signedArea() < 0) outline = outline.reversed();
    outlines_.push_back(std::move(outline));
    return *this;
}

// Keeps the direction the caller drew, where addCounterClockwise would turn a clockwise outline
// round.
Path& Path::addRaw(Outline outline) {
    if (!outline.segments.empty()) outlines_.push_back(std::move(outline));
    return *this;
}

Path& Path::polygon(std::vector<Point> points) {
    if (points.size() < 3) return *this;
    Outline o{points.front(), {}};
    for (std::size_t i = 1; i < points.size(); ++i) o.segments.push_back(line(points[i]));
    o.segments.push_back(line(points.front()));
    return addCounterClockwise(std::move(o));
}

Path& Path::rect(float x, float y, float w, float h) {
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::roundRect(float x, float y, float w, float h, float radius) {
    // At most half of the shorter side: 10 x 40 with radius 8 gets 5, and its short edges shrink
    // to nothing. A radius of half a unit or less is drawn as a plain rectangle.
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    if (radius <= 0.5f) return rect(x, y, w, h);
    const float r = radius, k = radius * kQuarter;
    const float l = x, b = y, rt = x + w, t = y + h;
    Outline o{{l + r, b}, {}};
    o.segments = {line({rt - r, b}), curve({rt - r + k, b}, {rt, b + r - k}, {rt, b + r}),
                  line({rt, t - r}), curve({rt, t - r + k}, {rt - r + k, t}, {rt - r, t}),
                  line({l + r, t}),  curve({l + r - k, t}, {l, t - r + k}, {l, t - r}),
                  line({l, b + r}),  curve({l, b + r - k}, {l + r - k, b}, {l + r, b})};
    return addCounterClockwise(std::move(o));
}

// Points of the unit circle are scaled, turned and then moved. Control points can go through the
// same mapping because an affine change of a cubic's controls changes the whole curve alike.
Path& Path::ellipse(Point c, float rx, float ry, float rotationDegrees) {
    const float rot = rotationDegrees * kDegrees, cs = std::cos(rot), sn = std::sin(rot);
    auto at = [&](float ux, float uy) {
        const float x = ux * rx, y = uy * ry;
        return Point{c.x + x * cs - y * sn, c.y + x * sn + y * cs};
    };
    const float k = kQuarter;
    Outline o{at(1, 0), {}};
    o.segments = {curve(at(1, k), at(k, 1), at(0, 1)), curve(at(-k, 1), at(-1, k), at(-1, 0)),
                  curve(at(-1, -k), at(-k, -1), at(0, -1)), curve(at(k, -1), at(1, -k), at(1, 0))};
    return addCounterClockwise(std::move(o));
}

Path& Path::taperedSegment(Point a, Point b, float ra, float rb) {
    Point d = b - a;
    float len = std::hypot(d.x, d.y);
    // A very short segment has no usable direction, and its length may be zero, which must not be
    // divided by; the two circles alone then cover it.
    if (len > 0.01f) {
        Point n = {-d.y / len, d.x / len};
        polygon({a + n * ra, a - n * ra, b - n * rb, b + n * rb});
    }
    circle(a, ra);
    return circle(b, rb);
}

Path& Path::stroke(const std::vector<Point>& points, float width) {
    const float r = width * 0.5f;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) taperedSegment(points[i], points[i + 1], r, r);
    if (points.size() == 1) circle(points[0], r);
    return *this;
}

Path& Path::arcStroke(Point c, float r, float from, float to, float width) {
    std::vector<Point> pts;
    // About one piece per 6 degrees: 90 degrees give 15, and a short arc still gets 4. from may be
    // greater than to.
    const int n = std::max(4, int(std::fabs(to - from) / 6.0f));
    for (int i = 0; i <= n; ++i) {
        float a = (from + (to - from) * float(i) / float(n)) * kDegrees;
        pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return stroke(pts, width);
}

Path& Path::star(Point c, float outer, float inner, int points, float rotationDegrees) {
    std::vector<Point> pts;
    for (int i = 0; i < points * 2; ++i) {
        float rr = (i % 2 == 0) ? outer : inner;
        // Corners come every 180 / points degrees: with 5 points that is 36. The first tip lies at
        // rotationDegrees, where 90 is straight up.
        float a = (rotationDegrees + 180.0f * float(i) / float(points)) * kDegrees;
        pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Path& Path::heart(Point c, float s) {
    std::vector<Point> pts;
    for (int i = 0; i < 120; ++i) {
        float t = 2.0f * std::numbers::pi_v<float> * float(i) / 120.0f;
        float x = 16.0f * std::pow(std::sin(t), 3.0f);
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        // The curve spans -16 to 16 across, so dividing by 32 makes the heart s wide; adding 2
        // roughly centres it in height, the lowest point going from -17 to -15.
        pts.push_back({c.x + x * s / 32.0f, c.y + (y + 2.0f) * s / 32.0f});
    }
    return polygon(std::move(pts));
}

Path& Path::teardrop(Point tip, float length, float radius) {
    // Puts the lowest point of the round part exactly length below the tip.
    Point centre = {tip.x, tip.y - length + radius};
    std::vector<Point> pts{tip};
    float half = std::asin(std::min(1.0f, radius / std::max(radius, length - radius)));
    for (int i = 0; i <= 48; ++i) {
        float a =
            (std::numbers::pi_v<float> / 2 + half) + (2 * std::numbers::pi_v<float> - 2 * half) * float(i) / 48.0f;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Path& Path::blob(const std::vector<Point>& p) {
    const std::size_t n = p.size();
    if (n < 3) return *this;
    // Each Catmull-Rom span is exactly a cubic with these controls.
    Outline o{p[0], {}};
    for (std::size_t i = 0; i < n; ++i) {
        // Indexes wrap, so the curve closes through all points. On the square (0,0), (6,0), (6,6),
        // (0,6) the first span gets controls (1,-1) and (5,-1), bulging outwards a little.
        const Point& p0 = p[(i + n - 1) % n];
        const Point& p1 = p[i];
        const Point& p2 = p[(i + 1) % n];
        const Point& p3 = p[(i + 2) % n];
        o.segments.push_back(curve(p1 + (p2 - p0) * (1.0f / 6), p2 - (p3 - p1) * (1.0f / 6), p2));
    }
    return addCounterClockwise(std::move(o));
}

Path& Path::add(const Path& other) {
    outlines_.insert(outlines_.end(), other.outlines_.begin(), other.outlines_.end());
    return *this;
}

}  // namespace velloria::assets
