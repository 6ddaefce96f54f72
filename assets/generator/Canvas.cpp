#include "Canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace velloria::assets {

namespace {

constexpr int kSubRows = 5;  // vertical samples per pixel row

struct Edge {
    float x0, y0, x1, y1;  // pixel space, y0 < y1
    int winding;
};

float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

Color evaluate(const Paint& paint, Point world) {
    if (paint.kind == Paint::Kind::Solid) return paint.from;
    float t = 0;
    if (paint.kind == Paint::Kind::Linear) {
        Point d = paint.end - paint.start;
        float len2 = d.x * d.x + d.y * d.y;
        if (len2 > 0) t = ((world.x - paint.start.x) * d.x + (world.y - paint.start.y) * d.y) / len2;
    } else {
        Point d = paint.end - paint.start;
        float radius = std::hypot(d.x, d.y);
        if (radius > 0) t = std::hypot(world.x - paint.start.x, world.y - paint.start.y) / radius;
    }
    return paint.from.mix(paint.to, clamp01(t));
}

}  // namespace

Paint Paint::linear(Color a, Point pa, Color b, Point pb) {
    Paint p(a);
    p.kind = Kind::Linear;
    p.to = b;
    p.start = pa;
    p.end = pb;
    return p;
}

Paint Paint::radial(Color centre, Point c, Color rim, float radius) {
    Paint p(centre);
    p.kind = Kind::Radial;
    p.to = rim;
    p.start = c;
    p.end = {c.x + radius, c.y};
    return p;
}

Canvas::Canvas(int width, int height) : Canvas(width, height, View{width * 0.5f, height * 0.5f, 1.0f}) {}

Canvas::Canvas(int width, int height, View view)
    : width_(width), height_(height), view_(view), px_(std::size_t(width) * height * 4, 0.0f) {}

Point Canvas::toPixel(Point w) const {
    return {(w.x - view_.centreX) / view_.unitsPerPixel + width_ * 0.5f,
            height_ * 0.5f - (w.y - view_.centreY) / view_.unitsPerPixel};
}

Point Canvas::toWorld(Point p) const {
    return {(p.x - width_ * 0.5f) * view_.unitsPerPixel + view_.centreX,
            (height_ * 0.5f - p.y) * view_.unitsPerPixel + view_.centreY};
}

template <typename RowFn>
void Canvas::rasterise(const Path& path, FillRule rule, RowFn row) {
    std::vector<Edge> edges;
    float top = 1e9f, bottom = -1e9f, left = 1e9f, right = -1e9f;
    for (const auto& outline : path.outlines()) {
        for (std::size_t i = 0; i < outline.size(); ++i) {
            Point a = toPixel(outline[i]);
            Point b = toPixel(outline[(i + 1) % outline.size()]);
            left = std::min({left, a.x, b.x});
            right = std::max({right, a.x, b.x});
            if (a.y == b.y) continue;
            if (a.y < b.y)
                edges.push_back({a.x, a.y, b.x, b.y, 1});
            else
                edges.push_back({b.x, b.y, a.x, a.y, -1});
            top = std::min(top, std::min(a.y, b.y));
            bottom = std::max(bottom, std::max(a.y, b.y));
        }
    }
    if (edges.empty()) return;
    std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    const int rowBegin = std::max(0, int(std::floor(top)));
    const int rowEnd = std::min(height_, int(std::ceil(bottom)) + 1);
    const int colBegin = std::max(0, int(std::floor(left)));
    const int colEnd = std::min(width_, int(std::ceil(right)) + 1);
    if (rowBegin >= rowEnd || colBegin >= colEnd) return;

    std::vector<float> coverage(std::size_t(width_) + 1, 0.0f);
    std::vector<const Edge*> active;
    std::vector<std::pair<float, int>> crossings;
    std::size_t nextEdge = 0;
    const float weight = 1.0f / kSubRows;
    for (int y = rowBegin; y < rowEnd; ++y) {
        std::fill(coverage.begin() + colBegin, coverage.begin() + colEnd, 0.0f);
        for (int s = 0; s < kSubRows; ++s) {
            const float sy = float(y) + (float(s) + 0.5f) / kSubRows;
            while (nextEdge < edges.size() && edges[nextEdge].y0 <= sy) active.push_back(&edges[nextEdge++]);
            active.erase(std::remove_if(active.begin(), active.end(), [sy](const Edge* e) { return e->y1 <= sy; }),
                         active.end());
            crossings.clear();
            for (const Edge* e : active) {
                if (e->y0 > sy) continue;
                float t = (sy - e->y0) / (e->y1 - e->y0);
                crossings.push_back({e->x0 + (e->x1 - e->x0) * t, e->winding});
            }
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
                winding += (rule == FillRule::NonZero) ? crossings[i].second : 1;
                bool inside = (rule == FillRule::NonZero) ? winding != 0 : (winding % 2) != 0;
                if (!inside) continue;
                float xa = std::max(crossings[i].first, float(colBegin));
                float xb = std::min(crossings[i + 1].first, float(colEnd));
                if (xb <= xa) continue;
                int ia = int(xa), ib = int(xb);
                if (ia == ib) {
                    coverage[ia] += (xb - xa) * weight;
                } else {
                    coverage[ia] += (float(ia + 1) - xa) * weight;
                    for (int x = ia + 1; x < ib; ++x) coverage[x] += weight;
                    if (ib < width_) coverage[ib] += (xb - float(ib)) * weight;
                }
            }
        }
        row(y, coverage, colBegin, colEnd);
    }
}

