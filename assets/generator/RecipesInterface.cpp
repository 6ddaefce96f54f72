// Buttons, panels, badges, tools and the other pieces of the screens' furniture.

#include <cmath>

#include "Drawing.h"
#include "Icons.h"
#include "PictureJob.h"
#include "Random.h"

namespace velloria::assets {

namespace {

Color mainColor(const PictureJob& job, Color fallback = Color::rgb(255, 111, 168)) {
    return job.color("color", fallback);
}

TextStyle labelStyle(float size, Color color = Color::white(), Color outline = Color::rgb(90, 40, 80)) {
    TextStyle s;
    s.size = size;
    s.color = color;
    s.outline = outline;
    // A ninth of the text size, rounded down but at least 1: size 40 gets an outline of 4, size 8
    // still gets 1.
    s.outlineWidth = std::max(1, int(size / 9));
    return s;
}

// A round button with a symbol and, optionally, a word under it.
void roundButton(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    // The 3 pixels kept free make room for the shadow, which is the same disc moved 3 down: in a
    // square picture it ends exactly at the bottom edge.
    const float r = std::min(w, h) * 0.5f - 3;
    const Point o{w * 0.5f, h * 0.5f};
    const Color main = mainColor(job);
    c.fill(Path().circle({o.x, o.y - 3}, r), main.darker(0.45f).withAlpha(0.5f));
    c.fill(Path().circle(o, r), main.darker(0.25f));
    c.fill(Path().circle(o, r * 0.9f),
           Paint::radial(main.lighter(0.35f), {o.x - r * 0.3f, o.y + r * 0.35f}, main, r * 1.2f));
    gloss(c, {o.x, o.y + r * 0.45f}, r * 0.55f, r * 0.25f, 0.3f);
    const std::string label = job.str("label");
    // Without a word the symbol fills more of the disc and sits in its centre. With one it shrinks
    // from 1.25 r to r and moves up by 0.16 r, to clear the space where the label goes.
    const float iconSize = r * (label.empty() ? 1.25f : 1.0f);
    const Point iconCentre{o.x, o.y + (label.empty() ? 0 : r * 0.16f)};
    // The dark copy goes first, 2 to the right and 3 down, so that the white symbol covers all but
    // a rim of it, which reads as a shadow.
    drawIcon(c, job.str("icon"), {iconCentre.x + 2, iconCentre.y - 3}, iconSize, main.darker(0.45f));
    drawIcon(c, job.str("icon"), iconCentre, iconSize, Color::white());
    if (!label.empty()) {
        TextStyle s = labelStyle(r * 0.3f, Color::white(), main.darker(0.5f));
        // At the label's height, 0.52 r below the centre, the disc is about 1.7 r wide; the limit
        // is set inside that.
        s.maxWidth = r * 1.5f;
        job.text().drawAt(c, label, {o.x, o.y - r * 0.52f}, s);
    }
}

// A wrapped present with a ribbon and a bow, standing on its base.
void giftBox(Canvas& c, Point base, float s, Color paper, Color ribbon) {
    // The box reaches half of s below the given point. With s = 100 it runs from base.y - 50 to
    // base.y + 30 and the lid from base.y + 22 to base.y + 42, so the two overlap by 8 and no gap
    // shows between them.
    const float half = s * 0.5f;
    outlined(c, Path().roundRect(base.x - half, base.y - half, s, s * 0.8f, s * 0.06f), paper, paper.darker(0.3f),
             s * 0.03f);
    outlined(c, Path().roundRect(base.x - half * 1.1f, base.y + s * 0.22f, s * 1.1f, s * 0.2f, s * 0.05f),
             paper.lighter(0.15f), paper.darker(0.3f), s * 0.03f);
    // Painted after the lid so that it crosses both parts; its height of 0.92 s ends flush with
    // the lid's top, just under the knot.
    c.fill(Path().rect(base.x - s * 0.08f, base.y - half, s * 0.16f, s * 0.92f), ribbon);
    const Point knot{base.x, base.y + s * 0.44f};
    outlined(c,
             Path()
                 .ellipse({knot.x - s * 0.17f, knot.y + s * 0.08f}, s * 0.17f, s * 0.09f, 25)
                 .ellipse({knot.x + s * 0.17f, knot.y + s * 0.08f}, s * 0.17f, s * 0.09f, -25),
             ribbon, ribbon.darker(0.3f), s * 0.025f);
    c.fill(Path().circle(knot, s * 0.07f), ribbon.darker(0.15f));
    sparkles(c, {base.x - s, base.y - half, base.x + s, base.y + s}, 5, seedOf("gift"), Color::rgb(255, 200, 60),
             s * 0.09f);
}

// A rounded board with a border, an optional header band and title.
void panel(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = mainColor(job, Color::rgb(255, 240, 248));
    const Color border = job.color("border", Color::rgb(255, 120, 180));
    // Both defaults follow the shorter side: a 400 x 300 panel gets a radius of 24 and an edge of
    // 7.5. The default edge stops shrinking at 4, which is reached when the shorter side is 160.
    const float radius = job.num("radius", std::min(w, h) * 0.08f);
    const float edge = job.num("edge", std::max(4.0f, std::min(w, h) * 0.025f));
    c.fill(Path().roundRect(0, 0, w, h, radius), border);
    // The face is laid over a full board in the border colour, so the border is simply what stays
    // uncovered. Its corners are tightened by half the edge to follow the outer ones: 24 and 7.5
    // give 20.25.
    c.fill(Path().roundRect(edge, edge, w - 2 * edge, h - 2 * edge, radius - edge * 0.5f),
           Paint::linear(main.lighter(0.3f), {0, h}, main, {0, 0}));
    const float header = job.num("header", 0);
    if (header > 0) {
        c.fill(Path().roundRect(edge, h - edge - header, w - 2 * edge, header, radius - edge * 0.5f),
               border.lighter(0.2f));
        // Squares off the band's lower corners, so that it meets the face in a straight line and
        // only its top corners stay round. A header of 60 gets a strip 24 high, enough to hide
        // corners of radius 20.25.
        c.fill(Path().rect(edge, h - edge - header, w - 2 * edge, header * 0.4f), border.lighter(0.2f));
    }
    if (job.hasParam("dots")) {
        // Seeded by the entry's name: the hearts differ from panel to panel but stay put from run
        // to run. Adding, dropping or reordering a draw inside the loop moves the hearts that
        // follow.
        Random rnd(seedOf(job.entry().name.c_str()));
        for (int i = 0; i < 24; ++i) {
            float size = rnd.range(10, 18);
            // A braced list is evaluated left to right, so x is drawn before y with every
            // compiler; as arguments of an ordinary function call the order would be open. The
            // header's height comes off the upper bound to keep the hearts' centres below the
            // band.
            Point p{rnd.range(edge * 3, w - edge * 3), rnd.range(edge * 3, h - edge * 3 - header)};
            c.fill(Path().heart(p, size), border.withAlpha(0.12f));
        }
    }
    // The presents go in after the hearts and before the texts, so a long title or note is painted
    // over them and not hidden.
    if (job.hasParam("gifts"))
        for (float x : {0.15f, 0.85f}) giftBox(c, {w * x, h * 0.2f}, h * 0.26f, border, Color::rgb(255, 214, 90));
    const std::string title = job.str("title");
    if (!title.empty()) {
        TextStyle s = labelStyle(job.num("title_size", std::min(w, h) * 0.09f), Color::white(), border.darker(0.35f));
        s.maxWidth = w - 4 * edge;
        // A header takes the title into its middle, and title_y is then ignored. Otherwise title_y
        // is a share of the height counted from the bottom, so the default 0.86 is near the top.
        float y = header > 0 ? h - edge - header * 0.5f : h * job.num("title_y", 0.86f);
        job.text().drawAt(c, title, {w * 0.5f, y}, s);
    }
    const std::string note = job.str("note");
    if (!note.empty()) {
        // The colours are the reverse of the title's, dark letters with a white outline, because
        // the note lies on the face, which is light by default.
        TextStyle s = labelStyle(job.num("note_size", std::min(w, h) * 0.06f), border.darker(0.45f), Color::white());
        s.maxWidth = w - 4 * edge;
        job.text().drawAt(c, note, {w * 0.5f, h * job.num("note_y", 0.5f)}, s);
    }
}

// A rounded pill with a word: yes, no, okay, accept, keypad keys.
void pill(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = mainColor(job, Color::rgb(102, 204, 120));
    const float radius = job.num("radius", h * 0.45f);
    // Three boards stacked with small shifts: the shadow spans 0 to h - 3, the rim 3 to h and the
    // face 6 to h - 3. What shows is a 3-pixel shadow at the foot and a rim 3 wide round the face.
    // The face's radius is 3 smaller as well, which keeps the rim even round the corners.
    c.fill(Path().roundRect(0, 0, w, h - 3, radius), main.darker(0.4f).withAlpha(0.6f));
    c.fill(Path().roundRect(0, 3, w, h - 3, radius), main.darker(0.2f));
    c.fill(Path().roundRect(3, 6, w - 6, h - 9, radius - 3), Paint::linear(main.lighter(0.3f), {0, h}, main, {0, 0}));
    gloss(c, {w * 0.5f, h * 0.72f}, w * 0.38f, h * 0.12f, 0.28f);
    const std::string label = job.str("label");
    if (!label.empty()) {
        TextStyle s = labelStyle(job.num("label_size", h * 0.42f), Color::white(), main.darker(0.5f));
        s.maxWidth = w - 12;
        job.text().draw(c, label, {w * 0.5f, h * 0.46f}, s);
    }
}

// A square cell for grid items and reward days.
void tile(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = mainColor(job, Color::rgb(255, 250, 253));
    const Color border = job.color("border", Color::rgb(255, 160, 205));
    const float r = std::min(w, h) * 0.16f;
    // The shadow shows as a 2-pixel strip at the bottom. The face is inset so that the border is 5
    // wide on all four sides: at the foot it runs from 2 to 7, at the top from h - 5 to h.
    c.fill(Path().roundRect(0, 0, w, h - 2, r), border.darker(0.25f).withAlpha(0.6f));
    c.fill(Path().roundRect(0, 2, w, h - 2, r), border);
    c.fill(Path().roundRect(5, 7, w - 10, h - 12, r * 0.75f), Paint::linear(main, {0, h}, main.darker(0.05f), {0, 0}));
    // A faint star in the border's colour, painted on the face before the title so that it stays
    // in the background.
    if (job.hasParam("star"))
        c.fill(Path().star({w * 0.5f, h * 0.52f}, w * 0.36f, w * 0.15f, 5), border.withAlpha(0.25f));
    const std::string title = job.str("title");
    if (!title.empty()) {
        TextStyle s = labelStyle(h * 0.11f, Color::white(), border.darker(0.4f));
        s.maxWidth = w - 12;
        job.text().drawAt(c, title, {w * 0.5f, h * 0.93f}, s);
    }
}

// An arrow button; with "band" it sits in the middle of an opaque band of that
// colour that fills the picture, "button" pixels wide.
void arrowButton(Canvas& c, const PictureJob& job) {
    const float fullW = float(c.width()), h = float(c.height());
    const Color main = mainColor(job, Color::rgb(120, 180, 255));
    // The band goes down first, across the whole picture. If its colour can't be read it is white,
    // since only the parameter's presence is tested here.
    if (job.hasParam("band")) c.fill(Path().rect(0, 0, fullW, h), job.color("band", Color::white()));
    // The button is never wider than the picture and fills it when no width is given. In a picture
    // 200 wide a button of 80 starts at 60 and ends at 140.
    const float w = std::min(fullW, job.num("button", fullW));
    const float left = (fullW - w) * 0.5f;
    c.fill(Path().roundRect(left, 0, w, h, h * 0.3f), main.darker(0.25f));
    c.fill(Path().roundRect(left + 3, 3, w - 6, h - 6, h * 0.26f), main);
    // Mirrors the triangle about the button's middle; any direction other than "down" points up.
    // With h = 100 the tip is at 74 and the base at 34, or for "down" the tip at 26 and the base
    // at 66.
    const float k = job.str("direction") == "down" ? -1.0f : 1.0f;
    const Point o{fullW * 0.5f, h * 0.5f};
    c.fill(Path().polygon({{o.x - h * 0.34f, o.y - k * h * 0.16f},
                           {o.x + h * 0.34f, o.y - k * h * 0.16f},
                           {o.x, o.y + k * h * 0.24f}}),
           Color::white());
}

// The shackle is a half ring with two straight legs. The legs are centred at 0.26 w and 0.74 w,
// which is 0.5 w plus and minus the arc's radius of 0.24 w, and are as thick as its stroke, so
// they continue it without a step. Change the radius or the thickness in both places.
void lockBadge(Canvas& c, const PictureJob&) {
    const float w = float(c.width()), h = float(c.height());
    const Color gold = Color::rgb(255, 196, 50);
    c.fill(Path().arcStroke({w * 0.5f, h * 0.56f}, w * 0.24f, 0, 180, w * 0.11f), Color::rgb(170, 175, 190));
    c.fill(Path()
               .rect(w * 0.26f - w * 0.055f, h * 0.46f, w * 0.11f, h * 0.1f)
               .rect(w * 0.74f - w * 0.055f, h * 0.46f, w * 0.11f, h * 0.1f),
           Color::rgb(170, 175, 190));
    // The body comes after the shackle because it has to cover the legs, which end level with its
    // top edge at 0.56 h.
    c.fill(Path().roundRect(w * 0.12f, h * 0.14f, w * 0.76f, h * 0.42f, w * 0.1f), gold.darker(0.2f));
    c.fill(Path().roundRect(w * 0.16f, h * 0.18f, w * 0.68f, h * 0.35f, w * 0.08f), gold);
    // The round hole and the slot are in one path, so where they overlap they join into a single
    // keyhole.
    c.fill(Path().circle({w * 0.5f, h * 0.39f}, w * 0.07f).rect(w * 0.47f, h * 0.25f, w * 0.06f, h * 0.12f),
           Color::rgb(120, 80, 20));
}

void roundBadge(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const float r = std::min(w, h) * 0.5f - 2;
    const Point o{w * 0.5f, h * 0.5f};
    const Color main = mainColor(job, Color::rgb(76, 200, 90));
    c.fill(Path().circle(o, r), Color::white());
    // Covers all but the outer 0.14 r of the white disc, which is left as a ring: 7 pixels for r =
    // 50.
    c.fill(Path().circle(o, r * 0.86f), main);
    drawIcon(c, job.str("icon", "check"), o, r * 1.5f, Color::white());
}

void dustbin(Canvas& c, const PictureJob&) {
    const float w = float(c.width()), h = float(c.height());
    const Color body = Color::rgb(120, 200, 170);
    c.fill(
        Path().polygon({{w * 0.16f, h * 0.72f}, {w * 0.84f, h * 0.72f}, {w * 0.76f, h * 0.1f}, {w * 0.24f, h * 0.1f}}),
        body.darker(0.15f));
    for (int i = 0; i < 3; ++i)
        c.fill(Path().roundRect(w * (0.32f + i * 0.15f), h * 0.18f, w * 0.07f, h * 0.46f, w * 0.035f),
               body.lighter(0.3f));
    // The lid sits on the bin's top edge and stands out 0.08 w on each side. The handle starts at
    // 0.82 h, a little below the lid's top at 0.83 h, so the two shapes in the same colour run
    // together.
    c.fill(Path().roundRect(w * 0.08f, h * 0.72f, w * 0.84f, h * 0.11f, h * 0.04f), body.darker(0.3f));
    c.fill(Path().roundRect(w * 0.38f, h * 0.82f, w * 0.24f, h * 0.08f, h * 0.03f), body.darker(0.3f));
}

void photoFrame(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const float edge = job.num("edge", 26);
    const Color main = mainColor(job, Color::rgb(245, 197, 66));
    Path ring;
    ring.roundRect(0, 0, w, h, edge);
    ring.roundRect(edge, edge, w - 2 * edge, h - 2 * edge, edge * 0.5f);
    // The even-odd rule leaves the middle empty for the photo. Both outlines wind the same way, so
    // the non-zero rule would fill the opening too.
    c.fill(ring, Paint::linear(main.lighter(0.3f), {0, h}, main.darker(0.1f), {w, 0}), FillRule::EvenOdd);
    Path inner;
    inner.roundRect(edge - 4, edge - 4, w - 2 * edge + 8, h - 2 * edge + 8, edge * 0.6f);
    inner.roundRect(edge, edge, w - 2 * edge, h - 2 * edge, edge * 0.5f);
    c.fill(inner, Color::rgb(255, 120, 180), FillRule::EvenOdd);
    // The hearts are centred on the opening's corners and are wider than the frame, so they reach
    // over the photo's corners.
    for (Point p : std::vector<Point>{{edge, edge}, {w - edge, edge}, {edge, h - edge}, {w - edge, h - edge}}) {
        c.fill(Path().heart(p, edge * 2.2f), Color::rgb(255, 90, 160));
        c.fill(Path().circle({p.x, p.y + edge * 0.1f}, edge * 0.25f), Color::white().withAlpha(0.8f));
    }
    // Seven stars along the top and seven along the bottom, at eighths of the width; 0 and 8 are
    // left out because the corners belong to the hearts.
    for (int i = 1; i < 8; ++i) {
        c.fill(Path().star({w * i / 8.0f, h - edge * 0.5f}, edge * 0.3f, edge * 0.12f, 5),
               Color::white().withAlpha(0.9f));
        c.fill(Path().star({w * i / 8.0f, edge * 0.5f}, edge * 0.3f, edge * 0.12f, 5), Color::white().withAlpha(0.9f));
    }
}

void loadingCircle(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Point o{w * 0.5f, h * 0.5f};
    const float r = std::min(w, h) * 0.38f;
    const Color main = mainColor(job, Color::rgb(255, 111, 168));
    for (int i = 0; i < 12; ++i) {
        // Starts at the top, a quarter turn from the x axis, and goes clockwise because the angle
        // falls by 30 degrees a dot: dot 3 is at the right, dot 6 at the bottom.
        float a = 1.5708f - 6.2832f * float(i) / 12.0f;
        // Dots shrink from 0.2 r to 0.101 r and fade from 1 to 0.23 along the way, which gives the
        // ring its direction. Both formulas are fitted to 12 dots: at i = 15 the opacity would
        // fall below zero.
        c.fill(Path().circle({o.x + std::cos(a) * r, o.y + std::sin(a) * r}, r * (0.2f - i * 0.009f)),
               main.withAlpha(1.0f - i * 0.07f));
    }
}

void toolPicture(Canvas& c, const PictureJob& job) {
    const std::string kind = job.str("kind");
    if (job.hasParam("tile")) {
        // The tool on a round cell of the tool palette.
        const float w = float(c.width()), h = float(c.height()), d = std::min(w, h);
        c.fill(Path().circle({w * 0.5f, h * 0.5f}, d * 0.48f), Color::rgb(255, 160, 205));
        c.fill(Path().circle({w * 0.5f, h * 0.5f}, d * 0.43f), Color::rgb(255, 248, 252));
        // The tool gets a canvas of its own whose view fits a 150-unit square centred on (75, 75)
        // into 0.78 d pixels. With d = 100 that is 78 pixels, against 86 for the pale disc's
        // width. The layer then goes over the disc, which is drawn in plain picture coordinates.
        Canvas tool(c.width(), c.height(), View{75, 75, 150.0f / (d * 0.78f)});
        drawTool(tool, kind);
        c.drawLayer(tool);
        return;
    }
    drawTool(c, kind);
}

// A word in big letters with a bright outline, for titles.
void title(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = mainColor(job);
    const Color outline = job.color("outline", Color::white());
    // Sparkles and hearts are painted before the text so that the word stays readable on top of
    // them.
    sparkles(c, {0, 0, w, h}, job.integer("sparkles", 10), seedOf(job.entry().name.c_str()), Color::rgb(255, 214, 90),
             h * 0.07f);
    if (job.hasParam("hearts"))
        for (float x : {0.07f, 0.93f}) c.fill(Path().heart({w * x, h * 0.55f}, h * 0.28f), Color::rgb(255, 90, 160));
    TextStyle shadow = labelStyle(job.num("text_size", h * 0.5f), main.darker(0.5f).withAlpha(0.5f), Color::clear());
    // Overrides the outline of at least 1 that labelStyle sets, so the shadow is made of the bare
    // letters.
    shadow.outlineWidth = 0;
    shadow.maxWidth = w * 0.82f;
    // Size and width limit must equal the shadow's, or a long word would be fitted differently
    // from its shadow and the two would no longer match.
    TextStyle s = labelStyle(job.num("text_size", h * 0.5f), main, outline);
    // A tenth of the size but at least 2, in place of labelStyle's ninth: size 60 gives 6.
    s.outlineWidth = std::max(2, int(s.size / 10));
    s.maxWidth = w * 0.82f;
    const std::string text = job.str("text");
    job.text().draw(c, text, {w * 0.5f + 3, h * 0.5f + 4}, shadow);
    job.text().draw(c, text, {w * 0.5f, h * 0.5f}, s);
}

// A strip with a message on it, e.g. the daily bonus invitation.
void message(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Color main = mainColor(job, Color::rgb(255, 120, 180));
    c.fill(Path().roundRect(0, 0, w, h, h * 0.25f), main.darker(0.25f));
    c.fill(Path().roundRect(5, 5, w - 10, h - 10, h * 0.22f), Paint::linear(main.lighter(0.3f), {0, h}, main, {0, 0}));
    const std::string icon = job.str("icon");
    float textLeft = w * 0.06f;
    if (!icon.empty()) {
        c.fill(Path().circle({h * 0.55f, h * 0.5f}, h * 0.34f), Color::white());
        drawIcon(c, icon, {h * 0.55f, h * 0.5f}, h * 0.5f, main);
        // The icon's disc ends at 0.89 h, so text starting at h keeps a small gap from it.
        textLeft = h * 1.0f;
    }
    TextStyle s = labelStyle(job.num("label_size", h * 0.2f), Color::white(), main.darker(0.5f));
    // The text has the space from textLeft to 0.96 w and is centred in it. For 400 x 100 that is
    // 24 to 384 without an icon, with its centre at 204, and 100 to 384 with one, centre 242.
    s.maxWidth = w - textLeft - w * 0.04f;
    job.text().draw(c, job.str("text"), {(textLeft + w * 0.96f) * 0.5f, h * 0.5f}, s);
}

// Small soft pictures that particle systems multiply.
void particleTexture(Canvas& c, const PictureJob& job) {
    const float w = float(c.width()), h = float(c.height());
    const Point o{w * 0.5f, h * 0.5f};
    const std::string kind = job.str("kind");
    // All kinds but the confetti are pure white, so a colour multiplied onto them comes out
    // unchanged.
    const Color white = Color::white();
    if (kind == "star") {
        c.fill(Path().circle(o, w * 0.3f), white.withAlpha(0.25f));
        c.fill(Path().star(o, w * 0.48f, w * 0.2f, 5), white);
    } else if (kind == "sparkle") {
        c.fill(Path().star(o, w * 0.48f, w * 0.1f, 4), white);
        c.fill(Path().circle(o, w * 0.14f), white);
    } else if (kind == "drop") {
        // The tip at h - 1 and the length of h - 2 leave one pixel free above and below.
        c.fill(Path().teardrop({o.x, h - 1}, h - 2, w * 0.4f), white);
    } else if (kind == "confetti") {
        // A few bright scraps of paper, so each particle shows several colours.
        c.fill(Path().roundRect(w * 0.08f, h * 0.56f, w * 0.42f, h * 0.2f, w * 0.04f), Color::rgb(255, 77, 148));
        c.fill(Path().ellipse({w * 0.72f, h * 0.7f}, w * 0.2f, h * 0.09f, 50), Color::rgb(255, 194, 61));
        c.fill(Path().roundRect(w * 0.52f, h * 0.14f, w * 0.4f, h * 0.2f, w * 0.04f), Color::rgb(66, 165, 245));
        c.fill(Path().circle({w * 0.26f, h * 0.26f}, w * 0.13f), Color::rgb(60, 207, 155));
    } else if (kind == "bubble") {
        c.fill(Path().circle(o, w * 0.47f), white.withAlpha(0.9f));
        c.fill(Path().circle(o, w * 0.38f), white.withAlpha(0.35f));
        c.fill(Path().circle({o.x - w * 0.15f, o.y + w * 0.15f}, w * 0.1f), white);
    } else {  // soft dot
        // Also what an unknown or missing kind gets. Ten faint discs add up to a soft falloff: the
        // rim has one layer of 0.12, while the centre lies under all ten and reaches 1 - 0.88^10,
        // about 0.72.
        for (int i = 10; i >= 1; --i) c.fill(Path().circle(o, w * 0.05f * i), white.withAlpha(0.12f));
    }
}

}  // namespace

// The names are the keys by which recipes are found. Adding a name again replaces the earlier
// recipe without notice, and allRecipes fills one book from all the families, so a name has to be
// unique across them and not just in this list.
void addInterfaceRecipes(RecipeBook& book) {
    book.add("button", roundButton);
    book.add("panel", panel);
    book.add("pill", pill);
    book.add("tile", tile);
    book.add("arrow", arrowButton);
    book.add("lock", lockBadge);
    book.add("badge", roundBadge);
    book.add("dustbin", dustbin);
    book.add("photo_frame", photoFrame);
    book.add("loading_circle", loadingCircle);
    book.add("tool", toolPicture);
    book.add("title", title);
    book.add("message", message);
    book.add("particle_texture", particleTexture);
}

}  // namespace velloria::assets
