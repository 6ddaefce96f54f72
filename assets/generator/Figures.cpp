/*
 * Builds the girls and the shared leg and foot shapes from fixed design coordinates. The draw
 * functions paint from back to front, so later shapes hide the ends and inner rims of earlier
 * ones. The path functions draw nothing: they return outlines in a fixed world for callers to
 * fill, stroke or cut. The foot is described once in canonical coordinates, and FootPlacement
 * carries it to other places, where standingLeg joins a leg to it.
 */
#include "Figures.h"

#include <cmath>

namespace velloria::assets {

namespace {

// Must equal the default of FootPlacement::to. With both the same, a default placement maps points
// to themselves, which shoeSceneFoot depends on.
const Point kCanonicalAnchor{246.1f, 159.6f};

}  // namespace

Color skinRim(const GirlLook& look) { return look.skinShade.darker(0.22f); }

// Any number other than 2 gives the first look. The values are matched to GirlLook's fields by
// position, so reordering the struct would silently swap colours.
GirlLook girlLook(int girl) {
    if (girl == 2)
        return {Color::rgb(156, 102, 68), Color::rgb(126, 80, 52),   Color::rgb(45, 27, 20),
                Color::rgb(26, 15, 10),   Color::rgb(155, 107, 255), Color::rgb(118, 76, 224),
                Color::rgb(255, 216, 77), Color::rgb(134, 226, 196), true};
    return {Color::rgb(248, 214, 190), Color::rgb(230, 178, 150), Color::rgb(242, 193, 78),
            Color::rgb(214, 160, 48),  Color::rgb(255, 126, 182), Color::rgb(224, 86, 143),
            Color::rgb(255, 255, 255), Color::rgb(255, 182, 214), false};
}

// Sizes and offsets are multiples of r, so the head scales as a whole. Drawing order matters: back
// hair, face, features, then the fringe over the forehead.
void drawHead(Canvas& c, Point o, float r, const GirlLook& look) {
    // Hair behind the face.
    Path back;
    if (look.curly) {
        // Twelve circles 30 degrees apart. Neighbours sit about half an r from each other with
        // radius 0.42r, so they merge into a ring; its open middle is covered by the face.
        for (int i = 0; i < 12; ++i) {
            float a = 3.14159f * 2 * float(i) / 12.0f;
            back.circle({o.x + std::cos(a) * r * 0.95f, o.y + std::sin(a) * r * 0.9f + r * 0.05f}, r * 0.42f);
        }
        back.circle({o.x - r * 1.05f, o.y + r * 0.75f}, r * 0.38f)
            .circle({o.x + r * 1.05f, o.y + r * 0.75f}, r * 0.38f);
    } else {
        back.ellipse({o.x, o.y - r * 0.05f}, r * 1.12f, r * 1.1f);
        // A tail on the right that narrows from 0.32r to 0.16r.
        back.taperedSegment({o.x + r * 0.85f, o.y + r * 0.4f}, {o.x + r * 1.45f, o.y - r * 0.9f}, r * 0.32f, r * 0.16f);
    }
    outlined(c, back, look.hair, look.hairShade, r * 0.05f);
    // Face.
    outlined(c, Path().circle(o, r), look.skin, skinRim(look), r * 0.045f);
    c.fill(Path().circle({o.x - r * 0.98f, o.y - r * 0.05f}, r * 0.16f), look.skinShade);
    c.fill(Path().circle({o.x + r * 0.98f, o.y - r * 0.05f}, r * 0.16f), look.skinShade);
    // Eyes with a shine, cheeks and a smile.
    for (float side : {-1.0f, 1.0f}) {
        Point eye{o.x + side * r * 0.36f, o.y - r * 0.02f};
        c.fill(Path().ellipse(eye, r * 0.13f, r * 0.17f), Color::rgb(50, 30, 40));
        c.fill(Path().circle({eye.x + r * 0.04f, eye.y + r * 0.06f}, r * 0.05f), Color::white());
        c.fill(Path().circle({o.x + side * r * 0.58f, o.y - r * 0.3f}, r * 0.14f),
               Color::rgb(255, 120, 150).withAlpha(0.45f));
    }
    // Angles are in degrees with y up, so 205 to 335 is an arc centred on 270, the lowest point: a
    // smile.
    c.fill(Path().arcStroke({o.x, o.y - r * 0.2f}, r * 0.3f, 205, 335, r * 0.07f), Color::rgb(190, 60, 90));
    // Fringe.
    Path fringe;
    if (look.curly) {
        // Six curls from -0.75r to 0.75r in steps of 0.3r, with every second one 0.08r higher for
        // an uneven edge.
        for (int i = 0; i < 6; ++i)
            fringe.circle({o.x - r * 0.75f + r * 0.3f * float(i), o.y + r * 0.78f + (i % 2) * r * 0.08f}, r * 0.27f);
    } else {
        fringe.blob({{o.x - r * 0.95f, o.y + r * 0.2f},
                     {o.x - r * 0.6f, o.y + r * 0.95f},
                     {o.x + r * 0.3f, o.y + r * 1.08f},
                     {o.x + r * 0.98f, o.y + r * 0.45f},
                     {o.x + r * 0.4f, o.y + r * 0.55f},
                     {o.x - r * 0.3f, o.y + r * 0.45f}});
    }
    outlined(c, fringe, look.hair, look.hairShade, r * 0.04f);
    c.fill(Path().circle({o.x + r * 0.55f, o.y + r * 0.82f}, r * 0.16f), look.accent);  // hair clip
}

void drawStandingGirl(Canvas& c, Point f, float height, const GirlLook& look) {
    // The tallest hair, the top curl, reaches 1.37 head radii above the head's centre: 282 + 1.37
    // * 58 is about 361, close to the 360 units of the design.
    const float u = height / 360.0f;  // drawn on a 360-unit figure
    // Maps design points to the world with the feet as origin. Lengths and radii do not pass
    // through it and need their own factor u.
    auto P = [&](float x, float y) { return Point{f.x + x * u, f.y + y * u}; };
    // Legs and shoes.
    outlined(c,
             Path()
                 .taperedSegment(P(-22, 95), P(-24, 14), 11 * u, 9 * u)
                 .taperedSegment(P(22, 95), P(24, 14), 11 * u, 9 * u),
             look.skin, skinRim(look), 2.5f * u);
    c.fill(Path().ellipse(P(-30, 8), 19 * u, 10 * u).ellipse(P(30, 8), 19 * u, 10 * u), look.dressShade);
    // Arms behind the dress edge.
    Path arms;
    // The shoulders start at y 205, inside the bodice, so the dress drawn afterwards hides where
    // the arms begin.
    arms.taperedSegment(P(-34, 205), P(-68, 122), 11 * u, 9 * u).taperedSegment(P(34, 205), P(68, 122), 11 * u, 9 * u);
    arms.circle(P(-69, 118), 11 * u).circle(P(69, 118), 11 * u);
    outlined(c, arms, look.skin, skinRim(look), 2.5f * u);
    // Dress: bodice and a flared skirt.
    Path dress;
    // The waist is 30 units either side at y 160 and the hem 72 at y 88. The legs start at y 95,
    // above the hem, so no gap shows between them and the skirt.
    dress.polygon({P(-36, 215), P(36, 215), P(30, 160), P(72, 88), P(-72, 88), P(-30, 160)});
    dress.roundRect(f.x - 40 * u, f.y + 160 * u, 80 * u, 62 * u, 18 * u);
    outlined(c, dress, Paint::linear(look.dress.lighter(0.15f), P(0, 222), look.dressShade, P(0, 88)),
             look.dressShade.darker(0.25f), 3 * u);
    c.fill(Path().rect(f.x - 31 * u, f.y + 156 * u, 62 * u, 9 * u), look.accent);  // belt
    c.fill(Path().heart(P(0, 188), 26 * u), look.accent.withAlpha(0.9f));
    // Neck and head.
    c.fill(Path().rect(f.x - 9 * u, f.y + 210 * u, 18 * u, 22 * u), look.skinShade);
    drawHead(c, P(0, 282), 58 * u, look);
}

// ---- Leg spa --------------------------------------------------------------

namespace {
const Point kSpaHip{612, 640}, kSpaKnee{528, 515}, kSpaAnkle{438, 302};
}

Path spaLegFull() {
    Path p;
    // Both segments have radius 37 at the knee, so thigh and shin meet without a step.
    p.taperedSegment(kSpaHip, kSpaKnee, 52, 37).taperedSegment(kSpaKnee, kSpaAnkle, 37, 22);
    p.ellipse({410, 262}, 44, 21, 42);
    p.circle({385, 236}, 17);
    return p;
}

Path spaLegExposed() {
    Path p;
    // Starts 30 percent down the thigh, at about (587, 602). The thigh's radius there is 52 - 0.3
    // * 15 = 47.5, hence the 48 below, which keeps the edge close to spaLegFull's.
    Point start = lerp(kSpaHip, kSpaKnee, 0.3f);
    p.taperedSegment(start, kSpaKnee, 48, 37).taperedSegment(kSpaKnee, kSpaAnkle, 37, 22);
    p.ellipse({410, 262}, 44, 21, 42);
    p.circle({385, 236}, 17);
    return p;
}

// Layer 1 is the whole exposed leg and 2 to 4 are pieces from thigh to shin. Any other number, not
// just 5, falls to the ankle and foot. The thigh, knee and shin pieces overlap: the knee runs to
// 0.2 of the shin while layer 4 starts at 0.15.
Path spaLegPart(int layer) {
    Path p;
    switch (layer) {
        case 1:
            return spaLegExposed();
        case 2:
            p.taperedSegment(lerp(kSpaHip, kSpaKnee, 0.3f), lerp(kSpaHip, kSpaKnee, 0.85f), 48, 40);
            break;
        case 3:
            p.circle(kSpaKnee, 44).taperedSegment(kSpaKnee, lerp(kSpaKnee, kSpaAnkle, 0.2f), 37, 33);
            break;
        case 4:
            p.taperedSegment(lerp(kSpaKnee, kSpaAnkle, 0.15f), lerp(kSpaKnee, kSpaAnkle, 0.7f), 35, 27);
            break;
        default:
            p.circle(kSpaAnkle, 26).ellipse({410, 262}, 44, 21, 42).circle({385, 236}, 17);
            break;
    }
    return p;
}

// Written by hand around spaLegFull with a little room: the lowest circle reaches 385 - 17 = 368
// and 236 - 17 = 219, the hip 664 and 692. Update it when the leg changes.
WorldRect spaLegBounds() { return {360, 210, 670, 700}; }

Path spaRobeHem() {
    return Path().blob({{572, 610}, {620, 588}, {672, 598}, {700, 650}, {680, 700}, {624, 706}, {584, 666}});
}

// ---- Feet -----------------------------------------------------------------

Path canonicalFoot() {
    return Path().blob({{236, 262},
                        {262, 214},
                        {304, 178},
                        {352, 142},
                        {384, 124},
                        {392, 108},
                        {372, 97},
                        {330, 102},
                        {286, 120},
                        {236, 150},
                        {190, 184},
                        {166, 206},
                        {172, 238},
                        {180, 262}});
}

// The lower end at y 250 lies below the top of the foot at y 262, so the two shapes overlap.
Path canonicalShin() { return Path().taperedSegment({206, 700}, {208, 250}, 44, 30); }

// Scales around the anchor, flips x if mirrored, then moves to the target. With the front foot,
// (208, 262) is (-38.1, 102.4) from the anchor, halved and flipped to (19.05, 51.2), and lands at
// (149.25, 134.4).
Point FootPlacement::map(Point p) const {
    float dx = (p.x - kCanonicalAnchor.x) * scale;
    float dy = (p.y - kCanonicalAnchor.y) * scale;
    return {to.x + (mirrored ? -dx : dx), to.y + dy};
}

Path FootPlacement::map(const Path& canonical) const {
    return canonical.mapped([this](Point p) { return map(p); });
}

FootPlacement shoeSceneFoot() { return {}; }
FootPlacement standingFrontFoot() { return {{130.2f, 83.2f}, 0.5f, true}; }
// The back foot stands beside the front one, a little further off, so the two
// shoes show apart.
FootPlacement standingBackFoot() { return {{246.0f, 98.0f}, 0.5f, true}; }

// ---- Standing legs ----------------------------------------------------------

namespace {
Path standingLeg(Point hip, Point knee, const FootPlacement& foot) {
    // The ankle is taken through the foot's own placement, so the leg still meets the foot when
    // the placement changes.
    Point ankle = foot.map(Point{208, 262});
    Path p;
    // The ankle radius 16 is close to the canonical shin's 30 at the standing feet's scale of 0.5.
    p.taperedSegment(hip, knee, 40, 29).taperedSegment(knee, ankle, 29, 16);
    p.add(foot.map(canonicalFoot()));
    return p;
}
}  // namespace

Path standingLegFront() { return standingLeg({196, 585}, {176, 345}, standingFrontFoot()); }
Path standingLegBack() { return standingLeg({250, 585}, {252, 345}, standingBackFoot()); }
Path standingLegs() { return Path().add(standingLegBack()).add(standingLegFront()); }

// Reaches from y 660 to well below the hips at y 585, so the rounded tops of the legs lie within
// it.
Path standingSkirt() {
    return Path().blob(
        {{96, 660}, {330, 660}, {344, 560}, {318, 520}, {262, 536}, {214, 514}, {160, 534}, {106, 522}, {80, 566}});
}

}  // namespace velloria::assets
