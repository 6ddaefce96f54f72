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
    // The second girl stands low on the screen and breathes up to 1.02 times
    // her height: her feet and shadow keep clear of the picture's bottom.
    c.fill(Path().ellipse({c.width() * 0.5f, 42}, c.width() * 0.36f, 10), Color{0.3f, 0.1f, 0.3f, 0.18f});
    drawStandingGirl(c, {c.width() * 0.5f, 44}, float(c.height()) - 64, look);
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
    // Body in a bathrobe, leaning forward to look at her leg: the head stays
    // clear of the next button the screen puts at (0.89 x window width, 0.8 bh),
    // on a 768-point wide window and on a narrower one alike.
    outlined(c, Path().blob({{592, 596}, {712, 588}, {724, 654}, {620, 750}, {508, 774}, {520, 700}}),
             Paint::linear(robe, {620, 790}, look.towel, {660, 590}), look.towel.darker(0.2f));
    const Point head{476, 804};
    c.fill(Path().taperedSegment({532, 748}, {492, 780}, 17, 15), look.skinShade);  // neck
    drawHead(c, head, 62, look);
    auto onHead = [&](float x, float y) { return Point{head.x + x * 62 / 66, head.y + y * 62 / 66}; };
    c.fill(Path().blob(
               {onHead(-70, 28), onHead(-28, 100), onHead(32, 112), onHead(74, 60), onHead(68, 18), onHead(0, 44)}),
           look.towel);
    c.fill(Path().stroke({onHead(-52, 50), onHead(32, 90)}, 5).stroke({onHead(-28, 32), onHead(58, 62)}, 5), robe);
    // The stretched leg.
    outlined(c, spaLegFull(), look.skin, skinRim(look));
    c.fill(Path().ellipse({528, 515}, 16, 10, 40), look.skinShade.withAlpha(0.5f));
    for (int t = 0; t < 5; ++t)
        c.fill(Path().circle({366.0f + t * 5.0f, 228.0f + t * 4.0f}, 3.2f), Color::rgb(255, 140, 170));
    outlined(c, spaRobeHem(), robe, look.towel.darker(0.2f));
    // The near arm resting on the thigh.
    outlined(c, Path().taperedSegment({580, 688}, {556, 632}, 15, 13).circle({552, 624}, 15), look.skin, skinRim(look));
    outlined(c, Path().taperedSegment({566, 742}, {578, 690}, 24, 20), robe, look.towel.darker(0.2f));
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
    // Hair and dirt are near black, so that they stand out on the light skin and
    // the dark one alike (a contrast of 3:1 or more against each).
    if (kind == "hair") {
        for (int i = 0; i < 900; ++i) {
            Point p = anyPoint();
            const float turn = rnd.range(-25, 25);
            float a = (235.0f + turn) * 3.14159f / 180.0f;
            float len = rnd.range(9, 15);
            Point q{p.x + std::cos(a) * len, p.y + std::sin(a) * len};
            const float bendX = rnd.range(-1.5f, 1.5f);
            const float bendY = rnd.range(-1.5f, 1.5f);
            Point mid = lerp(p, q, 0.5f) + Point{bendX, bendY};
            layer.fill(Path().stroke({p, mid, q}, 2.4f), Color::rgb(26, 17, 12));
        }
    } else if (kind == "dirt") {
        for (int i = 0; i < 120; ++i) {
            Point p = anyPoint();
            const float rx = rnd.range(4, 10);
            const float ry = rnd.range(3, 7);
            const float turn = rnd.range(0, 180);
            const float alpha = rnd.range(0.9f, 1.0f);
            layer.fill(Path().ellipse(p, rx, ry, turn), Color::rgb(40, 27, 16).withAlpha(alpha));
        }
        for (int i = 0; i < 500; ++i) {
            Point p = anyPoint();
            const float r = rnd.range(1.5f, 3);
            layer.fill(Path().circle(p, r), Color::rgb(30, 20, 12));
        }
    } else if (kind == "scrub") {
        layer.fillAll(Color::rgb(244, 165, 130).withAlpha(0.5f));
        const Color grains[3] = {Color::rgb(240, 138, 93), Color::rgb(247, 197, 159), Color::white()};
        for (int i = 0; i < 3500; ++i) {
            float r = rnd.range(1.2f, 2.8f);
            layer.fill(Path().circle(anyPoint(), r), grains[i % 3].withAlpha(0.9f));
        }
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
    const float top = visibleWorld(c).top;
    Path hem;
    hem.rect(60, top - 60, 340, 60);
    for (int i = 0; i < 6; ++i) hem.circle({88.0f + i * 57.0f, top - 58}, 30);
    c.fill(hem, Paint::linear(look.dress, {0, top}, look.dressShade, {0, top - 90}));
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

// The curtain at the right edge of the stockings screen, over the girl: narrow
// enough to leave the category buttons' panel in the open.
void stockingCurtain(Canvas& c, const PictureJob& job) {
    const Color base = girlOf(job) == 2 ? Color::rgb(255, 190, 150) : Color::rgb(206, 170, 255);
    const float w = float(c.width()), h = float(c.height());
    // Cloth gathered by a tie-back at 0.45 h: narrow there, full above and below.
    const float tie = h * 0.45f;
    Path cloth;
    cloth.polygon(
        {{w, 0}, {w, h}, {w * 0.02f, h}, {w * 0.3f, tie + 60}, {w * 0.42f, tie}, {w * 0.3f, tie - 60}, {w * 0.05f, 0}});
    c.fill(cloth, Paint::linear(base.lighter(0.15f), {0, 0}, base.darker(0.08f), {w, 0}));
    for (int i = 0; i < 4; ++i) {  // folds running into the tie-back
        const float x = w * (0.3f + 0.18f * float(i)), pinch = w * (0.5f + 0.13f * float(i));
        c.fill(Path().stroke({{x, h}, {pinch, tie + 40}, {pinch, tie - 40}, {x - w * 0.06f, 0}}, 3),
               base.darker(0.18f));
    }
    c.fill(Path().rect(0, h - 36, w, 36), base.darker(0.3f));  // pelmet
    // The tie-back: a band across the gathered cloth with a tassel.
    const Color gold = Color::rgb(240, 190, 70);
    outlined(c, Path().roundRect(w * 0.38f, tie - 9, w * 0.62f, 18, 9), gold, gold.darker(0.3f), 2);
    outlined(c, Path().circle({w * 0.44f, tie}, 12), gold.lighter(0.2f), gold.darker(0.3f), 2);
    c.fill(Path().polygon({{w * 0.44f - 7, tie - 8},
                           {w * 0.44f + 7, tie - 8},
                           {w * 0.44f + 11, tie - 46},
                           {w * 0.44f - 11, tie - 46}}),
           gold);
}

// The girl's upper body, in the end scene's coordinates, standing on the legs
// picture the scene places below it (girl.png at (0.54 bw, 0.26 bh), scale
// 0.7): the bodice starts where that picture's skirt does.
void endBody(Canvas& c, const PictureJob& job) {
    GirlLook look = girlLook(girlOf(job));
    const float x = 416.8f, waist = 496;  // the skirt's top middle, in the scene
    // The waving arm, behind the bodice.
    outlined(c,
             Path()
                 .taperedSegment({x + 54, 628}, {x + 98, 676}, 13, 11)
                 .taperedSegment({x + 98, 676}, {x + 120, 742}, 11, 10)
                 .circle({x + 120, 752}, 13),
             look.skin, skinRim(look));
    c.fill(Path().rect(x - 11, 626, 22, 36), look.skinShade);  // neck
    outlined(
        c,
        Path().blob(
            {{x - 62, waist}, {x + 62, waist}, {x + 50, 580}, {x + 60, 636}, {x, 646}, {x - 60, 636}, {x - 50, 580}}),
        Paint::linear(look.dress, {0, 646}, look.dress.lighter(0.15f), {0, waist}), look.dressShade.darker(0.25f));
    c.fill(Path().heart({x, 584}, 32), look.accent.withAlpha(0.9f));
    // The other arm hangs down, its hand on the skirt.
    outlined(c,
             Path()
                 .taperedSegment({x - 58, 626}, {x - 74, 560}, 13, 11)
                 .taperedSegment({x - 74, 560}, {x - 78, 506}, 11, 10),
             look.skin, skinRim(look));
    outlined(c, Path().circle({x - 78, 500}, 13), look.skin, skinRim(look));
    outlined(c, Path().ellipse({x - 58, 632}, 19, 15).ellipse({x + 58, 632}, 19, 15), look.dress,
             look.dressShade.darker(0.25f));  // puffed sleeves
    drawHead(c, {x, 712}, 60, look);
    // A sash at the waist, over the skirt's top edge, joins the bodice and the
    // skirt into one dress.
    outlined(c, Path().roundRect(320, 472, 202, 36, 12), look.dressShade, look.dressShade.darker(0.25f));
    c.fill(Path().heart({x, 491}, 24), look.accent);
}

void endGirl(Canvas& c, const PictureJob& job) {
    drawStandingGirl(c, {c.width() * 0.5f, 30}, float(c.height()) - 70, girlLook(girlOf(job)));
}

// An armchair beside the girl, to her right: nothing of it stands behind her
// legs or skirt (the scene puts them left of x = 510, below y = 505).
void chair(Canvas& c, const PictureJob&) {
    const Color pink = Color::rgb(255, 128, 176), gold = Color::rgb(232, 186, 72);
    c.fill(Path().taperedSegment({556, 410}, {550, 250}, 9, 7).taperedSegment({742, 410}, {748, 250}, 9, 7), gold);
    outlined(c, Path().roundRect(574, 430, 178, 392, 78), pink.darker(0.08f), pink.darker(0.3f), 4);
    c.fill(Path().roundRect(592, 456, 142, 346, 62), pink);
    for (int i = 0; i < 4; ++i) c.fill(Path().circle({663, 530.0f + i * 72.0f}, 6), pink.darker(0.25f));
    outlined(c, Path().roundRect(536, 392, 224, 82, 34), pink.darker(0.08f), pink.darker(0.3f), 4);
    c.fill(Path().roundRect(546, 430, 204, 38, 19), pink.lighter(0.2f));
    c.fill(Path().star({663, 760}, 22, 9, 5), gold);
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
