// Full-screen backgrounds: opaque, simple shapes, room left where the screens
// put their buttons and grids.

#include <cmath>

#include "Drawing.h"
#include "PictureJob.h"
#include "Random.h"

namespace velloria::assets {

namespace {

// Paints the backdrops, one painter for each theme, chosen by the job's "theme" text in the
// dispatcher that the recipe book receives. Each painter covers the whole canvas first and then
// lays shapes over it, so the order of the fills is the depth order. The origin is at the bottom
// and y grows upwards; positions are mostly fractions of the canvas, while many sizes are fixed.
// Scattered details come from a Random with a constant seed, local to its painter, so adding or
// moving a draw changes the details drawn after it.
void cloud(Canvas& c, Point o, float s, float alpha = 0.9f) {
    c.fill(Path()
               .circle(o, s * 0.5f)
               .circle({o.x - s * 0.55f, o.y - s * 0.12f}, s * 0.36f)
               .circle({o.x + s * 0.55f, o.y - s * 0.14f}, s * 0.34f)
               .roundRect(o.x - s * 0.9f, o.y - s * 0.45f, s * 1.8f, s * 0.4f, s * 0.2f),
           Color::white().withAlpha(alpha));
}

// The petals sit 0.5s from the middle with radius 0.4s, which leaves a hole of radius 0.1s between
// them. The yellow disc of 0.32s goes on last to cover it, and the whole flower reaches 0.9s from
// o.
void flowerDot(Canvas& c, Point o, float s, Color petal) {
    Path p;
    for (int i = 0; i < 5; ++i) {
        float a = 6.2832f * float(i) / 5.0f;
        p.circle({o.x + std::cos(a) * s * 0.5f, o.y + std::sin(a) * s * 0.5f}, s * 0.4f);
    }
    c.fill(p, petal);
    c.fill(Path().circle(o, s * 0.32f), Color::rgb(255, 214, 64));
}

// The top colour is pinned to y = height and the bottom one to y = 0, because y grows upwards.
void verticalGradient(Canvas& c, Color top, Color bottom) {
    c.fillAll(Paint::linear(top, {0, float(c.height())}, bottom, {0, 0}));
}

void menuBackground(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    verticalGradient(c, Color::rgb(255, 205, 232), Color::rgb(200, 182, 255));
    c.fill(Path().circle({w * 0.82f, h * 0.88f}, 80), Color::rgb(255, 240, 170).withAlpha(0.8f));
    cloud(c, {w * 0.2f, h * 0.9f}, 120);
    cloud(c, {w * 0.72f, h * 0.78f}, 90, 0.75f);
    cloud(c, {w * 0.12f, h * 0.56f}, 70, 0.6f);
    // Both loops below share this generator, so changing the number of hearts also moves the
    // flowers.
    Random rnd(5);
    for (int i = 0; i < 18; ++i) {
        float size = rnd.range(14, 34);
        // Braces evaluate their items from left to right, so x is drawn before y whatever the
        // compiler; function arguments would not promise that.
        Point p{rnd.range(0, w), rnd.range(h * 0.3f, h)};
        c.fill(Path().heart(p, size), Color::rgb(255, 120, 180).withAlpha(0.28f));
    }
    // The hills are centred just above the bottom edge, so only their domes show. They come after
    // the hearts and hide those that fall low.
    c.fill(Path().ellipse({w * 0.25f, 40}, w * 0.55f, 220), Color::rgb(150, 226, 170));
    c.fill(Path().ellipse({w * 0.85f, 20}, w * 0.5f, 190), Color::rgb(120, 208, 150));
    for (int i = 0; i < 14; ++i) {
        float r = rnd.range(8, 13);
        Point p{rnd.range(10, w - 10), rnd.range(10, 170)};
        flowerDot(c, p, r, i % 2 ? Color::rgb(255, 140, 190) : Color::white());
    }
}

void selectionBackground(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    verticalGradient(c, Color::rgb(160, 110, 220), Color::rgb(255, 170, 210));
    // Each beam widens from 80 at the top edge to 400 at the bottom. The floor painted next covers
    // its foot, so it seems to land there about 330 wide.
    for (float x : {0.3f, 0.7f})
        c.fill(Path().polygon({{w * x - 40, h}, {w * x + 40, h}, {w * x + 200, 0}, {w * x - 200, 0}}),
               Color::white().withAlpha(0.12f));
    c.fill(Path().rect(0, 0, w, h * 0.22f), Color::rgb(214, 150, 100));
    for (int i = 0; i < 8; ++i) c.fill(Path().rect(0, h * 0.022f * i, w, 2), Color::rgb(180, 120, 80).withAlpha(0.6f));
    c.fill(Path().ellipse({w * 0.5f, h * 0.12f}, w * 0.42f, 60), Color::white().withAlpha(0.25f));
    for (int side = 0; side < 2; ++side) {
        float x0 = side == 0 ? 0 : w - 110;
        c.fill(Path().rect(x0, 0, 110, h), Color::rgb(214, 40, 90));
        // The folds start at 10, 36, 62 and 88 and the last ends at 97, inside the curtain's 110.
        for (int i = 0; i < 4; ++i) c.fill(Path().rect(x0 + 10 + i * 26, 0, 9, h), Color::rgb(180, 20, 70));
    }
    Path valance;
    valance.rect(0, h - 70, w, 70);
    // Centres w/9 apart with radius w/18 make the nine scallops just touch and span the full
    // width. The valance is filled after the curtains to cover their tops.
    for (int i = 0; i < 9; ++i) valance.circle({w * (i + 0.5f) / 9.0f, h - 70}, w / 18.0f);
    c.fill(valance, Color::rgb(190, 24, 80));
    // Each gold dot sits 8 above the lowest point of its scallop; with radius 7 it stays 1 inside
    // the edge.
    for (int i = 0; i < 9; ++i)
        c.fill(Path().circle({w * (i + 0.5f) / 9.0f, h - 70 - w / 18.0f + 8}, 7), Color::rgb(255, 210, 80));
}

void spaBackground(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    verticalGradient(c, Color::rgb(214, 244, 246), Color::rgb(190, 232, 238));
    for (float y = h * 0.3f; y < h; y += 64) c.fill(Path().rect(0, y, w, 3), Color::white().withAlpha(0.8f));
    for (float x = 0; x < w; x += 64) c.fill(Path().rect(x, h * 0.3f, 3, h * 0.7f), Color::white().withAlpha(0.8f));
    // This border rises 16 from 0.28h while the tiles start at 0.3h, so the two meet exactly when
    // the canvas is 800 high.
    c.fill(Path().rect(0, h * 0.28f, w, 16), Color::rgb(120, 200, 210));
    c.fill(Path().rect(0, 0, w, h * 0.28f), Color::rgb(160, 214, 224));
    for (int i = 0; i < 7; ++i)
        c.fill(Path().polygon({{w * i / 6.0f - 60, 0},
                               {w * i / 6.0f + 20, 0},
                               {w * i / 6.0f + 70, h * 0.28f},
                               {w * i / 6.0f - 10, h * 0.28f}}),
               Color::white().withAlpha(0.12f));
    // A towel rail with towels and a round window.
    c.fill(Path().rect(w * 0.42f, h * 0.76f, w * 0.5f, 8), Color::rgb(200, 200, 215));
    // The towels reach up to 0.77h, past the rail's lower edge at 0.76h, and are painted after it
    // so that they seem to hang over it.
    for (int i = 0; i < 3; ++i)
        c.fill(Path().roundRect(w * (0.45f + 0.15f * i), h * 0.64f, w * 0.12f, h * 0.13f, 10),
               i == 1 ? Color::rgb(255, 200, 225) : Color::rgb(180, 230, 210));
    c.fill(Path().circle({w * 0.62f, h * 0.9f}, 58), Color::rgb(120, 200, 210));
    // The smaller disc over the larger one leaves a frame 10 wide.
    c.fill(Path().circle({w * 0.62f, h * 0.9f}, 48), Color::rgb(200, 240, 255));
    Random rnd(9);
    for (int i = 0; i < 26; ++i) {
        Point p{rnd.range(0, w), rnd.range(h * 0.3f, h)};
        float r = rnd.range(6, 20);
        c.fill(Path().circle(p, r), Color::white().withAlpha(0.35f));
        // The highlight's offset and size scale with r, and its far edge lies about 0.67r from the
        // centre, so it stays inside bubbles of every size.
        c.fill(Path().circle({p.x - r * 0.3f, p.y + r * 0.3f}, r * 0.25f), Color::white().withAlpha(0.7f));
    }
}

void shoesBackground(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    verticalGradient(c, Color::rgb(255, 230, 214), Color::rgb(255, 210, 190));
    Random rnd(11);
    for (int i = 0; i < 60; ++i)
        c.fill(Path().circle({rnd.range(0, w), rnd.range(h * 0.2f, h)}, 4), Color::rgb(255, 170, 150).withAlpha(0.4f));
    for (float y : {0.86f, 0.62f}) {
        c.fill(Path().rect(0, h * y - 12, w, 12), Color::rgb(190, 130, 90));
        float x = 10;
        // The index only picks the colour; x ends the loop, advancing by at least 68 each time. A
        // box may start just short of w - 60 and be up to 100 wide, so the last one can run up to
        // 40 past the right edge.
        for (int i = 0; x < w - 60; ++i) {
            float bw = rnd.range(60, 100), bh = rnd.range(40, 70);
            Color box = i % 3 == 0 ? Color::rgb(255, 150, 190)
                                   : (i % 3 == 1 ? Color::rgb(150, 200, 255) : Color::rgb(255, 220, 120));
            c.fill(Path().rect(x, h * y, bw, bh), box);
            // The lid is the top 10 of the box. Boxes are at least 40 high, so some body shows
            // below it.
            c.fill(Path().rect(x, h * y + bh - 10, bw, 10), box.darker(0.15f));
            x += bw + rnd.range(8, 24);
        }
    }
    c.fill(Path().rect(0, 0, w, h * 0.14f), Color::rgb(232, 190, 160));
}

void stockingBackground(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    c.fillAll(Color::rgb(250, 226, 255));
    for (float x = 0; x < w; x += 64) c.fill(Path().rect(x, 0, 28, h), Color::rgb(240, 206, 250));
    for (float x = 14; x < w; x += 64)
        for (float y = 40; y < h; y += 90)
            c.fill(Path().heart({x + 18, y}, 14), Color::rgb(255, 170, 220).withAlpha(0.6f));
    c.fill(Path().ellipse({w * 0.18f, h * 0.72f}, 95, 140), Color::rgb(230, 190, 90));
    c.fill(Path().ellipse({w * 0.18f, h * 0.72f}, 80, 124), Color::rgb(210, 240, 255));
    c.fill(Path().polygon({{w * 0.1f, h * 0.66f}, {w * 0.16f, h * 0.66f}, {w * 0.26f, h * 0.8f}, {w * 0.2f, h * 0.8f}}),
           Color::white().withAlpha(0.5f));
    c.fill(Path().rect(0, 0, w, h * 0.1f), Color::rgb(210, 160, 200));
    c.fill(Path().ellipse({w * 0.5f, h * 0.05f}, w * 0.4f, 34), Color::rgb(255, 150, 200));
}

void endBackground(Canvas& c) {
    const float w = float(c.width()), h = float(c.height());
    verticalGradient(c, Color::rgb(170, 220, 255), Color::rgb(255, 200, 230));
    cloud(c, {w * 0.2f, h * 0.8f}, 90, 0.8f);
    cloud(c, {w * 0.8f, h * 0.7f}, 70, 0.7f);
    std::vector<Point> rope;
    // Thirteen points bound twelve flags, and the flag loop reads rope[i + 1], so the two counts
    // must change together. The sine lets the rope sag by 40 at i = 6 and by almost nothing at the
    // ends.
    for (int i = 0; i <= 12; ++i) rope.push_back({w * i / 12.0f, h * 0.93f - std::sin(3.14159f * i / 12.0f) * 40});
    c.fill(Path().stroke(rope, 3), Color::rgb(160, 110, 90));
    const Color flags[4] = {Color::rgb(255, 110, 160), Color::rgb(255, 210, 80), Color::rgb(110, 200, 255),
                            Color::rgb(150, 220, 140)};
    for (int i = 0; i < 12; ++i) {
        Point a = rope[i], b = rope[i + 1];
        Point m = lerp(a, b, 0.5f);
        c.fill(Path().polygon({a, b, {m.x, m.y - 46}}), flags[i % 4]);
    }
    const Color balloons[3] = {Color::rgb(255, 90, 140), Color::rgb(140, 120, 255), Color::rgb(255, 200, 60)};
    for (int i = 0; i < 3; ++i) {
        Point p{w * (0.08f + 0.07f * i), h * (0.62f + 0.05f * (i % 2))};
        c.fill(Path().stroke({{p.x, p.y - 48}, {p.x + 8, p.y - 130}}, 2), Color::rgb(120, 120, 120));
        c.fill(Path().ellipse(p, 30, 40), balloons[i]);
        c.fill(Path().ellipse({p.x - 10, p.y + 14}, 7, 11), Color::white().withAlpha(0.5f));
    }
    c.fill(Path().rect(0, 0, w, h * 0.16f), Color::rgb(130, 210, 140));
    Random rnd(13);
    for (int i = 0; i < 16; ++i) {
        float r = rnd.range(8, 12);
        Point p{rnd.range(10, w - 10), rnd.range(10, h * 0.14f)};
        flowerDot(c, p, r, i % 2 ? Color::rgb(255, 150, 200) : Color::white());
    }
}

// Themes are matched exactly, and any other text, a misspelt one included, gets the end background
// without an error. A new theme needs its own branch here.
void background(Canvas& c, const PictureJob& job) {
    const std::string theme = job.str("theme");
    if (theme == "menu")
        menuBackground(c);
    else if (theme == "selection")
        selectionBackground(c);
    else if (theme == "spa")
        spaBackground(c);
    else if (theme == "shoes")
        shoesBackground(c);
    else if (theme == "stockings")
        stockingBackground(c);
    else
        endBackground(c);
}

}  // namespace

void addSceneRecipes(RecipeBook& book) { book.add("background", background); }

}  // namespace velloria::assets
