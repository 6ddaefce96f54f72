// Shoe parts, add-ons, stockings and leg decorations. Every item shows in up
// to three places (grid cell, on the shoe or leg, on the standing girl); the
// views differ only in where the shared drawing is placed.

#include <cmath>

#include "Drawing.h"
#include "Figures.h"
#include "PictureJob.h"

namespace velloria::assets {

namespace {

// Turns numbered item jobs into pictures by choosing a style from the job number and drawing it
// with paths placed around a point or through a foot placement. Each picture function reads its
// colours and options from the job, picks the view, then hands over to a shared drawing function,
// so one shape serves several views. Shapes are painted back to front, so the order of the fills
// is part of the design. World y grows upward here: a larger y is higher in the picture. Layers
// and masks are used where something must be cut away without touching what the canvas already
// holds. The recipe book filled at the end is the way in to these functions.
constexpr float kPi = 3.14159265f;

Color mainColor(const PictureJob& job) { return job.color("color", Color::rgb(233, 30, 99)); }
Color accentColor(const PictureJob& job) { return job.color("accent", Color::white()); }

// The standing girl wears the part on both feet; the back foot's one is
// hidden where the front leg passes in front of it.
template <typename DrawPart>
void onBothStandingFeet(Canvas& c, DrawPart draw) {
    // The back foot's part goes on its own blank layer because the erase below would otherwise
    // also cut a leg-shaped hole in whatever c already holds.
    Canvas back = c.blank();
    draw(back, standingBackFoot());
    back.erase(standingLegFront());
    c.drawLayer(back);
    // The front foot comes last and goes straight onto c, so it lies over the back one and is not
    // cut by the leg shape.
    draw(c, standingFrontFoot());
}

// A faint foot at 45% opacity that shows how the part is worn. It must be drawn before the part,
// or it would tint it. It takes no placement, so it only goes with drawings made through
// shoeSceneFoot().
void ghostFoot(Canvas& c) { c.fill(canonicalFoot(), Color::rgb(248, 214, 190).withAlpha(0.45f)); }

// Grid cells show the part alone, fitted to the cell.
void fitCanvasTo(Canvas& c, const PictureJob& job, const WorldRect& art) {
    // This replaces the canvas with a new one of the same pixel size but another view, so anything
    // drawn earlier is lost. Call it before the first fill. The art rectangle is given by hand and
    // not measured from the paths, so a part that grows needs a larger rectangle in its caller.
    c = Canvas(c.width(), c.height(), fitView(art, c.width(), c.height(), job.num("margin", 10)));
}

// ---- Heels -----------------------------------------------------------------

void drawHeel(Canvas& c, const FootPlacement& f, int style, Color main, Color accent) {
    // All coordinates below belong to one fixed foot drawing, and f.map carries them to the foot
    // wanted. Lengths that are not points, such as the sole's stroke width, have to be multiplied
    // by f.scale separately, or they would keep their size when the foot shrinks.
    const Color dark = main.darker(0.3f);
    Path heel;
    // The styles differ in width near the ground, at about y 85: style 0 is 10 units wide (182 to
    // 192), style 1 is 38 wide (166 to 204), and the last is a wedge that runs forward under the
    // sole to x 324.
    if (style == 0)
        heel.polygon({f.map(Point{166, 206}), f.map(Point{202, 192}), f.map(Point{192, 86}), f.map(Point{182, 86})});
    else if (style == 1)
        heel.polygon({f.map(Point{158, 212}), f.map(Point{208, 190}), f.map(Point{204, 84}), f.map(Point{166, 84})});
    else
        heel.polygon({f.map(Point{158, 212}), f.map(Point{300, 120}), f.map(Point{324, 104}), f.map(Point{322, 92}),
                      f.map(Point{166, 82})});
    c.fill(heel, Paint::linear(main, f.map(Point{180, 200}), dark, f.map(Point{180, 86})));
    // The heel tip is the same for all three styles, 30 units wide from x 170 to 200, so a new
    // heel shape should still reach the ground around there.
    c.fill(f.map(Path().roundRect(170, 76, 30, 10, 4)), dark.darker(0.3f));
    std::vector<Point> sole;
    for (Point p : std::vector<Point>{{164, 200}, {236, 150}, {286, 122}, {330, 104}, {372, 96}, {396, 104}})
        sole.push_back(f.map(p));
    // Stroked after the heel so that it covers the joint between heel and sole. The counter and
    // toe cap follow and overlap the sole's edge in turn.
    c.fill(Path().stroke(sole, 13 * f.scale), dark);
    // Heel counter and toe cap.
    c.fill(f.map(Path().blob({{162, 206}, {172, 246}, {212, 240}, {222, 198}, {196, 182}})), main);
    c.fill(f.map(Path().blob({{314, 152}, {360, 134}, {392, 116}, {398, 100}, {370, 92}, {326, 98}, {296, 118}})),
           Paint::linear(main.lighter(0.25f), f.map(Point{350, 140}), main, f.map(Point{350, 95})));
    // An accent stud on the toe cap, with a small white glint set 3 units up and to the left of
    // its centre.
    c.fill(f.map(Path().circle({356, 124}, 9)), accent);
    c.fill(f.map(Path().circle({353, 127}, 3)), Color::white());
}

void heelPicture(Canvas& c, const PictureJob& job) {
    // Job numbers count from 1 and the styles repeat: jobs 1, 2 and 3 give styles 0, 1 and 2, and
    // job 4 gives style 0 again. The colours still come from each job, so equal styles can look
    // different.
    const int style = (job.number() - 1) % 3;
    if (job.str("foot") == "grid") {
        fitCanvasTo(c, job, {150, 70, 404, 268});
        ghostFoot(c);
        drawHeel(c, shoeSceneFoot(), style, mainColor(job), accentColor(job));
        return;
    }
    // The lambda takes its own canvas, named on, because the helper calls it once with a separate
    // layer and once with c. Drawing to c inside it would bypass the cut made by the front leg.
    if (job.str("foot") == "standing") {
        onBothStandingFeet(
            c, [&](Canvas& on, const FootPlacement& f) { drawHeel(on, f, style, mainColor(job), accentColor(job)); });
        return;
    }
    // Any other value of "foot", an empty one included, ends here with the part alone on the shoe
    // scene's foot.
    drawHeel(c, shoeSceneFoot(), style, mainColor(job), accentColor(job));
}

// ---- Straps ----------------------------------------------------------------

void drawStrap(Canvas& c, const FootPlacement& f, int style, Color main, Color accent) {
    const float w = 19 * f.scale;
    // Takes the points by value because it maps them in place. Each band is stroked twice, first
    // 22 units wide in the dark shade and then 19 in the main colour, which leaves a dark edge of
    // 1.5 units on each side at scale 1.
    auto band = [&](std::vector<Point> pts) {
        for (Point& p : pts) p = f.map(p);
        c.fill(Path().stroke(pts, w + 3 * f.scale), main.darker(0.3f));
        c.fill(Path().stroke(pts, w), main);
    };
    band({{170, 256}, {206, 262}, {244, 252}});  // ankle band
    // Style 0 adds nothing here and has just the ankle and instep bands, style 1 adds one
    // diagonal, and style 2 adds two that cross. A band drawn later lies over the earlier ones,
    // dark edge included.
    if (style == 1) band({{232, 252}, {262, 216}, {296, 184}});
    if (style == 2) {
        band({{188, 246}, {250, 206}, {304, 176}});
        band({{240, 252}, {244, 204}, {262, 170}});
    }
    band({{272, 206}, {282, 170}, {292, 128}});  // across the instep
    Point buckle = f.map(Point{240, 254});
    float s = 10 * f.scale;
    // Only the buckle's centre is mapped, so the square itself stays upright whatever the
    // placement does. The heart on the next line is mapped as a whole path and follows the foot.
    // Both come after the bands so that no strap covers them.
    c.fill(Path().roundRect(buckle.x - s, buckle.y - s, 2 * s, 2 * s, 3 * f.scale), accent);
    c.fill(f.map(Path().heart({283, 168}, 16)), accent);
}

void strapPicture(Canvas& c, const PictureJob& job) {
    const int style = (job.number() - 1) % 3;
    if (job.str("foot") == "grid") {
        fitCanvasTo(c, job, {160, 110, 320, 280});
        ghostFoot(c);
        drawStrap(c, shoeSceneFoot(), style, mainColor(job), accentColor(job));
        return;
    }
    if (job.str("foot") == "standing") {
        onBothStandingFeet(
            c, [&](Canvas& on, const FootPlacement& f) { drawStrap(on, f, style, mainColor(job), accentColor(job)); });
        return;
    }
    drawStrap(c, shoeSceneFoot(), style, mainColor(job), accentColor(job));
}

// ---- Add-ons ---------------------------------------------------------------

void drawBow(Canvas& c, Point o, float s, Color main) {
    // The point o is the middle of the knot and s roughly the full width, as the loops reach half
    // of s to each side. The tails are filled first, the loops over them, and the knot last to
    // hide where they all meet.
    Color dark = main.darker(0.25f);
    c.fill(Path()
               .polygon({{o.x - s * 0.1f, o.y - s * 0.05f},
                         {o.x - s * 0.28f, o.y - s * 0.5f},
                         {o.x - s * 0.12f, o.y - s * 0.45f},
                         {o.x, o.y - s * 0.1f}})
               .polygon({{o.x + s * 0.1f, o.y - s * 0.05f},
                         {o.x + s * 0.28f, o.y - s * 0.5f},
                         {o.x + s * 0.12f, o.y - s * 0.45f},
                         {o.x, o.y - s * 0.1f}}),
           dark);
    c.fill(Path().blob({{o.x, o.y}, {o.x - s * 0.45f, o.y + s * 0.3f}, {o.x - s * 0.5f, o.y - s * 0.25f}}), main);
    c.fill(Path().blob({{o.x, o.y}, {o.x + s * 0.5f, o.y - s * 0.25f}, {o.x + s * 0.45f, o.y + s * 0.3f}}), main);
    c.fill(Path().circle(o, s * 0.13f), dark);
}

void drawGem(Canvas& c, Point o, float s, Color main) {
    Point top{o.x, o.y + s * 0.32f}, left{o.x - s * 0.45f, o.y + s * 0.1f}, right{o.x + s * 0.45f, o.y + s * 0.1f};
    Point tl{o.x - s * 0.25f, o.y + s * 0.32f}, tr{o.x + s * 0.25f, o.y + s * 0.32f}, bottom{o.x, o.y - s * 0.45f};
    c.fill(Path().polygon({left, tl, tr, right, bottom}), main);
    // The crown is lightened only from the left corner to the middle of the top edge and across to
    // the right corner. The corner by tr keeps the main colour from the fill before, and so reads
    // as a separate facet.
    c.fill(Path().polygon({left, tl, top, right}), main.lighter(0.35f));
    c.fill(Path().polygon({left, {o.x, o.y + s * 0.1f}, bottom}), main.darker(0.15f));
    c.fill(Path().polygon({right, {o.x, o.y + s * 0.1f}, bottom}), main.darker(0.3f));
    c.fill(Path().star({o.x - s * 0.18f, o.y + s * 0.2f}, s * 0.1f, s * 0.03f, 4), Color::white());
}

void drawFlower(Canvas& c, Point o, float s, Color main) {
    Path petals;
    for (int i = 0; i < 5; ++i) {
        // Petals sit 72 degrees apart, and the added quarter turn points the first one straight
        // up. They reach 0.27 + 0.2 = 0.47 of s from the centre, so the flower stays just inside a
        // box of side s.
        float a = 2 * kPi * float(i) / 5.0f + kPi / 2;
        petals.circle({o.x + std::cos(a) * s * 0.27f, o.y + std::sin(a) * s * 0.27f}, s * 0.2f);
    }
    c.fill(petals, main);
    c.fill(Path().circle(o, s * 0.16f), Color::rgb(255, 214, 64));
    c.fill(Path().circle({o.x - s * 0.04f, o.y + s * 0.05f}, s * 0.05f), Color::white().withAlpha(0.8f));
}

void drawHeart(Canvas& c, Point o, float s, Color main) {
    c.fill(Path().heart(o, s * 0.85f), main);
    c.fill(Path().ellipse({o.x - s * 0.18f, o.y + s * 0.14f}, s * 0.1f, s * 0.06f, 40), Color::white().withAlpha(0.7f));
}

void drawButterfly(Canvas& c, Point o, float s, Color main) {
    Path wings;
    // The left and right wings use opposite angles to mirror each other. The upper pair is larger,
    // and the body is drawn last to cover the place where the wings meet.
    wings.ellipse({o.x - s * 0.24f, o.y + s * 0.14f}, s * 0.24f, s * 0.18f, 30);
    wings.ellipse({o.x + s * 0.24f, o.y + s * 0.14f}, s * 0.24f, s * 0.18f, -30);
    wings.ellipse({o.x - s * 0.18f, o.y - s * 0.16f}, s * 0.16f, s * 0.13f, -30);
    wings.ellipse({o.x + s * 0.18f, o.y - s * 0.16f}, s * 0.16f, s * 0.13f, 30);
    c.fill(wings, main);
    c.fill(Path()
               .circle({o.x - s * 0.24f, o.y + s * 0.14f}, s * 0.08f)
               .circle({o.x + s * 0.24f, o.y + s * 0.14f}, s * 0.08f),
           Color::white().withAlpha(0.8f));
    c.fill(Path().taperedSegment({o.x, o.y + s * 0.22f}, {o.x, o.y - s * 0.3f}, s * 0.05f, s * 0.04f),
           Color::rgb(80, 50, 70));
}

void adonPicture(Canvas& c, const PictureJob& job) {
    // The size follows the shorter side, so the motif fits a canvas that is not square. On a 200 x
    // 100 canvas with the default fill, s is 90.
    const float s = std::min(c.width(), c.height()) * job.num("fill", 0.9f);
    const Point o{c.width() * 0.5f, c.height() * 0.5f};
    const Color main = mainColor(job);
    switch ((job.number() - 1) % 5) {
        case 0:
            drawBow(c, o, s, main);
            break;
        case 1:
            drawGem(c, o, s, main);
            break;
        case 2:
            drawFlower(c, o, s, main);
            break;
        case 3:
            drawHeart(c, o, s, main);
            break;
        default:
            drawButterfly(c, o, s, main);
            break;
    }
}

// ---- Stockings -------------------------------------------------------------

// Fills the whole canvas with a stocking's pattern; `unit` is the pattern's
// size in world units.
void stockingPattern(Canvas& layer, int style, Color main, Color accent, float unit) {
    const WorldRect r = visibleWorld(layer);
    // Calls fn on a grid that starts one step outside the visible area and runs past the far
    // edges, so shapes cut by the border still show their visible part. Odd rows move by half a
    // step: with a step of 20, row 0 starts at left - 20 and row 1 at left - 10. The step must be
    // positive or the loops would not end.
    auto each = [&](float step, auto fn) {
        int row = 0;
        for (float y = r.bottom - step; y < r.top + step; y += step, ++row)
            for (float x = r.left - step + (row % 2) * step * 0.5f; x < r.right + step; x += step) fn(Point{x, y});
    };
    switch (style) {
        case 0:
            layer.fillAll(main.withAlpha(0.88f));
            break;
        case 1:
            layer.fillAll(accent.withAlpha(0.92f));
            for (float y = r.bottom; y < r.top; y += unit * 1.6f)
                layer.fill(Path().rect(r.left, y, r.width(), unit * 0.8f), main);
            break;
        case 2:  // fishnet: lines only
            // Each line climbs the full height while moving sideways by the same amount, so the
            // net runs at 45 degrees. Starting one height left of the view is what fills the
            // corners: the line that starts there reaches the left edge just at the top. With no
            // background fill, the leg shows through the holes.
            for (float x = r.left - r.height(); x < r.right + r.height(); x += unit) {
                layer.fill(Path().stroke({{x, r.bottom}, {x + r.height(), r.top}}, unit * 0.12f), main);
                layer.fill(Path().stroke({{x, r.top}, {x + r.height(), r.bottom}}, unit * 0.12f), main);
            }
            break;
        case 3:
            layer.fillAll(main.withAlpha(0.9f));
            each(unit * 1.3f, [&](Point p) { layer.fill(Path().circle(p, unit * 0.3f), accent); });
            break;
        case 4:
            layer.fillAll(main.withAlpha(0.9f));
            each(unit * 1.5f, [&](Point p) { layer.fill(Path().heart(p, unit * 0.8f), accent); });
            break;
        case 5:
            layer.fillAll(main.withAlpha(0.9f));
            each(unit * 1.6f, [&](Point p) { layer.fill(Path().star(p, unit * 0.45f, unit * 0.2f, 5), accent); });
            break;
        case 6: {
            // This style brings its own six colours and ignores main and accent. The index wraps,
            // so band 6 has the colour of band 0 again.
            const Color bands[6] = {Color::rgb(255, 99, 132),  Color::rgb(255, 159, 64), Color::rgb(255, 221, 87),
                                    Color::rgb(102, 221, 170), Color::rgb(90, 170, 255), Color::rgb(170, 120, 255)};
            int i = 0;
            for (float y = r.bottom; y < r.top; y += unit, ++i)
                layer.fill(Path().rect(r.left, y, r.width(), unit), bands[i % 6].withAlpha(0.92f));
            break;
        }
        case 7:
            layer.fillAll(main.withAlpha(0.85f));
            each(unit, [&](Point p) { layer.fill(Path().circle(p, unit * 0.12f), accent); });
            break;
        default:
            layer.fillAll(main.withAlpha(0.92f));
            for (float x = r.left; x < r.right; x += unit * 1.4f)
                layer.fill(Path().rect(x, r.bottom, unit * 0.5f, r.height()), accent);
            break;
    }
}

void stockingOnGirl(Canvas& c, const PictureJob& job) {
    Canvas layer = c.blank();
    Canvas mask = c.blank();
    // The mask is the legs minus the skirt, so the pattern ends at the hem. It is built apart from
    // the pattern, which covers its whole layer and gets its outline only when drawLayer combines
    // the two.
    mask.fill(standingLegs(), Color::white());
    mask.erase(standingSkirt());
    stockingPattern(layer, (job.number() - 1) % 9, mainColor(job), accentColor(job), 16);
    c.drawLayer(layer, &mask);
}

void stockingGrid(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    Path sock;
    // Kept inside the picture (and so inside the grid box it sits in).
    sock.taperedSegment({w * 0.56f, h * 0.76f}, {w * 0.52f, h * 0.32f}, w * 0.19f, w * 0.15f);
    sock.ellipse({w * 0.4f, h * 0.2f}, w * 0.26f, h * 0.1f);
    Canvas layer = c.blank();
    Canvas mask = c.blank();
    mask.fill(sock, Color::white());
    // Uses the same modulo 9 as stockingOnGirl, so a job number shows the same pattern in both
    // views; change them together. The unit grows with the cell, for example 11 in a cell 100
    // wide.
    stockingPattern(layer, (job.number() - 1) % 9, mainColor(job), accentColor(job), w * 0.11f);
    // A skin tint goes under the pattern, as open styles such as the fishnet would otherwise show
    // the bare cell through their holes.
    c.fill(sock, Color::rgb(248, 214, 190).withAlpha(0.6f));
    c.drawLayer(layer, &mask);
    c.fill(Path().roundRect(w * 0.33f, h * 0.84f, w * 0.46f, h * 0.07f, h * 0.03f), mainColor(job).darker(0.2f));
}

// ---- Leg decorations ---------------------------------------------------------

void drawDecoration(Canvas& c, int kind, Point o, float s, Color main, Color accent) {
    // The point o is the centre and s the width of the whole decoration, and every size below is a
    // share of s. The band helper runs from o.x - half to o.x + half with fully rounded ends.
    const float half = s * 0.5f;
    auto band = [&](Color col, float thick) {
        c.fill(Path().roundRect(o.x - half, o.y - thick * 0.5f, s, thick, thick * 0.5f), col);
    };
    switch (kind) {
        case 0:  // flower garland
            band(Color::rgb(90, 180, 90), s * 0.06f);
            for (int i = 0; i < 5; ++i)
                drawFlower(c, {o.x - half * 0.8f + i * s * 0.2f, o.y}, s * 0.26f, i % 2 ? main : accent);
            break;
        case 1:  // garter with a bow
            band(main, s * 0.16f);
            // Nine dots need eight gaps, hence s / 8: the first and last sit exactly on the band's
            // ends. They lie 0.08 of s below the centre, which is the lower edge of a band 0.16
            // thick.
            for (int i = 0; i < 9; ++i)
                c.fill(Path().circle({o.x - half + i * s / 8.0f, o.y - s * 0.08f}, s * 0.035f), accent);
            drawBow(c, {o.x, o.y + s * 0.02f}, s * 0.45f, accent);
            break;
        case 2:
            drawButterfly(c, o, s * 0.8f, main);
            break;
        case 3:  // heart chain
            band(accent, s * 0.025f);
            for (int i = 0; i < 4; ++i) drawHeart(c, {o.x - half * 0.75f + i * s * 0.25f, o.y}, s * 0.2f, main);
            break;
        case 4:  // star stickers
            for (int i = 0; i < 3; ++i) {
                Point p{o.x - s * 0.28f + i * s * 0.28f, o.y + (i % 2 ? s * 0.12f : -s * 0.06f)};
                c.fill(Path().star(p, s * 0.17f, s * 0.075f, 5), main);
                c.fill(Path().star(p, s * 0.08f, s * 0.035f, 5), accent);
            }
            break;
        case 5: {  // lace band
            Path lace;
            lace.rect(o.x - half, o.y - s * 0.04f, s, s * 0.12f);
            // Eight scallops are 0.125 of s apart with a radius of 0.065, slightly more than half
            // that distance, so they overlap and leave no gaps along the lower edge.
            for (int i = 0; i < 8; ++i)
                lace.circle({o.x - half + s * 0.0625f + i * s * 0.125f, o.y - s * 0.04f}, s * 0.065f);
            c.fill(lace, main);
            for (int i = 0; i < 8; ++i)
                c.fill(Path().circle({o.x - half + s * 0.0625f + i * s * 0.125f, o.y - s * 0.05f}, s * 0.025f), accent);
            break;
        }
        case 6:  // pearls
            for (int i = 0; i < 9; ++i) {
                // The sine makes the string sag: 0 at both ends and 0.1 of s at the middle pearl.
                // The spacing of 0.111 is just above the pearl's diameter of 0.11, so neighbours
                // nearly touch.
                Point p{o.x - half + s * 0.055f + i * s * 0.111f, o.y - std::sin(float(i) / 8.0f * kPi) * s * 0.1f};
                c.fill(Path().circle(p, s * 0.055f), main);
                c.fill(Path().circle({p.x - s * 0.015f, p.y + s * 0.015f}, s * 0.018f), Color::white());
            }
            break;
        case 7:  // striped ribbon
            band(main, s * 0.18f);
            for (int i = 0; i < 6; ++i) {
                float x = o.x - half + s * 0.08f + i * s * 0.17f;
                // The upper edge is shifted right by 0.05 of s, which makes the stripe slant. Its
                // height of 0.09 above and below the centre matches the band's thickness of 0.18,
                // so change the two together.
                c.fill(Path().polygon({{x, o.y - s * 0.09f},
                                       {x + s * 0.06f, o.y - s * 0.09f},
                                       {x + s * 0.11f, o.y + s * 0.09f},
                                       {x + s * 0.05f, o.y + s * 0.09f}}),
                       accent);
            }
            break;
        default:  // gem band
            band(accent, s * 0.08f);
            for (int i = 0; i < 3; ++i) drawGem(c, {o.x - s * 0.3f + i * s * 0.3f, o.y}, s * 0.24f, main);
            break;
    }
}

void decorationPicture(Canvas& c, const PictureJob& job) {
    // Without "art" the decoration spans the canvas's shorter side. A smaller value leaves room
    // around it, since the canvas size and the centre stay the same.
    const float art = job.num("art", float(std::min(c.width(), c.height())));
    drawDecoration(c, (job.number() - 1) % 9, {c.width() * 0.5f, c.height() * 0.5f}, art, mainColor(job),
                   accentColor(job));
}

}  // namespace

// The picture functions are local to this source file, so an entry here is what makes one usable
// from outside. Each must take a Canvas& and a const PictureJob&.
void addItemRecipes(RecipeBook& book) {
    book.add("heel", heelPicture);
    book.add("strap", strapPicture);
    book.add("adon", adonPicture);
    book.add("stocking_on_girl", stockingOnGirl);
    book.add("stocking_grid", stockingGrid);
    book.add("decoration", decorationPicture);
}

}  // namespace velloria::assets
