#pragma once
// The two girls and the leg and foot shapes that several pictures share.
// Pictures that the game lays over each other (the leg-spa leg and its
// treatment layers, the standing legs and their stockings and shoes) are drawn
// from these shapes in one world, each through its own view.

#include <functional>

#include "Canvas.h"
#include "Drawing.h"

namespace velloria::assets {

struct GirlLook {
    Color skin, skinShade, hair, hairShade, dress, dressShade, accent, towel;
    bool curly;
};

GirlLook girlLook(int girl);          // 1 or 2
Color skinRim(const GirlLook& look);  // the outline drawn around skin

// Head with hair and face, centred on a point, radius r.
void drawHead(Canvas& canvas, Point centre, float r, const GirlLook& look);
// A whole girl standing, feet at `feet`, about `height` world units tall.
void drawStandingGirl(Canvas& canvas, Point feet, float height, const GirlLook& look);

// Leg spa: the stretched-out leg, in the leg-spa background's coordinates.
Path spaLegFull();           // hip to toes
Path spaLegExposed();        // the part below the bathrobe: what gets treated
Path spaLegPart(int layer);  // the hit shapes, 1..5
WorldRect spaLegBounds();
Path spaRobeHem();  // the bathrobe's edge over the top of the leg

// The foot in shoe making's picture, toes to the right: every shoe part is
// drawn in this frame ("canonical" foot coordinates).
Path canonicalFoot();
Path canonicalShin();

// Places canonical foot coordinates elsewhere: scaled, optionally mirrored,
// with the canonical anchor landing on `to`.
struct FootPlacement {
    Point to{246.1f, 159.6f};
    float scale = 1;
    bool mirrored = false;
    Point map(Point canonical) const;
    Path map(const Path& canonical) const;
};
FootPlacement shoeSceneFoot();      // identity, for the shoe-making foot
FootPlacement standingFrontFoot();  // the standing girl's front foot
FootPlacement standingBackFoot();

// Standing legs (stocking and end scenes), in the standing picture's own
// coordinates (420 x 640, origin bottom-left).
Path standingLegFront();
Path standingLegBack();
Path standingLegs();  // both, with feet
Path standingSkirt();

}  // namespace velloria::assets
