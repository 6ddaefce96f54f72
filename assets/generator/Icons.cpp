/*
 * Draws icons and tool pictures chosen by name, returning false when the name is unknown. Icons
 * take one colour and are built from offsets around a centre, multiplied by a size. drawIcon has
 * drawSymbol paint them on a blank layer, so erased parts become see-through, and then lays that
 * over the canvas. Tools have their own colours and fixed coordinates and go straight onto the
 * canvas, built up from back to front.
 */
#include "Icons.h"

#include <cmath>

#include "Random.h"

namespace velloria::assets {

namespace {

// Offsets are fractions of the size with y up: centre (50, 50), size 100 and offset (-0.38, -0.12)
// give (12, 38).
Point at(Point o, float s, float x, float y) { return {o.x + x * s, o.y + y * s}; }

// Stays almost wholly left of the centre, leaving the right side for the sound waves or the mute
// cross.
void speaker(Canvas& c, Point o, float s, Color col) {
    c.fill(Path().polygon({at(o, s, -0.38f, -0.12f), at(o, s, -0.2f, -0.12f), at(o, s, 0.02f, -0.3f),
                           at(o, s, 0.02f, 0.3f), at(o, s, -0.2f, 0.12f), at(o, s, -0.38f, 0.12f)}),
           col);
}

}  // namespace

// Symbols with cut-outs are drawn on a layer of their own, so a cut never
// reaches what lies under the symbol.
static bool drawSymbol(Canvas& c, const std::string& name, Point o, float s, Color col) {
    // The base line thickness, a tenth of the size, so symbols keep their weight at any scale.
    const float line = s * 0.1f;
    if (name == "play") {
        c.fill(Path().polygon({at(o, s, -0.22f, -0.32f), at(o, s, 0.34f, 0), at(o, s, -0.22f, 0.32f)}), col);
    } else if (name == "camera") {
        Path body;
        body.roundRect(o.x - s * 0.4f, o.y - s * 0.26f, s * 0.8f, s * 0.52f, s * 0.1f);
        body.roundRect(o.x - s * 0.14f, o.y + s * 0.18f, s * 0.28f, s * 0.16f, s * 0.05f);
        c.fill(body, col);
        // The hole of 0.17s must be cut before the dot of 0.1s is put back, which leaves a clear
        // ring 0.07s wide around the lens.
        c.erase(Path().circle(o, s * 0.17f));
        c.fill(Path().circle(o, s * 0.1f), col);
    } else if (name == "menu") {
        Path bars;
        // Bars at -0.2s, 0 and 0.2s; a corner radius of half the thickness rounds their ends
        // fully.
        for (int i = -1; i <= 1; ++i)
            bars.roundRect(o.x - s * 0.3f, o.y + i * s * 0.2f - line * 0.5f, s * 0.6f, line, line * 0.5f);
        c.fill(bars, col);
    } else if (name == "home") {
        c.fill(Path()
                   .polygon({at(o, s, -0.4f, 0.02f), at(o, s, 0, 0.38f), at(o, s, 0.4f, 0.02f)})
                   .rect(o.x - s * 0.27f, o.y - s * 0.32f, s * 0.54f, s * 0.36f),
               col);
        // The door starts at the wall's lower edge, so the cut is open at the bottom.
        c.erase(Path().rect(o.x - s * 0.07f, o.y - s * 0.32f, s * 0.14f, s * 0.2f));
    } else if (name == "sound" || name == "mute") {
        speaker(c, o, s, col);
        if (name == "sound") {
            c.fill(Path()
                       .arcStroke(at(o, s, 0.04f, 0), s * 0.16f, -45, 45, line * 0.8f)
                       .arcStroke(at(o, s, 0.04f, 0), s * 0.3f, -45, 45, line * 0.8f),
                   col);
        } else {
            c.fill(Path()
                       .stroke({at(o, s, 0.12f, -0.14f), at(o, s, 0.38f, 0.14f)}, line)
                       .stroke({at(o, s, 0.12f, 0.14f), at(o, s, 0.38f, -0.14f)}, line),
                   col);
        }
    } else if (name == "replay") {
        c.fill(Path().arcStroke(o, s * 0.27f, 70, 330, line), col);
        // Arrow head at the arc's end, pointing on round the circle.
        const Point end = at(o, s, 0.27f * 0.866f, -0.27f * 0.5f);
        // ahead is the circle's tangent at that angle, in the direction of growing angles, and
        // side points outwards along the radius. If the arc's end angle changes, both vectors and
        // the point above must follow.
        const Point ahead{0.5f, 0.866f}, side{0.866f, -0.5f};
        c.fill(Path().polygon({end + ahead * (s * 0.17f), end + side * (s * 0.15f), end - side * (s * 0.15f)}), col);
    } else if (name == "share") {
        Point a = at(o, s, -0.24f, 0), b = at(o, s, 0.22f, 0.24f), d = at(o, s, 0.22f, -0.24f);
        // One line runs from b through a to d, so the two arms share their joint under the circle
        // at a.
        c.fill(Path().stroke({b, a, d}, line * 0.8f).circle(a, s * 0.11f).circle(b, s * 0.11f).circle(d, s * 0.11f),
               col);
    } else if (name == "next" || name == "back") {
        // k mirrors the arrow by its x offsets. That also reverses the outline's direction, which
        // makes no difference to the fill of a single outline.
        float k = name == "next" ? 1.0f : -1.0f;
        Path arrow;
        arrow.polygon({at(o, s, -0.32f * k, -0.07f), at(o, s, 0.06f * k, -0.07f), at(o, s, 0.06f * k, -0.24f),
                       at(o, s, 0.36f * k, 0), at(o, s, 0.06f * k, 0.24f), at(o, s, 0.06f * k, 0.07f),
                       at(o, s, -0.32f * k, 0.07f)});
        c.fill(arrow, col);
    } else if (name == "gift") {
        c.fill(Path()
                   .rect(o.x - s * 0.3f, o.y - s * 0.32f, s * 0.6f, s * 0.4f)
                   .rect(o.x - s * 0.36f, o.y + s * 0.08f, s * 0.72f, s * 0.14f),
               col);
        // The ribbon gap runs from -0.32s to 0.22s, through box and lid together. It is cut before
        // the bow is drawn, so the loops stay whole.
        c.erase(Path().rect(o.x - s * 0.04f, o.y - s * 0.32f, s * 0.08f, s * 0.54f));
        c.fill(Path()
                   .ellipse(at(o, s, -0.12f, 0.3f), s * 0.12f, s * 0.07f, 30)
                   .ellipse(at(o, s, 0.12f, 0.3f), s * 0.12f, s * 0.07f, -30),
               col);
    } else if (name == "star") {
        c.fill(Path().star(o, s * 0.4f, s * 0.17f, 5), col);
    } else if (name == "heart") {
        c.fill(Path().heart(at(o, s, 0, -0.04f), s * 0.72f), col);
    } else if (name == "shield") {
        c.fill(Path().blob({at(o, s, 0, 0.38f), at(o, s, 0.32f, 0.28f), at(o, s, 0.28f, -0.08f), at(o, s, 0, -0.38f),
                            at(o, s, -0.28f, -0.08f), at(o, s, -0.32f, 0.28f)}),
               col);
        // The tick is cut out of the shield, so whatever lies under the icon shows through it.
        c.erase(Path().stroke({at(o, s, -0.13f, 0.0f), at(o, s, -0.02f, -0.12f), at(o, s, 0.15f, 0.12f)}, line * 0.8f));
    } else if (name == "more") {
        Path squares;
        // i % 2 picks the column and i / 2 the row. Squares of 0.26s starting at -0.3s and 0.04s
        // leave a gap of 0.08s between them.
        for (int i = 0; i < 4; ++i)
            squares.roundRect(o.x + (i % 2 ? s * 0.04f : -s * 0.3f), o.y + (i / 2 ? s * 0.04f : -s * 0.3f), s * 0.26f,
                              s * 0.26f, s * 0.06f);
        c.fill(squares, col);
    } else if (name == "heel") {
        c.fill(Path().polygon({at(o, s, -0.36f, 0.2f), at(o, s, -0.26f, 0.26f), at(o, s, 0.1f, -0.06f),
                               at(o, s, 0.38f, -0.14f), at(o, s, 0.38f, -0.22f), at(o, s, -0.06f, -0.22f),
                               at(o, s, -0.22f, -0.02f), at(o, s, -0.28f, -0.3f), at(o, s, -0.34f, -0.3f)}),
               col);
    } else if (name == "strap") {
        c.fill(Path()
                   .stroke({at(o, s, -0.34f, -0.18f), at(o, s, 0.36f, -0.18f)}, line * 1.2f)
                   .arcStroke(at(o, s, -0.1f, -0.1f), s * 0.2f, 20, 170, line)
                   .arcStroke(at(o, s, 0.18f, -0.12f), s * 0.14f, 10, 170, line),
               col);
    } else if (name == "bow") {
        c.fill(Path()
                   .polygon({o, at(o, s, -0.38f, 0.22f), at(o, s, -0.38f, -0.22f)})
                   .polygon({o, at(o, s, 0.38f, -0.22f), at(o, s, 0.38f, 0.22f)})
                   .circle(o, s * 0.09f),
               col);
    } else if (name == "stocking") {
        c.fill(Path()
                   .taperedSegment(at(o, s, 0.04f, 0.32f), at(o, s, 0.02f, -0.14f), s * 0.13f, s * 0.11f)
                   .ellipse(at(o, s, -0.08f, -0.24f), s * 0.2f, s * 0.1f),
               col);
    } else if (name == "flower") {
        Path p;
        for (int i = 0; i < 5; ++i) {
            // The added quarter turn puts the first petal at the top.
            float a = 6.2832f * float(i) / 5.0f + 1.5708f;
            // Petals sit 0.2s from the centre with radius 0.15s, so neighbours overlap but leave a
            // small gap in the middle. The erase below, at 0.08s, turns that into a clean round
            // hole.
            p.circle({o.x + std::cos(a) * s * 0.2f, o.y + std::sin(a) * s * 0.2f}, s * 0.15f);
        }
        c.fill(p, col);
        c.erase(Path().circle(o, s * 0.08f));
    } else if (name == "girl") {
        c.fill(Path()
                   .circle(at(o, s, 0, 0.16f), s * 0.17f)
                   .polygon({at(o, s, -0.3f, -0.36f), at(o, s, 0.3f, -0.36f), at(o, s, 0.12f, -0.04f),
                             at(o, s, -0.12f, -0.04f)}),
               col);
    } else if (name == "close") {
        c.fill(Path()
                   .stroke({at(o, s, -0.22f, -0.22f), at(o, s, 0.22f, 0.22f)}, line * 1.4f)
                   .stroke({at(o, s, -0.22f, 0.22f), at(o, s, 0.22f, -0.22f)}, line * 1.4f),
               col);
    } else if (name == "check") {
        c.fill(Path().stroke({at(o, s, -0.24f, 0.0f), at(o, s, -0.06f, -0.2f), at(o, s, 0.26f, 0.2f)}, line * 1.4f),
               col);
    } else if (name == "trash") {
        // The bin's body ends at 0.2s and the lid starts at 0.24s, so a thin gap separates them;
        // the handle overlaps the lid.
        c.fill(Path()
                   .polygon(
                       {at(o, s, -0.26f, 0.2f), at(o, s, 0.26f, 0.2f), at(o, s, 0.2f, -0.36f), at(o, s, -0.2f, -0.36f)})
                   .roundRect(o.x - s * 0.32f, o.y + s * 0.24f, s * 0.64f, s * 0.08f, s * 0.03f)
                   .roundRect(o.x - s * 0.08f, o.y + s * 0.3f, s * 0.16f, s * 0.08f, s * 0.03f),
               col);
    } else {
        return false;
    }
    return true;
}

// An unknown name leaves the canvas untouched, since just the temporary layer was involved.
// blank() copies size and view, so the symbol falls on the same pixels and drawLayer's size check
// passes.
bool drawIcon(Canvas& canvas, const std::string& name, Point centre, float s, Color color) {
    Canvas layer = canvas.blank();
    if (!drawSymbol(layer, name, centre, s, color)) return false;
    canvas.drawLayer(layer);
    return true;
}

// The coordinates are absolute world units up to roughly 150, with no centre or size to pass, so
// the canvas's view has to show that area.
bool drawTool(Canvas& c, const std::string& kind) {
    const Color white = Color::white();
    if (kind == "cream") {
        // A tube lying corner to corner, its cap and nozzle at the top right.
        c.fill(Path().polygon({{18, 42}, {44, 16}, {106, 88}, {88, 106}}), Color::rgb(214, 204, 230));
        // Set inside the darker shape before it, which remains visible as a border. The gradient
        // runs across the tube, at right angles to its length, which makes it look round.
        c.fill(Path().polygon({{22, 46}, {46, 22}, {102, 84}, {84, 102}}),
               Paint::linear(white, {40, 80}, Color::rgb(255, 214, 232), {80, 40}));
        c.fill(Path().heart({64, 64}, 26), Color::rgb(255, 110, 170));
        c.fill(Path().polygon({{86, 108}, {108, 86}, {124, 104}, {104, 124}}), Color::rgb(236, 64, 140));
        c.fill(Path().circle({124, 128}, 9), Color::rgb(236, 64, 140));
    } else if (kind == "razor") {
        c.fill(Path().taperedSegment({26, 18}, {82, 92}, 10, 8), Color::rgb(255, 120, 180));
        c.fill(Path().circle({30, 24}, 5), white.withAlpha(0.6f));
        // The handle rises at about 53 degrees, so a tilt of -38 sets the head square across it.
        // The edge line from (76, 132) to (130, 90) has the same slope.
        c.fill(Path().ellipse({96, 108}, 44, 15, -38), Color::rgb(120, 200, 255));
        c.fill(Path().ellipse({104, 116}, 36, 6, -38), Color::rgb(220, 230, 240));
        c.fill(Path().stroke({{76, 132}, {130, 90}}, 2), Color::rgb(150, 160, 170));
    } else if (kind == "scrub") {
        c.fill(Path().roundRect(28, 18, 94, 76, 18),
               Paint::linear(Color::rgb(255, 190, 140), {0, 94}, Color::rgb(240, 130, 90), {0, 18}));
        // The lid starts at y 88 and the jar ends at 94, so they overlap by 6 units.
        c.fill(Path().roundRect(22, 88, 106, 26, 10), Color::rgb(120, 200, 160));
        // The fixed seed gives the same grains in each run. Changing the number or order of the
        // draws changes the picture.
        Random rnd(33);
        for (int i = 0; i < 40; ++i) {
            float r = rnd.range(1.5f, 3);
            // Centres stop at y 84 and the largest grain has radius 3, so grains reach 87 at most
            // and stay clear of the lid at 88.
            Point p{rnd.range(36, 114), rnd.range(28, 84)};
            c.fill(Path().circle(p, r), white.withAlpha(0.85f));
        }
        c.fill(Path().roundRect(60, 108, 14, 34, 6), Color::rgb(200, 160, 120));  // spatula
    } else if (kind == "shower") {
        c.fill(Path().taperedSegment({34, 14}, {98, 102}, 10, 9), Color::rgb(180, 190, 205));
        c.fill(Path().circle({110, 118}, 30), Color::rgb(120, 190, 240));
        c.fill(Path().circle({112, 120}, 23), Color::rgb(200, 232, 255));
        for (int i = 0; i < 7; ++i) {
            // Seven holes on a ring of radius 13; with their own radius of 3 they reach 16, well
            // inside the plate's 23.
            float a = 6.2832f * float(i) / 7.0f;
            c.fill(Path().circle({112 + std::cos(a) * 13, 120 + std::sin(a) * 13}, 3), Color::rgb(60, 130, 200));
        }
        c.fill(Path().circle({112, 120}, 3), Color::rgb(60, 130, 200));
    } else if (kind == "soap") {
        c.fill(Path().roundRect(22, 42, 106, 62, 24),
               Paint::linear(Color::rgb(255, 200, 225), {0, 104}, Color::rgb(255, 140, 190), {0, 42}));
        c.fill(Path().roundRect(34, 84, 60, 10, 5), white.withAlpha(0.6f));
        // A blue circle of radius 8 under a white one of 6 leaves a 2-unit rim. The comma joins
        // both fills into the loop's single statement, so each bubble is finished before the next.
        for (Point p : std::vector<Point>{{40, 118}, {62, 128}, {92, 122}, {116, 112}, {108, 132}})
            c.fill(Path().circle(p, 8), Color::rgb(190, 226, 255)), c.fill(Path().circle(p, 6), white);
    } else if (kind == "sponge") {
        c.fill(Path().blob({{26, 40}, {74, 30}, {124, 42}, {128, 104}, {78, 116}, {24, 104}}),
               Color::rgb(255, 222, 80));
        // The green layer covers the upper strip of the yellow body, so it has to come second.
        c.fill(Path().blob({{26, 96}, {76, 108}, {128, 98}, {126, 118}, {76, 128}, {24, 116}}),
               Color::rgb(110, 200, 120));
        Random rnd(51);
        for (int i = 0; i < 16; ++i) {
            // The radii are drawn in statements of their own because C++ leaves the order of
            // function arguments open; inside the ellipse call they could swap between compilers.
            // The braces of Point do fix the order, x before y.
            float ry = rnd.range(2, 4);
            float rx = rnd.range(3, 6);
            Point p{rnd.range(38, 114), rnd.range(46, 92)};
            c.fill(Path().ellipse(p, rx, ry), Color::rgb(232, 180, 40));
        }
    } else {
        return false;
    }
    return true;
}

}  // namespace velloria::assets
