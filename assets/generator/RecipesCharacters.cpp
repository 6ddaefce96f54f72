// The girls, the leg spa's leg with its treatment and hit layers, the tub and
// the end scene's chair.

#include <cmath>

#include "Drawing.h"
#include "Figures.h"
#include "PictureJob.h"
#include "Random.h"

namespace velloria::assets {

namespace {

int girlOf(const PictureJob& job) { return job.integer("girl", 1); }

void selectionGirl(Canvas& c, const PictureJob& job) {
    GirlLook look = girlLook(girlOf(job));
    c.fill(Path().ellipse({c.width() * 0.5f, 22}, c.width() * 0.36f, 10), Color{0.3f, 0.1f, 0.3f, 0.18f});
    drawStandingGirl(c, {c.width() * 0.5f, 24}, float(c.height()) - 44, look);
}

// The girl sitting on a stool at the right with her leg stretched out into the
// tub, in the leg-spa background's coordinates.
void legSpaGirl(Canvas& c, const PictureJob& job) {
    GirlLook look = girlLook(girlOf(job));
    Color robe = look.towel.lighter(0.35f);
    // Stool.
    c.fill(Path().rect(612, 300, 16, 230).rect(730, 300, 16, 230), Color::rgb(170, 112, 70));
    c.fill(Path().roundRect(588, 500, 180, 64, 24), Color::rgb(201, 139, 94));
    // The other leg, bent and resting behind.
    outlined(c,
             Path()
                 .taperedSegment({662, 600}, {612, 430}, 46, 33)
                 .taperedSegment({612, 430}, {628, 268}, 33, 21)
                 .ellipse({650, 256}, 40, 18, 0),
             look.skinShade, skinRim(look));
    // Body in a bathrobe, arms, head with a towel.
    outlined(c, Path().blob({{586, 610}, {700, 586}, {750, 690}, {730, 828}, {612, 842}, {574, 720}}),
             Paint::linear(robe, {660, 840}, look.towel, {660, 590}), look.towel.darker(0.2f));
    c.fill(Path().rect(650, 820, 30, 40), look.skinShade);
    drawHead(c, {668, 900}, 66, look);
    c.fill(Path().blob({{598, 928}, {640, 1000}, {700, 1012}, {742, 960}, {736, 918}, {668, 944}}), look.towel);
    c.fill(Path().stroke({{616, 950}, {700, 990}}, 5).stroke({{640, 932}, {726, 962}}, 5), robe);
    // The stretched leg.
    outlined(c, spaLegFull(), look.skin, skinRim(look));
    c.fill(Path().ellipse({528, 515}, 16, 10, 40), look.skinShade.withAlpha(0.5f));
    for (int t = 0; t < 5; ++t)
        c.fill(Path().circle({366.0f + t * 5.0f, 228.0f + t * 4.0f}, 3.2f), Color::rgb(255, 140, 170));
    outlined(c, spaRobeHem(), robe, look.towel.darker(0.2f));
    // The near arm resting on the thigh.
    outlined(c, Path().taperedSegment({582, 690}, {556, 632}, 15, 13).circle({552, 624}, 15), look.skin, skinRim(look));
    outlined(c, Path().taperedSegment({612, 800}, {584, 694}, 24, 20), robe, look.towel.darker(0.2f));
}

// One treatment picture: its pattern drawn only where the leg is bare.
void legOverlay(Canvas& c, const PictureJob& job) {
    Canvas layer = c.blank();
    Canvas mask = c.blank();
    mask.fill(spaLegExposed(), Color::white());
    mask.erase(spaRobeHem());
    const WorldRect b = spaLegBounds();
    const std::string kind = job.str("kind");
    Random rnd(seedOf(kind.c_str()));
    auto anyPoint = [&] { return Point{rnd.range(b.left, b.right), rnd.range(b.bottom, b.top)}; };
    if (kind == "hair") {
        for (int i = 0; i < 900; ++i) {
            Point p = anyPoint();
            float a = (235.0f + rnd.range(-25, 25)) * 3.14159f / 180.0f;
            float len = rnd.range(8, 14);
            Point q{p.x + std::cos(a) * len, p.y + std::sin(a) * len};
            Point mid = lerp(p, q, 0.5f) + Point{rnd.range(-1.5f, 1.5f), rnd.range(-1.5f, 1.5f)};
            layer.fill(Path().stroke({p, mid, q}, 1.7f), Color::rgb(74, 52, 38).withAlpha(0.9f));
        }
    } else if (kind == "dirt") {
        for (int i = 0; i < 120; ++i) {
            Point p = anyPoint();
            layer.fill(Path().ellipse(p, rnd.range(6, 16), rnd.range(4, 10), rnd.range(0, 180)),
                       Color::rgb(122, 90, 58).withAlpha(rnd.range(0.45f, 0.75f)));
        }
        for (int i = 0; i < 500; ++i)
            layer.fill(Path().circle(anyPoint(), rnd.range(1, 2.5f)), Color::rgb(96, 70, 44).withAlpha(0.8f));
    } else if (kind == "scrub") {
        layer.fillAll(Color::rgb(244, 165, 130).withAlpha(0.5f));
        const Color grains[3] = {Color::rgb(240, 138, 93), Color::rgb(247, 197, 159), Color::white()};
        for (int i = 0; i < 3500; ++i)
            layer.fill(Path().circle(anyPoint(), rnd.range(1.2f, 2.8f)), grains[i % 3].withAlpha(0.9f));
    } else if (kind == "cream") {
        layer.fillAll(Color::rgb(255, 246, 230).withAlpha(0.8f));
        for (int i = 0; i < 40; ++i) {
            Point p = anyPoint();
            float from = rnd.range(0, 360);
            layer.fill(Path().arcStroke(p, rnd.range(8, 18), from, from + 200, 5), Color::white().withAlpha(0.95f));
        }
    } else if (kind == "soap") {
        layer.fillAll(Color::white().withAlpha(0.35f));
        for (int i = 0; i < 700; ++i) {
            Point p = anyPoint();
            float r = rnd.range(4, 12);
            layer.fill(Path().circle(p, r), Color::rgb(196, 228, 255).withAlpha(0.9f));
            layer.fill(Path().circle(p, r * 0.8f), Color::white().withAlpha(0.92f));
            layer.fill(Path().circle({p.x - r * 0.3f, p.y + r * 0.3f}, r * 0.2f), Color::rgb(170, 210, 255));
        }
    } else {  // water drops
        for (int i = 0; i < 520; ++i) {
            Point p = anyPoint();
            float len = rnd.range(12, 18);
            float r = len * 0.34f;
            layer.fill(Path().teardrop(p, len, r), Color::rgb(110, 198, 255).withAlpha(0.8f));
            layer.fill(Path().circle({p.x - r * 0.35f, p.y - len + r * 1.3f}, r * 0.3f),
                       Color::white().withAlpha(0.9f));
        }
    }
    c.drawLayer(layer, &mask);
}

// An invisible hit shape; drawn in a see-through colour so it shows when debugging.
void legHitLayer(Canvas& c, const PictureJob& job) {
    c.fill(spaLegPart(job.integer("part", 1)), Color::rgb(255, 0, 170).withAlpha(0.55f));
}

void tub(Canvas& c, const PictureJob&) {
    const Point rim{460.8f, 236};
    c.fill(Path().circle({322, 54}, 14).circle({600, 54}, 14), Color::rgb(230, 180, 60));
    std::vector<Point> bowl;
    for (int i = 0; i <= 40; ++i) {
        float a = 3.14159f + 3.14159f * float(i) / 40.0f;
        bowl.push_back({rim.x + 180 * std::cos(a), rim.y + 172 * std::sin(a)});
    }
    c.fill(Path().polygon(bowl), Paint::linear(Color::white(), {460, 236}, Color::rgb(150, 214, 255), {460, 70}));
    c.fill(Path().heart({460, 140}, 56), Color::rgb(255, 140, 190));
    c.fill(Path().ellipse(rim, 186, 26), Color::rgb(255, 156, 207));
    c.fill(Path().ellipse(rim, 170, 17), Color::rgb(127, 208, 255));
    Random rnd(7);
    for (int i = 0; i < 26; ++i) {
        Point p{rnd.range(300, 620), rnd.range(238, 258)};
        float r = rnd.range(7, 16);
        c.fill(Path().circle(p, r), Color::rgb(214, 238, 255));
        c.fill(Path().circle(p, r * 0.82f), Color::white());
    }
}

void fallingHair(Canvas& c, const PictureJob&) {
    float w = float(c.width()), h = float(c.height());
    c.fill(Path().stroke({{w * 0.5f, 3}, {w * 0.7f, h * 0.35f}, {w * 0.35f, h * 0.7f}, {w * 0.5f, h - 3}}, 2.2f),
           Color::rgb(74, 52, 38));
}

// The lower leg and foot hanging from the top in shoe making.
void shoeFoot(Canvas& c, const PictureJob& job) {
    GirlLook look = girlLook(girlOf(job));
    outlined(c, Path().add(canonicalShin()).add(canonicalFoot()), look.skin, skinRim(look));
    c.fill(Path().ellipse({378, 112}, 9, 6, -20), Color::rgb(255, 140, 170));
    c.fill(Path().ellipse({188, 262}, 12, 8), look.skinShade.withAlpha(0.6f));
    // Dress hem along the top edge.
    Path hem;
    hem.rect(60, 520, 340, 60);
    for (int i = 0; i < 6; ++i) hem.circle({88.0f + i * 57.0f, 522}, 30);
    c.fill(hem, Paint::linear(look.dress, {0, 580}, look.dressShade, {0, 490}));
}

// The legs below the skirt in the stockings and end scenes.
void standingLegsPicture(Canvas& c, const PictureJob& job) {
    GirlLook look = girlLook(girlOf(job));
    outlined(c, standingLegBack(), look.skinShade, skinRim(look));
    outlined(c, standingLegFront(), look.skin, skinRim(look));
    c.fill(Path().ellipse({176, 345}, 12, 8), look.skinShade.withAlpha(0.5f));
    outlined(c, standingSkirt(), Paint::linear(look.dress.lighter(0.15f), {0, 660}, look.dressShade, {0, 520}),
             look.dressShade.darker(0.25f));
    c.fill(Path().rect(96, 624, 250, 14), look.accent);
    c.fill(Path().heart({220, 590}, 34), look.accent.withAlpha(0.85f));
}

void stockingCurtain(Canvas& c, const PictureJob& job) {
    Color base = girlOf(job) == 2 ? Color::rgb(255, 190, 150) : Color::rgb(206, 170, 255);
    const float w = float(c.width()), h = float(c.height());
    c.fill(Path().rect(w * 0.2f, 0, w * 0.8f, h), base);
    for (int i = 0; i < 5; ++i) c.fill(Path().rect(w * (0.24f + 0.16f * i), 0, w * 0.05f, h), base.darker(0.12f));
    c.fill(Path().rect(0, h - 40, w, 40), base.darker(0.25f));                                // rail
    c.fill(Path().ellipse({w * 0.55f, h * 0.45f}, w * 0.48f, 18), Color::rgb(255, 215, 90));  // tie-back
}

// The girl's upper body sitting on the chair, in the end scene's coordinates.
void endBody(Canvas& c, const PictureJob& job) {
    GirlLook look = girlLook(girlOf(job));
    outlined(c,
             Path()
                 .taperedSegment({480, 640}, {540, 690}, 14, 12)
                 .taperedSegment({540, 690}, {566, 760}, 12, 10)
                 .circle({568, 770}, 14),
             look.skin, skinRim(look));
    // The lap hides the top of the legs picture below it.
    outlined(c, Path().blob({{316, 408}, {420, 388}, {522, 408}, {540, 470}, {492, 546}, {380, 550}, {320, 482}}),
             Paint::linear(look.dress.lighter(0.15f), {0, 550}, look.dressShade, {0, 390}),
             look.dressShade.darker(0.25f));
    outlined(c, Path().roundRect(395, 510, 92, 150, 30), look.dress, look.dressShade.darker(0.25f));
    c.fill(Path().rect(395, 520, 92, 12), look.accent);
    c.fill(Path().heart({441, 600}, 30), look.accent.withAlpha(0.9f));
    outlined(c, Path().taperedSegment({408, 640}, {446, 540}, 13, 11).circle({452, 532}, 13), look.skin, skinRim(look));
    c.fill(Path().rect(430, 650, 22, 32), look.skinShade);
    drawHead(c, {441, 736}, 60, look);
}

void endGirl(Canvas& c, const PictureJob& job) {
    drawStandingGirl(c, {c.width() * 0.5f, 30}, float(c.height()) - 70, girlLook(girlOf(job)));
}

void chair(Canvas& c, const PictureJob&) {
    const Color pink = Color::rgb(255, 128, 176), gold = Color::rgb(232, 186, 72);
    c.fill(Path().taperedSegment({462, 440}, {452, 246}, 10, 8).taperedSegment({726, 440}, {734, 246}, 10, 8), gold);
    c.fill(Path().roundRect(610, 460, 142, 362, 62), pink.darker(0.12f));
    c.fill(Path().roundRect(626, 480, 110, 322, 50), pink);
    for (int i = 0; i < 4; ++i) c.fill(Path().circle({681, 540.0f + i * 70.0f}, 6), pink.darker(0.25f));
    c.fill(Path().roundRect(432, 420, 320, 76, 32), pink.darker(0.12f));
    c.fill(Path().roundRect(440, 450, 304, 44, 22), pink.lighter(0.2f));
}

}  // namespace

void addCharacterRecipes(RecipeBook& book) {
    book.add("girl_selection", selectionGirl);
    book.add("girl_leg_spa", legSpaGirl);
    book.add("leg_overlay", legOverlay);
    book.add("leg_hit", legHitLayer);
    book.add("tub", tub);
    book.add("falling_hair", fallingHair);
    book.add("girl_shoe", shoeFoot);
    book.add("girl_legs", standingLegsPicture);
    book.add("girl_back", stockingCurtain);
    book.add("girl_end_body", endBody);
    book.add("girl_end", endGirl);
    book.add("chair", chair);
}

}  // namespace velloria::assets
