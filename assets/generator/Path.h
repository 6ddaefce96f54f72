#pragma once
// Closed outlines in world coordinates (y up), made of straight lines and
// cubic curves. Every shape added through the builders winds counter-clockwise,
// so overlapping parts of one path join under the non-zero rule; holes are
// made with the even-odd rule (or, for glyphs, kept by their own winding).

#include <vector>

namespace velloria::assets {

struct Point {
    float x = 0, y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
Point lerp(Point a, Point b, float t);

// One step of an outline: a line to `to`, or a cubic curve through c1 and c2.
struct Segment {
    bool curve = false;
    Point c1, c2, to;
};

struct Outline {
    Point start;
    std::vector<Segment> segments;  // the last one ends back at start (closed)

    // Signed area of the control polygon: > 0 when counter-clockwise.
    float signedArea() const;
    Outline reversed() const;
};

class Path {
public:
    Path& polygon(std::vector<Point> points);
    Path& rect(float x, float y, float w, float h);
    Path& roundRect(float x, float y, float w, float h, float radius);
    Path& ellipse(Point centre, float rx, float ry, float rotationDegrees = 0);
    Path& circle(Point centre, float r) { return ellipse(centre, r, r); }
    // A bar from a to b whose width goes from 2*ra to 2*rb, with round ends.
    Path& taperedSegment(Point a, Point b, float ra, float rb);
    Path& stroke(const std::vector<Point>& points, float width);
    Path& arcStroke(Point centre, float r, float fromDegrees, float toDegrees, float width);
    Path& star(Point centre, float outer, float inner, int points, float rotationDegrees = 90);
    Path& heart(Point centre, float size);
    Path& teardrop(Point tip, float length, float radius);  // tip on top, round end below
    // A smooth outline through control points (closed Catmull-Rom curve).
    Path& blob(const std::vector<Point>& points);
    Path& add(const Path& other);
    // An outline kept with its own winding (glyphs carry their holes that way).
    Path& addRaw(Outline outline);

    // Every point (curve controls too) moved by an affine map; the winding of
    // each outline is made counter-clockwise again, so a mirrored shape still
    // joins its neighbours.
    template <typename Map>
    Path mapped(Map map) const {
        Path out;
        for (const Outline& o : outlines_) {
            Outline m{map(o.start), {}};
            for (const Segment& s : o.segments) m.segments.push_back({s.curve, map(s.c1), map(s.c2), map(s.to)});
            out.addCounterClockwise(std::move(m));
        }
        return out;
    }

    const std::vector<Outline>& outlines() const { return outlines_; }
    bool empty() const { return outlines_.empty(); }

private:
    Path& addCounterClockwise(Outline outline);

    std::vector<Outline> outlines_;
};

}  // namespace velloria::assets