void Canvas::fill(const Path& path, const Paint& paint, FillRule rule) {
    rasterise(path, rule,
              [&](int y, const std::vector<float>& cov, int x0, int x1) { compositeRow(y, cov, x0, x1, paint); });
}

void Canvas::erase(const Path& path) {
    rasterise(path, FillRule::NonZero,
              [&](int y, const std::vector<float>& cov, int x0, int x1) { eraseRow(y, cov, x0, x1); });
}

void Canvas::eraseRow(int y, const std::vector<float>& coverage, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        float keep = 1.0f - std::min(coverage[x], 1.0f);
        float* d = &px_[(std::size_t(y) * width_ + x) * 4];
        for (int c = 0; c < 4; ++c) d[c] *= keep;
    }
}

void Canvas::fillAll(const Paint& paint) {
    std::vector<float> coverage(std::size_t(width_) + 1, 1.0f);
    for (int y = 0; y < height_; ++y) compositeRow(y, coverage, 0, width_, paint);
}

void Canvas::compositeRow(int y, const std::vector<float>& coverage, int x0, int x1, const Paint& paint) {
    for (int x = x0; x < x1; ++x) {
        float c = std::min(coverage[x], 1.0f);
        if (c <= 0.0f) continue;
        Color col = paint.kind == Paint::Kind::Solid ? paint.from : evaluate(paint, toWorld({x + 0.5f, y + 0.5f}));
        float a = col.a * c;
        float* d = &px_[(std::size_t(y) * width_ + x) * 4];
        d[0] = col.r * a + d[0] * (1 - a);
        d[1] = col.g * a + d[1] * (1 - a);
        d[2] = col.b * a + d[2] * (1 - a);
        d[3] = a + d[3] * (1 - a);
    }
}

void Canvas::drawLayer(const Canvas& layer, const Canvas* mask, float opacity) {
    if (layer.width_ != width_ || layer.height_ != height_) return;
    if (mask && (mask->width_ != width_ || mask->height_ != height_)) return;
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        float k = opacity * (mask ? mask->px_[i + 3] : 1.0f);
        if (k <= 0) continue;
        const float* s = &layer.px_[i];
        float a = s[3] * k;
        px_[i] = s[0] * k + px_[i] * (1 - a);
        px_[i + 1] = s[1] * k + px_[i + 1] * (1 - a);
        px_[i + 2] = s[2] * k + px_[i + 2] * (1 - a);
        px_[i + 3] = a + px_[i + 3] * (1 - a);
    }
}

void Canvas::blendPixels(const unsigned char* rgba, int w, int h, int pitch, int x0, int y0) {
    for (int y = 0; y < h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= height_) continue;
        for (int x = 0; x < w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= width_) continue;
            const unsigned char* s = rgba + std::size_t(y) * pitch + std::size_t(x) * 4;
            float a = s[3] / 255.0f;
            if (a <= 0) continue;
            float* d = &px_[(std::size_t(ty) * width_ + tx) * 4];
            d[0] = s[0] / 255.0f * a + d[0] * (1 - a);
            d[1] = s[1] / 255.0f * a + d[1] * (1 - a);
            d[2] = s[2] / 255.0f * a + d[2] * (1 - a);
            d[3] = a + d[3] * (1 - a);
        }
    }
}

std::vector<unsigned char> Canvas::toRgba8() const {
    std::vector<unsigned char> out(px_.size());
    for (std::size_t i = 0; i < px_.size(); i += 4) {
        float a = clamp01(px_[i + 3]);
        unsigned char alpha = static_cast<unsigned char>(std::lround(a * 255.0f));
        for (int c = 0; c < 3; ++c) {
            float v = alpha ? clamp01(px_[i + c] / a) : 0.0f;
            out[i + c] = alpha ? static_cast<unsigned char>(std::lround(v * 255.0f)) : 0;
        }
        out[i + 3] = alpha;
    }
    return out;
}

bool Canvas::savePng(const std::string& path) const {
    std::vector<unsigned char> rgba = toRgba8();
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width_, height_, 32, width_ * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace velloria::assets
