#include "Path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace velloria::assets {

namespace {

constexpr float kDegrees = std::numbers::pi_v<float> / 180.0f;

float signedArea(const Path::Outline& o) {
    float a = 0;
    for (std::size_t i = 0; i < o.size(); ++i) {
        const Point& p = o[i];
        const Point& q = o[(i + 1) % o.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return a * 0.5f;
}

int segmentsFor(float radius) { return std::clamp(int(radius * 0.9f) + 12, 12, 96); }

}  // namespace

Point lerp(Point a, Point b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

Path& Path::polygon(std::vector<Point> points) {
    if (points.size() < 3) return *this;
    if (signedArea(points) < 0) std::reverse(points.begin(), points.end());
    outlines_.push_back(std::move(points));
    return *this;
}

Path& Path::rect(float x, float y, float w, float h) {
    return polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
}

Path& Path::roundRect(float x, float y, float w, float h, float radius) {
    radius = std::min({radius, w * 0.5f, h * 0.5f});
    if (radius <= 0.5f) return rect(x, y, w, h);
    std::vector<Point> pts;
    const int n = segmentsFor(radius) / 4 + 3;
    const Point corners[4] = {{x + w - radius, y + radius},
                              {x + w - radius, y + h - radius},
                              {x + radius, y + h - radius},
                              {x + radius, y + radius}};
    const float starts[4] = {-90, 0, 90, 180};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= n; ++i) {
            float a = (starts[c] + 90.0f * float(i) / float(n)) * kDegrees;
            pts.push_back({corners[c].x + radius * std::cos(a), corners[c].y + radius * std::sin(a)});
        }
    return polygon(std::move(pts));
}

Path& Path::ellipse(Point c, float rx, float ry, float rotationDegrees) {
    std::vector<Point> pts;
    const int n = segmentsFor(std::max(rx, ry));
    const float rot = rotationDegrees * kDegrees;
    for (int i = 0; i < n; ++i) {
        float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
        float x = rx * std::cos(a), y = ry * std::sin(a);
        pts.push_back({c.x + x * std::cos(rot) - y * std::sin(rot), c.y + x * std::sin(rot) + y * std::cos(rot)});
    }
    return polygon(std::move(pts));
}

Path& Path::taperedSegment(Point a, Point b, float ra, float rb) {
    Point d = b - a;
    float len = std::hypot(d.x, d.y);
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
        float a = (rotationDegrees + 180.0f * float(i) / float(points)) * kDegrees;
        pts.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Path& Path::heart(Point c, float s) {
    std::vector<Point> pts;
    for (int i = 0; i < 72; ++i) {
        float t = 2.0f * std::numbers::pi_v<float> * float(i) / 72.0f;
        float x = 16.0f * std::pow(std::sin(t), 3.0f);
        float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t);
        pts.push_back({c.x + x * s / 32.0f, c.y + (y + 2.0f) * s / 32.0f});
    }
    return polygon(std::move(pts));
}

Path& Path::teardrop(Point tip, float length, float radius) {
    Point centre = {tip.x, tip.y - length + radius};
    std::vector<Point> pts{tip};
    float half = std::asin(std::min(1.0f, radius / std::max(radius, length - radius)));
    for (int i = 0; i <= 24; ++i) {
        float a =
            (std::numbers::pi_v<float> / 2 + half) + (2 * std::numbers::pi_v<float> - 2 * half) * float(i) / 24.0f;
        pts.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Path& Path::blob(const std::vector<Point>& p) {
    const std::size_t n = p.size();
    if (n < 3) return *this;
    std::vector<Point> pts;
    for (std::size_t i = 0; i < n; ++i) {
        const Point& p0 = p[(i + n - 1) % n];
        const Point& p1 = p[i];
        const Point& p2 = p[(i + 1) % n];
        const Point& p3 = p[(i + 2) % n];
        for (int s = 0; s < 10; ++s) {
            float t = float(s) / 10.0f, t2 = t * t, t3 = t2 * t;
            auto f = [&](float a, float b, float c, float d) {
                return 0.5f * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
            };
            pts.push_back({f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)});
        }
    }
    return polygon(std::move(pts));
}

Path Path::outlineStroke(float width) const {
    Path rim;
    for (const auto& o : outlines_) {
        std::vector<Point> closed = o;
        closed.push_back(o.front());
        rim.stroke(closed, width);
    }
    return rim;
}

Path& Path::add(const Path& other) {
    outlines_.insert(outlines_.end(), other.outlines_.begin(), other.outlines_.end());
    return *this;
}

}  // namespace velloria::assets
