#pragma once
// Closed outlines in world coordinates (y up). Every added outline winds
// counter-clockwise, so overlapping parts of one path join under the
// non-zero rule; holes are made with the even-odd rule.

#include <vector>

namespace velloria::assets {

struct Point {
    float x = 0, y = 0;
};

inline Point operator+(Point a, Point b) { return {a.x + b.x, a.y + b.y}; }
inline Point operator-(Point a, Point b) { return {a.x - b.x, a.y - b.y}; }
inline Point operator*(Point a, float s) { return {a.x * s, a.y * s}; }
Point lerp(Point a, Point b, float t);

class Path {
public:
    using Outline = std::vector<Point>;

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
    // Bars along every outline of this path, for drawing rims.
    Path outlineStroke(float width) const;

    const std::vector<Outline>& outlines() const { return outlines_; }
    bool empty() const { return outlines_.empty(); }

private:
    std::vector<Outline> outlines_;
};

}  // namespace velloria::assets
