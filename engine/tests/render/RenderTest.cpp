/*
 * Draws frames on both software renderers, reads them back and compares pixels and frame
 * statistics with values worked out by hand or with a second renderer's output. Commands reach a
 * renderer in two ways: through a scene that the director draws, or as a DrawList handed straight
 * to it. The fixture's renderer lives through a whole test, and pixman carries the last frame over
 * into the next, so the order of draws within a test matters. Two helpers do the geometry: one
 * builds a quad turned about its centre, the other maps sampled pixels back through a transform to
 * judge where a picture landed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "render/SdlAccess.h"

using namespace engine;
using namespace testpics;

namespace {

// Grey is 100 in each channel, so a blend over it can move either way: adding 155 just reaches
// 255, and a half-transparent black would bring it down to 50.
constexpr Color4B kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255}, kYellow{255, 255, 0, 255}, kGrey{100, 100, 100, 255};

// Every pixel test runs on both software renderers: pixman and SDL's.
class RenderTest : public EngineFixture, public ::testing::WithParamInterface<Renderer::Software> {
protected:
    // The base fixture comes first, since the renderer attaches to the director. A failed
    // assertion here keeps the test body from running, so tests use the renderer without checking
    // it again.
    void SetUp() override {
        EngineFixture::SetUp();
        renderer = Renderer::createHeadless(768, 1024, GetParam());
        ASSERT_TRUE(renderer);
        renderer->attachToDirector();
    }
    // Undoes SetUp in reverse: the renderer goes first, then the cached textures and the search
    // paths a test may have set, and the base fixture last.
    void TearDown() override {
        renderer.reset();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->reset();
        EngineFixture::TearDown();
    }

    // 64×48, a colour to each quarter: red, green above; blue, yellow below.
    static Texture2D* quarters(uint8_t alpha = 255) {
        // Only the alpha changes, so the four quarters stay distinct. The frame comparisons below
        // use 200 to let what lies behind show through.
        auto with = [alpha](Color4B c) { return Color4B{c.r, c.g, c.b, alpha}; };
        return Texture2D::createWithPixels(quadrants(64, 48, with(kRed), with(kGreen), with(kBlue), with(kYellow)),
                                           "quarters");
    }
    // The default 16×16 matches the source rectangles of {0, 0, 16, 16} that the tests below give
    // such a picture.
    static Texture2D* plain(Color4B c, int w = 16, int h = 16) {
        return Texture2D::createWithPixels(solid(w, h, c), "plain");
    }

    // The frame the director draws next, read back.
    Pixels frame() {
        // This goes through the director and so draws the running scene. The check is not fatal,
        // as a function returning a value cannot use ASSERT; a caller that goes on to index the
        // pixels may get an empty picture back.
        frames(1);
        Pixels pixels = renderer->readPixels();
        EXPECT_FALSE(pixels.empty());
        return pixels;
    }
    // Goes round the director and its scene. The statistics read afterwards belong to this list,
    // and the frame stays behind as the one before the next draw.
    Pixels draw(const DrawList& list) {
        renderer->drawFrame(list);
        return renderer->readPixels();
    }
    // The list drawn by a renderer that has drawn nothing before.
    Pixels drawnFresh(const DrawList& list) {
        // The same kind of renderer as the test's own, so rounding that differs between pixman and
        // SDL cannot count as a difference.
        auto fresh = Renderer::createHeadless(768, 1024, GetParam());
        fresh->drawFrame(list);
        return fresh->readPixels();
    }
    // Compares exactly, with no tolerance. The size is taken from the first picture, so the second
    // must be at least as large.
    static int differingPixels(const Pixels& a, const Pixels& b) {
        int differ = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) differ += !(pixelAt(a, x, y) == pixelAt(b, x, y));
        return differ;
    }
    // The colour at a world point (y up) of a 768×1024 frame.
    static Color4B at(const Pixels& s, float x, float y) { return pixelAt(s, int(x), int(1024 - y)); }
    // SDL draws a skewed picture as triangles; pixman composites any quad.
    bool onSdl() const { return GetParam() == Renderer::Software::Sdl; }

    // One renderer for the whole test: it holds the last frame drawn and that frame's statistics.
    std::unique_ptr<Renderer> renderer;
};

// A positive rotation turns clockwise, in degrees, as y points up and the angle is negated. The
// returned command is still in the list, so a caller turns the plain quad into a picture by
// setting texture and source; the callers here finish with it before adding the next command.
DrawCommand& colourQuad(DrawList& list, Rect r, Color4B c, float rotation = 0, BlendMode blend = BlendMode::Alpha) {
    DrawCommand& cmd = list.add(DrawCommand::Kind::Quad);
    cmd.size = r.size;
    float rad = -rotation * 3.14159265f / 180;
    float cs = std::cos(rad), sn = std::sin(rad);
    // Turns about the rectangle's centre.
    Vec2 mid{r.midX(), r.midY()}, half{r.size.width / 2, r.size.height / 2};
    // The translation is where the quad's lower-left corner lands. For {300, 400, 200, 200} turned
    // by 30 the centre is (400, 500), cs is 0.866 and sn is -0.5, so the corner lies 136.6 left of
    // the centre and 36.6 below it, at (263.4, 463.4). With no rotation it is simply (300, 400).
    cmd.transform = {cs, sn, -sn, cs, mid.x - (cs * half.x - sn * half.y), mid.y - (sn * half.x + cs * half.y)};
    cmd.color = c;
    cmd.blend = blend;
    return cmd;
}

// Samples a grid of pixels against where the transform puts the picture:
// points clearly inside show the colour of their quarter of the picture,
// points clearly outside the background. Points within a few pixels of an
// edge are not judged.
struct Coverage {
    // How many samples were judged. A test checks these too, since an empty list of wrong pixels
    // would also result if no sample had been judged.
    int inside = 0, outside = 0;
    // Holds at most five descriptions, enough to see the pattern of a failure without flooding the
    // log.
    std::vector<std::string> wrong;
};

// Works backwards: each sampled pixel is taken into the picture's own space, where inside and
// outside are plain comparisons with its width and height. The quarters are given as seen on the
// frame, top row first, left to right.
Coverage coverage(const Pixels& frame, const AffineTransform& world, Size size, const Color4B quarter[4],
                  Color4B background) {
    Coverage result;
    // The transform must be invertible; a scale of zero would also make the determinant zero,
    // which the margins below divide by.
    AffineTransform toLocal = world.inverse();
    float det = std::fabs(world.a * world.d - world.b * world.c);
    // The lengths of the transformed unit axes. A local step along x moves det / colY pixels away
    // from the picture's side, so 3 pixels are 3·colY / det local units. Scaled by 2 and 0.75, det
    // is 1.5, so mx is 3·0.75 / 1.5 = 1.5 and my is 3·2 / 1.5 = 4. Under skew this still measures
    // square to the edge, which a plain division by the scale would not.
    float colX = std::hypot(world.a, world.b), colY = std::hypot(world.c, world.d);
    // Local distances that are 3 pixels away from an edge along x and y.
    float mx = 3 * colY / det, my = 3 * colX / det;
    float w = size.width, h = size.height;
    // Every fifth pixel both ways is 154 × 205 = 31570 samples on a 768×1024 frame.
    for (int py = 1; py < frame.height(); py += 5)
        for (int px = 1; px < frame.width(); px += 5) {
            // Takes the centre of the pixel and turns the row, which counts down from the top,
            // into a y that points up: row 1 becomes 1022.5 on a frame 1024 high.
            Vec2 local = toLocal.apply({px + 0.5f, frame.height() - (py + 0.5f)});
            bool out = local.x < -mx || local.x > w + mx || local.y < -my || local.y > h + my;
            // The lines between the quarters need the margin as well, since filtering or rounding
            // there may mix two colours or pick the neighbouring one.
            bool in = local.x > mx && local.x < w - mx && local.y > my && local.y < h - my &&
                      std::fabs(local.x - w / 2) > mx && std::fabs(local.y - h / 2) > my;
            // Neither clearly in nor clearly out: the sample lies near an edge or a seam and says
            // nothing.
            if (!in && !out) continue;
            // The picture's top row is at local y = h.
            int index = (local.y > h / 2 ? 0 : 2) + (local.x < w / 2 ? 0 : 1);
            // Index 0 and 1 are the upper left and right, 2 and 3 the lower ones. In a 64×48
            // picture the local point (50, 10) gives 2 + 1 = 3, the lower right.
            Color4B want = in ? quarter[index] : background;
            Color4B got = pixelAt(frame, px, py);
            (in ? result.inside : result.outside)++;
            // A tolerance of 2 a channel allows for rounding. Samples after the fifth wrong one
            // are still counted, but no longer described.
            if (!near(got, want, 2) && result.wrong.size() < 5) {
                std::ostringstream why;
                why << "pixel " << px << "," << py << " (local " << local.x << "," << local.y << ") is " << got
                    << ", expected " << want;
                result.wrong.push_back(why.str());
            }
        }
    return result;
}

// A sprite inside a parent, each with its own rotation and scale. The two together skew the
// picture only when the parent stretches unevenly and the sprite is turned inside it; an uneven
// scale on the sprite itself, or a parent that only turns, keeps the corners square.
struct Placement {
    const char* name;
    float parentRotation, parentScaleX, parentScaleY;
    float rotation, scaleX, scaleY;
    bool flipX, flipY;
    bool expectCopy;  // no skew: drawn by SDL as a (rotated) copy
};

TEST_P(RenderTest, SpriteCoversExactlyWhereItsTransformPutsIt) {
    // Why the last two are skewed: turning by 30 inside a parent stretched 2 to 1 takes the sides
    // (0.87, 0.5) and (-0.5, 0.87) to (1.73, 0.5) and (-1, 0.87), whose dot product is about -1.3
    // and no longer 0.
    const Placement cases[] = {
        {"upright", 0, 1, 1, 0, 1, 1, false, false, true},
        {"scaled and rotated in a rotated parent", 30, 1, 1, 20, 1.5f, 1.5f, false, false, true},
        {"non-uniform scale in a rotated parent", 30, 1, 1, 0, 2.f, 0.75f, false, false, true},
        {"rotated non-uniform scale in a rotated parent", -35, 1.2f, 1.2f, 50, 2.5f, 1.f, false, false, true},
        {"negative scale in a rotated parent", 10, 1, 1, 0, -1.5f, 1.f, false, false, true},
        {"flipped and turned", 0, 1, 1, 45, 1.5f, 1.5f, true, false, true},
        {"flipped upside down and turned", 15, 1, 1, 30, 1.5f, 1.5f, false, true, true},
        {"quarter turn", 0, 1, 1, 90, 1, 1, false, false, true},
        {"rotated child in a non-uniformly scaled parent", 0, 2.f, 1.f, 30, 1.5f, 1.5f, false, false, false},
        {"skew inside a rotated, stretched parent", 25, 1.5f, 0.6f, 40, 1.2f, 1.8f, false, false, false},
    };
    const Color4B quarter[4] = {kRed, kGreen, kBlue, kYellow};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a director without the last case's scene, so the view and the
        // renderer have to be given to it again before a scene runs.
        director().reset();
        director().setOpenGLView(GLView::create({768, 1024}));
        renderer->attachToDirector();
        Scene* scene = runScene();
        // Grey behind: a turned copy must leave what is around it alone.
        Sprite* backdrop = Sprite::createWithTexture(plain(kGrey, 768, 1024));
        backdrop->setPosition(384, 512);
        scene->addChild(backdrop, -1);
        Node* parent = Node::create();
        parent->setPosition(384, 512);
        parent->setRotation(c.parentRotation);
        parent->setScaleX(c.parentScaleX);
        parent->setScaleY(c.parentScaleY);
        scene->addChild(parent);
        Sprite* s = Sprite::createWithTexture(quarters());
        // This offset is in the parent's space, so the parent's rotation and scale move the sprite
        // as well as shaping it.
        s->setPosition(40, -25);
        s->setRotation(c.rotation);
        s->setScaleX(c.scaleX);
        s->setScaleY(c.scaleY);
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        parent->addChild(s);

        Pixels pixels = frame();
        ASSERT_FALSE(pixels.empty());
        const RenderStats& stats = renderer->getLastFrameStats();
        // The backdrop is one copy and the sprite the second. On SDL a skewed sprite is drawn as
        // geometry instead, which leaves one copy and one geometry call.
        bool copied = c.expectCopy || !onSdl();
        EXPECT_EQ(stats.copies, copied ? 2 : 1);
        EXPECT_EQ(stats.geometry, copied ? 0 : 1);
        EXPECT_EQ(stats.failures, 0);

        // Flips mirror the picture inside the sprite: judge against the
        // picture as drawn, quarters swapped.
        Color4B seen[4];
        // The node's transform is judged as if there were no flip, so the expected colours are
        // swapped instead. With flipX the upper left, row 0 and column 0, looks up column 1 and
        // expects green.
        for (int i = 0; i < 4; ++i) {
            int row = i / 2, col = i % 2;
            if (c.flipY) row = 1 - row;
            if (c.flipX) col = 1 - col;
            seen[i] = quarter[row * 2 + col];
        }
        Coverage cov = coverage(pixels, s->nodeToWorldTransform(), s->getContentSize(), seen, kGrey);
        // These floors show that the picture was really on the frame and that enough of the
        // backdrop around it was judged.
        EXPECT_GT(cov.inside, 50);
        EXPECT_GT(cov.outside, 1000);
        // The first message is read only when the check fails, and then the list has at least one,
        // so indexing an empty list cannot happen.
        EXPECT_TRUE(cov.wrong.empty()) << cov.wrong[0];
    }
}

TEST_P(RenderTest, TranslucentQuadsBlendOverWhatIsBehind) {
    const Color4B grey = kGrey;
    // Blending src over grey 100: round(s·a + 100·(1 − a)).
    auto over = [](int s, int a) { return uint8_t(std::lround(s * a / 255.0 + 100 * (1 - a / 255.0))); };
    // Half-transparent red over grey gives 255·0.502 + 100·0.498 = 178 in red and 50 in the other
    // two channels. The picture at alpha 64 gives 75, 75 and 139.
    const struct {
        const char* name;
        std::function<void(DrawList&)> add;
        Color4B expected;
        bool viaGeometry;  // a turned solid quad, or on SDL a skewed picture
        bool picture;
    } cases[] = {
        {"half-transparent colour quad",
         [](DrawList& l) {
             colourQuad(l, {300, 400, 200, 200}, {255, 0, 0, 128});
         },
         {over(255, 128), over(0, 128), over(0, 128), 255},
         false,
         false},
        {"turned half-transparent colour quad",
         [](DrawList& l) {
             // Turned about its centre (400, 500), which is the point sampled below, so that point
             // stays covered at any angle.
             colourQuad(l, {300, 400, 200, 200}, {255, 0, 0, 128}, 30);
         },
         {over(255, 128), over(0, 128), over(0, 128), 255},
         true,
         false},
        {"sprite at half opacity",
         [](DrawList& l) {
             auto& q = colourQuad(l, {300, 400, 200, 200}, {255, 255, 255, 128});
             q.texture = plain(kRed);
             q.source = {0, 0, 16, 16};
         },
         {over(255, 128), over(0, 128), over(0, 128), 255},
         false,
         true},
        {"skewed sprite at half opacity",
         [](DrawList& l) {
             auto& q = colourQuad(l, {300, 400, 200, 200}, {255, 255, 255, 128});
             q.texture = plain(kRed);
             q.source = {0, 0, 16, 16};
             // Moves each point right by 0.3 of its local height, 60 at the top edge. At the
             // sampled height of 500 the quad spans 330 to 530 and still covers x = 400.
             q.transform.c += 0.3f;  // shear
         },
         {over(255, 128), over(0, 128), over(0, 128), 255},
         true,
         true},
        {"tinted opaque sprite",
         [](DrawList& l) {
             // The colour multiplies the picture, so white texels take on the tint exactly.
             auto& q = colourQuad(l, {300, 400, 200, 200}, {255, 0, 255, 255});
             q.texture = plain(kWhite);
             q.source = {0, 0, 16, 16};
         },
         {255, 0, 255, 255},
         false,
         true},
        {"translucent picture",
         [](DrawList& l) {
             auto& q = colourQuad(l, {300, 400, 200, 200}, kWhite);
             // Here the alpha is in the picture's own texels while the quad's colour is opaque;
             // the sprite at half opacity has it the other way round.
             q.texture = plain({0, 0, 255, 64});
             q.source = {0, 0, 16, 16};
         },
         {over(0, 64), over(0, 64), over(255, 64), 255},
         false,
         true},
        {"additive colour quad",
         [](DrawList& l) {
             // The channels add to 150, 120 and 255. Blue reaches the top exactly, so nothing is
             // cut off.
             colourQuad(l, {300, 400, 200, 200}, {50, 20, 155, 255}, 0, BlendMode::Additive);
         },
         {150, 120, 255, 255},
         false,
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list;
        // An opaque grey over the whole frame, so the expected colours blend over 100 and not over
        // the black a frame starts with.
        colourQuad(list, {0, 0, 768, 1024}, grey);
        c.add(list);
        Pixels pixels = draw(list);
        ASSERT_FALSE(pixels.empty());
        EXPECT_PRED3(near, at(pixels, 400, 500), c.expected, 2);
        // Outside the quad the grey must be untouched, hence a tolerance of 0.
        EXPECT_PRED3(near, at(pixels, 100, 100), grey, 0);
        // A turned plain colour is geometry on both renderers, a skewed picture only on SDL.
        EXPECT_EQ(renderer->getLastFrameStats().geometry, c.viaGeometry && (onSdl() || !c.picture) ? 1 : 0);
        EXPECT_EQ(renderer->getLastFrameStats().failures, 0);
    }
}

TEST_P(RenderTest, AnUnblendedTranslucentPictureReadsBackUnpremultiplied) {
    DrawList list;
    colourQuad(list, {0, 0, 768, 1024}, kGrey);
    // Without blending the quad replaces the grey, alpha included, so the frame itself is left
    // with alpha 64 there.
    auto& q = colourQuad(list, {100, 400, 200, 200}, kWhite, 0, BlendMode::None);
    q.texture = plain({0, 0, 255, 64});
    q.source = {0, 0, 16, 16};
    Pixels pixels = draw(list);
    // Premultiplied, blue 255 at alpha 64 is 64. Reading back must divide by the alpha again to
    // give 255, and the tolerance covers the rounding of both steps.
    EXPECT_PRED3(near, at(pixels, 200, 500), (Color4B{0, 0, 255, 64}), 2);
    EXPECT_EQ(at(pixels, 50, 50), kGrey);
}

TEST_P(RenderTest, FadeOverlayDarkensTheScene) {
    Scene* scene = runScene();
    Sprite* background = Sprite::createWithTexture(plain(kWhite, 768, 1024));
    background->setPosition(384, 512);
    scene->addChild(background);
    // First the background by itself through the scene, so that the darker result below can only
    // come from the overlay.
    EXPECT_EQ(at(frame(), 384, 512), kWhite);

    // A full-window black quad at three quarters opacity, as a fade to black draws it.
    DrawList list;
    auto& bg = colourQuad(list, {0, 0, 768, 1024}, kWhite);
    bg.texture = background->getTexture();
    bg.source = {0, 0, 768, 1024};
    colourQuad(list, {0, 0, 768, 1024}, {0, 0, 0, 191});
    Pixels faded = draw(list);
    // White under black at 191 keeps 255 − 191 = 64. The second point, near a corner, shows that
    // the overlay reaches the frame's edges.
    EXPECT_PRED3(near, at(faded, 384, 512), (Color4B{64, 64, 64, 255}), 2);
    EXPECT_PRED3(near, at(faded, 5, 5), (Color4B{64, 64, 64, 255}), 2);
}

TEST_P(RenderTest, ZOrderShowsInThePixels) {
    Scene* scene = runScene();
    Sprite* front = Sprite::createWithTexture(plain(kRed, 100, 100));
    Sprite* back = Sprite::createWithTexture(plain(kBlue, 100, 100));
    // Sprites are placed by their centres: front covers 250 to 350 both ways and back 300 to 400,
    // so they share 300 to 350.
    front->setPosition(300, 300);
    back->setPosition(350, 350);
    scene->addChild(front, 2);  // added first, drawn last
    scene->addChild(back, 1);
    // A child with negative z draws behind its parent.
    Sprite* under = Sprite::createWithTexture(plain(kGreen, 60, 60));
    // A child's position counts from its parent's lower-left corner, so this centre lands at (250,
    // 300) and the green square spans 220 to 280 in x, half of it sticking out to the left of the
    // parent.
    under->setPosition(0, 50);
    front->addChild(under, -1);
    Sprite* over = Sprite::createWithTexture(plain(kYellow, 20, 20));
    // Lands at (350, 350), on the parent's upper-right corner.
    over->setPosition(100, 100);
    front->addChild(over, 0);

    Pixels pixels = frame();
    EXPECT_EQ(at(pixels, 320, 320), kRed);     // both: the higher z wins
    EXPECT_EQ(at(pixels, 380, 380), kBlue);    // only the back one
    EXPECT_EQ(at(pixels, 260, 300), kRed);     // the parent hides its child behind it
    EXPECT_EQ(at(pixels, 240, 300), kGreen);   // the child where the parent is not
    EXPECT_EQ(at(pixels, 345, 345), kYellow);  // a z-0 child on top of the parent
}

TEST_P(RenderTest, ClipRectsLimitDrawingAndNestedClipsIntersect) {
    DrawList list;
    // Clips are in world points with y up. This one spans 100 to 300 both ways.
    list.add(DrawCommand::Kind::PushClip).clip = {100, 100, 200, 200};
    colourQuad(list, {0, 0, 768, 1024}, kWhite);
    // Spans 250 to 450, so together with the first only 250 to 300 is left.
    list.add(DrawCommand::Kind::PushClip).clip = {250, 250, 200, 200};
    // A turned colour is drawn as geometry, so the clip has to hold on that path too. Turned by 10
    // the quad still covers the points sampled below.
    colourQuad(list, {0, 0, 768, 1024}, kBlue, 10);
    list.add(DrawCommand::Kind::PushClip).clip = {600, 600, 50, 50};  // outside both: empty
    colourQuad(list, {0, 0, 768, 1024}, kRed);
    // Three pops for three pushes; the green quad after them must be free of every clip.
    list.add(DrawCommand::Kind::PopClip);
    list.add(DrawCommand::Kind::PopClip);
    list.add(DrawCommand::Kind::PopClip);
    colourQuad(list, {600, 900, 50, 50}, kGreen);

    Pixels pixels = draw(list);
    EXPECT_EQ(at(pixels, 150, 150), kWhite);  // first clip only
    EXPECT_EQ(at(pixels, 275, 275), kBlue);   // both clips
    EXPECT_EQ(at(pixels, 400, 400), kBlack);  // second clip only: outside the first
    EXPECT_EQ(at(pixels, 90, 150), kBlack);   // outside every clip
    EXPECT_EQ(at(pixels, 305, 150), kBlack);
    EXPECT_EQ(at(pixels, 625, 625), kBlack);  // the empty clip drew nothing
    EXPECT_EQ(at(pixels, 625, 925), kGreen);  // after the last pop: no clip
    // The one skipped command is the red quad, whose clip leaves nothing to draw.
    EXPECT_EQ(renderer->getLastFrameStats().skipped, 1);
}

// Debug builds stop at a list whose clips do not pair up; release builds
// ignore a pop of nothing and end the open clip with the frame.
TEST_P(RenderTest, UnbalancedClipsAreAssertedInDebugAndDrawnInRelease) {
    // This style runs the test program anew for each death check instead of only forking it, which
    // matters when the process may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    DrawList pops;
    pops.add(DrawCommand::Kind::PopClip);
    colourQuad(pops, {0, 0, 768, 1024}, kBlue);
    // In a debug build the draw runs in a child process, which must die with this message. In a
    // release build the macro simply runs the statement, so the frame is drawn here as well.
    EXPECT_DEBUG_DEATH(renderer->drawFrame(pops), "a PopClip with no PushClip before it");
    DrawList opens;
    opens.add(DrawCommand::Kind::PushClip).clip = {0, 0, 100, 100};
    colourQuad(opens, {0, 0, 768, 1024}, kBlue);
    EXPECT_DEBUG_DEATH(renderer->drawFrame(opens), "a PushClip with no PopClip after it");
#ifdef NDEBUG
    // Compiled only where assertions are off, since in a debug build either call would end the
    // test program itself.
    EXPECT_EQ(at(draw(pops), 400, 400), kBlue);
    // The open clip ends at 100, so this point stays black even though the blue quad spans the
    // frame.
    EXPECT_EQ(at(draw(opens), 400, 400), kBlack);
#endif
}

TEST_P(RenderTest, TrianglesDrawInOneCall) {
    DrawList list;
    DrawCommand& cmd = list.add(DrawCommand::Kind::Triangles);
    cmd.blend = BlendMode::Alpha;
    // The right angle is at (100, 100) and the long edge is the line x + y = 400: (150, 150) sums
    // to 300 and lies inside, (250, 250) sums to 500 and lies beyond.
    for (Vec2 p : {Vec2(100, 100), Vec2(300, 100), Vec2(100, 300)}) cmd.vertices.push_back({p, {}, kRed});
    // This one lies below the line y = x, so (650, 550) is inside and (550, 650) is not.
    for (Vec2 p : {Vec2(500, 500), Vec2(700, 500), Vec2(700, 700)}) cmd.vertices.push_back({p, {}, kGreen});
    Pixels pixels = draw(list);
    // Both triangles are in one command, so six vertices make one geometry call.
    EXPECT_EQ(renderer->getLastFrameStats().geometry, 1);
    EXPECT_EQ(at(pixels, 150, 150), kRed);
    EXPECT_EQ(at(pixels, 250, 250), kBlack);  // beyond the long edge
    EXPECT_EQ(at(pixels, 650, 550), kGreen);
    EXPECT_EQ(at(pixels, 550, 650), kBlack);
}

TEST_P(RenderTest, TexturedTrianglesAddTheirPictureWhenAdditive) {
    DrawList list;
    colourQuad(list, {0, 0, 768, 1024}, kGrey);
    DrawCommand& cmd = list.add(DrawCommand::Kind::Triangles);
    cmd.texture = plain({0, 100, 50, 255});
    cmd.blend = BlendMode::Additive;
    // A square from two triangles, the picture stretched over it.
    Vertex bl{{200, 200}, {0, 1}, kWhite}, br{{400, 200}, {1, 1}, kWhite}, tl{{200, 400}, {0, 0}, kWhite},
        tr{{400, 400}, {1, 0}, kWhite};
    // The two triangles share the diagonal from bl to tr. Texture coordinates run down from the
    // top, so the bottom vertices have v = 1.
    cmd.vertices = {bl, br, tr, bl, tr, tl};
    Pixels pixels = draw(list);
    EXPECT_EQ(renderer->getLastFrameStats().geometry, 1);
    // Three of the points lie at or beside the shared diagonal. A pixel there painted by both
    // triangles would have the picture added twice, with green reaching 255 instead of 200, and
    // one painted by neither would stay grey.
    for (Vec2 p : {Vec2(220, 220), Vec2(380, 380), Vec2(300, 300), Vec2(220, 380)})
        EXPECT_PRED3(near, at(pixels, p.x, p.y), (Color4B{100, 200, 150, 255}), 1);
    EXPECT_EQ(at(pixels, 420, 300), kGrey);
}

TEST_P(RenderTest, FullyTransparentQuadsAreSkipped) {
    DrawList list;
    colourQuad(list, {0, 0, 768, 1024}, {255, 255, 255, 0});
    auto& sprite = colourQuad(list, {0, 0, 768, 1024}, {255, 255, 255, 0});
    sprite.texture = plain(kWhite);
    sprite.source = {0, 0, 16, 16};
    colourQuad(list, {-500, -500, 100, 100}, kWhite);  // off screen
    DrawCommand& offScreen = list.add(DrawCommand::Kind::Triangles);
    for (Vec2 p : {Vec2(-300, -300), Vec2(-200, -300), Vec2(-300, -200)}) offScreen.vertices.push_back({p, {}, kRed});
    Pixels pixels = draw(list);
    // The two quads of alpha 0, the quad off screen and the triangles off screen: a skipped
    // command is counted here and not among the drawings.
    EXPECT_EQ(renderer->getLastFrameStats().skipped, 4);
    EXPECT_EQ(renderer->getLastFrameStats().drawings, 0);
    EXPECT_EQ(at(pixels, 384, 512), kBlack);
}

TEST_P(RenderTest, EveryFrameStartsBlackWhateverTheFrameBeforeCovered) {
    // Stretches a 16×16 picture over the whole frame; the colour gives the tint and opacity.
    auto whole = [](DrawList& l, Color4B colour, Texture2D* picture) {
        auto& q = colourQuad(l, {0, 0, 768, 1024}, colour);
        q.texture = picture;
        q.source = {0, 0, 16, 16};
    };
    // Each case follows a frame that was red all over. Whatever a case leaves uncovered, or covers
    // only in part, must show black behind it: half-opaque blue gives 128 with no red.
    const struct {
        const char* name;
        std::function<void(DrawList&)> add;
        Color4B expected;  // at the centre
    } cases[] = {
        {"nothing drawn", [](DrawList&) {}, kBlack},
        {"a small quad elsewhere",
         [](DrawList& l) {
             colourQuad(l, {0, 0, 50, 50}, kGreen);
         },
         kBlack},
        {"the whole frame at half opacity",
         [&](DrawList& l) {
             whole(l, {255, 255, 255, 128}, plain(kBlue));
         },
         {0, 0, 128, 255}},
        {"a translucent picture over the whole frame",
         [&](DrawList& l) {
             whole(l, kWhite, plain({0, 0, 255, 128}));
         },
         {0, 0, 128, 255}},
        {"an added colour over the whole frame",
         [](DrawList& l) {
             colourQuad(l, {0, 0, 768, 1024}, {0, 0, 100, 255}, 0, BlendMode::Additive);
         },
         {0, 0, 100, 255}},
        {"the whole frame inside a clip",
         [&](DrawList& l) {
             // The picture inside spans the whole frame and is opaque, but only the part within
             // the clip is painted, so it does not make clearing the rest unnecessary.
             l.add(DrawCommand::Kind::PushClip).clip = {300, 400, 200, 200};
             whole(l, kWhite, plain(kBlue));
             l.add(DrawCommand::Kind::PopClip);
         },
         kBlue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList before;
        whole(before, kWhite, plain(kRed));
        // Drawn again before each case, so that a leftover of the frame before would show as red.
        EXPECT_EQ(at(draw(before), 384, 512), kRed);
        DrawList list;
        c.add(list);
        Pixels pixels = draw(list);
        EXPECT_PRED3(near, at(pixels, 400, 500), c.expected, 1);
        // A point far from the centre. Only the clipped case expects pure blue, and this point is
        // outside its clip, so black is due there; in the other cases the whole frame apart from
        // the small quad has one colour.
        EXPECT_EQ(at(pixels, 760, 1000), c.expected == kBlue ? kBlack : c.expected);
    }
}

// The pixels of a frame drawn after another one are those of the same list
// drawn by a renderer that has drawn nothing before: pixman keeps the frame
// before and paints again only what changed. Most frames below begin with a
// picture that covers the whole frame, as a screen's background does.
TEST_P(RenderTest, AFrameShowsNothingOfTheFrameBefore) {
    // Opaque, a colour to each quarter, so that a shifted copy shows.
    Ptr<Texture2D> backdrop(quarters());
    // Wider than the frame by 32 and higher by 76, so it still covers it at both offsets used
    // below: at (-20, -40) it reaches 780 and 1060.
    Ptr<Texture2D> larger(Texture2D::createWithPixels(quadrants(800, 1100, kRed, kGreen, kBlue, kYellow), "larger"));
    // Translucent, so a region painted twice, or painted over what was there before, comes out in
    // another colour.
    Ptr<Texture2D> picture(quarters(200));
    auto background = [&](DrawList& l, Texture2D* t, Vec2 at = {0, 0}) {
        // A null picture stands for the cases without a background.
        if (!t) return;
        DrawCommand& cmd = l.add(DrawCommand::Kind::Quad);
        cmd.texture = t;
        cmd.size = {float(t->getPixelsWide()), float(t->getPixelsHigh())};
        cmd.source = {0, 0, cmd.size.width, cmd.size.height};
        // Drawn one texel to a pixel at its offset. The small backdrop instead gets a scale of 12
        // and 21.3 to fill the frame, and its offset is ignored.
        cmd.transform = {1, 0, 0, 1, at.x, at.y};
        cmd.color = kWhite;
        // As a screen's background fills the frame: unscaled when it is its size.
        if (t == backdrop.get()) cmd.transform = {768.f / 64, 0, 0, 1024.f / 48, 0, 0};
    };
    auto drawn = [&](DrawList& l, Rect r, float rotation, Color4B tint = kWhite) {
        DrawCommand& cmd = colourQuad(l, r, tint, rotation);
        cmd.texture = picture.get();
        cmd.source = {0, 0, 64, 48};
    };
    auto clipped = [&](DrawList& l, Rect clip, Rect r) {
        l.add(DrawCommand::Kind::PushClip).clip = clip;
        drawn(l, r, 0);
        l.add(DrawCommand::Kind::PopClip);
    };
    auto triangle = [](DrawList& l, Vec2 a) {
        DrawCommand& cmd = l.add(DrawCommand::Kind::Triangles);
        for (Vec2 p : {a, a + Vec2(200, 0), a + Vec2(0, 150)}) cmd.vertices.push_back({p, {}, kGrey});
    };
    // Each case is a pair of frames: the first is drawn, then the second, and only the second is
    // judged.
    const struct {
        const char* name;
        std::function<void(DrawList&)> first, second;
    } cases[] = {
        {"an upright picture moved",
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 0);
         },
         [&](DrawList& l) {
             drawn(l, {400, 600, 200, 150}, 0);
         }},
        {"a turned picture moved",
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 30);
         },
         [&](DrawList& l) {
             drawn(l, {130, 90, 200, 150}, 50);
         }},
        {"a colour, then nothing",
         [&](DrawList& l) {
             colourQuad(l, {300, 300, 100, 100}, kGrey);
         },
         [&](DrawList&) {}},
        {"a turned colour, then nothing",
         [&](DrawList& l) {
             colourQuad(l, {300, 300, 100, 100}, kGrey, 20);
         },
         [&](DrawList&) {}},
        {"triangles moved",
         [&](DrawList& l) {
             triangle(l, {50, 700});
         },
         [&](DrawList& l) {
             triangle(l, {60, 720});
         }},
        {"a picture inside a clip, then outside it",
         [&](DrawList& l) {
             // The clip cuts the first picture at 250, so less of the frame was painted than the
             // quad's own rectangle suggests.
             l.add(DrawCommand::Kind::PushClip).clip = {0, 0, 250, 250};
             drawn(l, {100, 100, 400, 300}, 0);
             l.add(DrawCommand::Kind::PopClip);
         },
         [&](DrawList& l) {
             drawn(l, {500, 100, 200, 150}, 0);
         }},
        {"two overlapping quads swap places in the order",
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 0);
             colourQuad(l, {150, 150, 200, 150}, kGrey);
         },
         [&](DrawList& l) {
             // The same two commands in the other order. They overlap from 150 to 300 in x and 150
             // to 250 in y, and only there do the pixels differ.
             colourQuad(l, {150, 150, 200, 150}, kGrey);
             drawn(l, {100, 100, 200, 150}, 0);
         }},
        {"a quad put between two",
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 0);
             drawn(l, {400, 600, 200, 150}, 10);
         },
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 0);
             // Overlaps both pictures and pushes the later one back a place in the list, so equal
             // commands no longer stand at equal positions.
             colourQuad(l, {120, 120, 400, 600}, kGrey);
             drawn(l, {400, 600, 200, 150}, 10);
         }},
        {"the first of three taken away",
         [&](DrawList& l) {
             colourQuad(l, {120, 120, 400, 600}, kGrey);
             drawn(l, {100, 100, 200, 150}, 0);
             drawn(l, {400, 600, 200, 150}, 10);
         },
         [&](DrawList& l) {
             // The remaining two are unchanged but each moves up one place, and what the grey quad
             // had covered must appear again.
             drawn(l, {100, 100, 200, 150}, 0);
             drawn(l, {400, 600, 200, 150}, 10);
         }},
        {"a picture tinted, another left as it was",
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 0);
             drawn(l, {400, 600, 200, 150}, 0);
         },
         [&](DrawList& l) {
             drawn(l, {100, 100, 200, 150}, 0, {255, 128, 0, 200});
             drawn(l, {400, 600, 200, 150}, 0);
         }},
        {"a clip moved over the same picture",
         [&](DrawList& l) {
             clipped(l, {0, 0, 250, 250}, {100, 100, 400, 300});
         },
         [&](DrawList& l) {
             // The quad is the same in both frames and only the clip around it differs, so
             // comparing quads alone would miss the change.
             clipped(l, {200, 200, 250, 250}, {100, 100, 400, 300});
         }},
    };
    struct Backgrounds {
        const char* name;
        Texture2D *first, *second;
        Vec2 firstAt, secondAt;
    };
    const Backgrounds backgrounds[] = {
        {"no background", nullptr, nullptr, {}, {}},
        {"the same background", larger.get(), larger.get(), {-10, -20}, {-10, -20}},
        {"the same background moved", larger.get(), larger.get(), {-10, -20}, {-20, -40}},
        {"another background", larger.get(), backdrop.get(), {-10, -20}, {0, 0}},
    };
    // Four backgrounds by eleven changes make 44 pairs, all on the one renderer, so each pair also
    // begins on what the last one left.
    for (const Backgrounds& b : backgrounds)
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(b.name) + ", " + c.name);
            DrawList before, list;
            background(before, b.first, b.firstAt);
            c.first(before);
            background(list, b.second, b.secondAt);
            c.second(list);
            draw(before);
            draw(before);  // a frame the same as the one before it
            // Any difference at all fails: what is kept and painted again in part must match a
            // full painting bit for bit.
            EXPECT_EQ(differingPixels(draw(list), drawnFresh(list)), 0);
        }

    // New pixels in the background (a label drawn again) show everywhere.
    DrawList list;
    background(list, larger.get(), {-10, -20});
    draw(list);
    // The list and the texture object stay the same and so does the size; only the texels differ,
    // so the change has to be noticed through the texture.
    larger->replacePixels(solid(800, 1100, kGrey));
    Pixels pixels = draw(list);
    EXPECT_EQ(at(pixels, 10, 10), kGrey);
    EXPECT_EQ(at(pixels, 700, 1000), kGrey);
}

// Frames that each change a little of the one before, at random: moved,
// tinted, added, taken away, put in another order, with and without a
// background.
TEST_P(RenderTest, FramesThatChangeAtRandomShowWhatAFreshRendererDraws) {
    Ptr<Texture2D> picture(quarters(200)), opaque(quarters());
    // The last entry is the number of kinds, which makes random() % Kinds pick one of the seven
    // before it. A new kind belongs in front of it.
    enum Kind { Picture, OpaquePicture, Colour, AddedColour, Triangle, ParticleQuad, ClippedPicture, Kinds };
    struct Item {
        Kind kind;
        Rect r, clip;
        float rotation;
        Color4B tint;
    };
    // The fixed seed gives the same frames on every run with one standard library, so a failing
    // frame number can be found again.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto anyTint = [&] {
        return random() % 2 ? kWhite
                            : Color4B{uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())};
    };
    auto anyItem = [&] {
        // Braced values are evaluated left to right, which keeps the order of the random draws
        // fixed. Origins from -100 to 700 or 950 leave some items partly or wholly off the frame,
        // and one in three is turned.
        return Item{Kind(random() % Kinds),
                    {uniform(-100, 700), uniform(-100, 950), uniform(10, 300), uniform(10, 300)},
                    {uniform(0, 500), uniform(0, 800), uniform(50, 300), uniform(50, 300)},
                    random() % 3 ? 0.f : uniform(-60, 60),
                    anyTint()};
    };
    auto add = [&](DrawList& l, const Item& it) {
        switch (it.kind) {
            case Picture:
            case OpaquePicture:
            case ClippedPicture: {
                // The push here and the pop below test the same kind, so each clip is closed right
                // after its picture.
                if (it.kind == ClippedPicture) l.add(DrawCommand::Kind::PushClip).clip = it.clip;
                DrawCommand& cmd = colourQuad(l, it.r, it.tint, it.rotation);
                cmd.texture = it.kind == OpaquePicture ? opaque.get() : picture.get();
                cmd.source = {0, 0, 64, 48};
                if (it.kind == ClippedPicture) l.add(DrawCommand::Kind::PopClip);
                break;
            }
            case Colour:
            case AddedColour:
                colourQuad(l, it.r, it.tint, it.rotation,
                           it.kind == AddedColour ? BlendMode::Additive : BlendMode::Alpha);
                break;
            case Triangle: {
                DrawCommand& cmd = l.add(DrawCommand::Kind::Triangles);
                // A triangle takes its corners straight from the rectangle; its rotation is not
                // used.
                Vec2 a = it.r.origin;
                for (Vec2 p : {a, a + Vec2(it.r.size.width, 0), a + Vec2(0, it.r.size.height)})
                    cmd.vertices.push_back({p, {}, it.tint});
                break;
            }
            case ParticleQuad: {
                // Two triangles that make an upright quad of the whole picture.
                DrawCommand& cmd = l.add(DrawCommand::Kind::Triangles);
                cmd.texture = picture.get();
                Vec2 a = it.r.origin, size{it.r.size.width, it.r.size.height};
                Vertex bl{a, {0, 1}, it.tint}, br{a + Vec2(size.x, 0), {1, 1}, it.tint},
                    tl{a + Vec2(0, size.y), {0, 0}, it.tint}, tr{a + size, {1, 0}, it.tint};
                cmd.vertices = {bl, br, tr, bl, tr, tl};
                break;
            }
            // Not a kind that anyItem can give; it is named so that the switch covers every
            // enumerator.
            case Kinds:
                break;
        }
    };
    std::vector<Item> items(8);
    std::generate(items.begin(), items.end(), anyItem);
    bool background = true;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        // None, one or two changes, so some frames repeat the one before exactly.
        for (int change = int(random() % 3); change > 0; --change) {
            size_t i = random() % items.size(), j = random() % items.size();
            switch (random() % 6) {
                case 0:
                    items[i].r.origin = items[i].r.origin + Vec2(uniform(-20, 20), uniform(-20, 20));
                    break;
                case 1:
                    items[i].tint = anyTint();
                    break;
                case 2:
                    // Everything from this place on moves back by one while staying the same
                    // itself.
                    items.insert(items.begin() + long(i), anyItem());
                    break;
                case 3:
                    // At least one item must remain, since the picks above take a remainder by the
                    // number of items.
                    if (items.size() > 1) items.erase(items.begin() + long(i));
                    break;
                case 4:
                    // Both picks may be the same item, and then nothing changes.
                    std::swap(items[i], items[j]);
                    break;
                case 5:
                    background = !background;
                    break;
            }
        }
        DrawList list;
        if (background) {
            DrawCommand& cmd = colourQuad(list, {0, 0, 768, 1024}, kWhite);
            cmd.texture = opaque.get();
            cmd.source = {0, 0, 64, 48};
        }
        for (const Item& it : items) add(list, it);
        // The fixture's renderer goes through all 40 frames while the other starts anew each time,
        // so an error carried along from an earlier frame shows as well.
        EXPECT_EQ(differingPixels(draw(list), drawnFresh(list)), 0);
    }
}

// pixman paints again only what changed; SDL's renderer paints every frame whole.
TEST_P(RenderTest, OnlyWhatChangedIsPaintedAgain) {
    Ptr<Texture2D> picture(quarters(200));
    // Seven drawings: the grey background, five pictures and the red square. Only the square's x
    // differs between calls.
    auto withOneAt = [&](float x) {
        DrawList l;
        colourQuad(l, {0, 0, 768, 1024}, kGrey);
        // The pictures stand at y 50 to 150, well away from the red square at 600 to 700, so
        // moving the square never touches them.
        for (int i = 0; i < 5; ++i) {
            DrawCommand& cmd = colourQuad(l, {20.f + 150 * i, 50, 100, 100}, kWhite);
            cmd.texture = picture.get();
            cmd.source = {0, 0, 64, 48};
        }
        colourQuad(l, {x, 600, 100, 100}, kRed);
        return l;
    };
    // A reference taken once: it is read again after each draw and then shows that frame's
    // figures.
    const RenderStats& stats = renderer->getLastFrameStats();
    draw(withOneAt(100));
    EXPECT_EQ(stats.kept, 0);
    draw(withOneAt(100));
    EXPECT_EQ(stats.drawings, 7);
    // An unchanged frame is kept whole by pixman, all seven drawings, with no copy or fill made.
    EXPECT_EQ(stats.kept, onSdl() ? 0 : 7);
    EXPECT_EQ(stats.copies + stats.fills, onSdl() ? 7 : 0);
    // The background is painted again where the red square was and is.
    Pixels pixels = draw(withOneAt(300));
    // The five pictures are kept. The background and the square are the two painted again.
    EXPECT_EQ(stats.kept, onSdl() ? 0 : 5);
    EXPECT_EQ(at(pixels, 150, 650), kGrey);
    EXPECT_EQ(at(pixels, 350, 650), kRed);
}

TEST_P(RenderTest, WindowPointsAreScaledToTheOutputPixels) {
    // A frame of 768×1024 points shown on 384×512 pixels.
    auto small = Renderer::createHeadless(384, 512, GetParam());
    ASSERT_TRUE(small);
    DrawList list;
    // At half a pixel a point this covers 192×256 pixels, columns 0 to 191 and rows 256 to 511.
    // The checks sit two to six pixels either side of those edges, and use pixelAt because the
    // fixture's at() assumes a height of 1024.
    colourQuad(list, {0, 0, 384, 512}, kRed);
    small->drawFrame(list);
    Pixels pixels = small->readPixels();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.width(), 384);
    EXPECT_EQ(pixels.height(), 512);
    EXPECT_EQ(pixelAt(pixels, 10, 500), kRed);  // bottom-left quarter
    EXPECT_EQ(pixelAt(pixels, 190, 258), kRed);
    EXPECT_EQ(pixelAt(pixels, 194, 500), kBlack);  // right of it
    EXPECT_EQ(pixelAt(pixels, 10, 250), kBlack);   // above it
}

TEST_P(RenderTest, ScreenshotIsAPngOfTheFrame) {
    Scene* scene = runScene();
    Sprite* s = Sprite::createWithTexture(quarters());
    s->setPosition(384, 512);
    s->setScale(6);
    s->setRotation(15);
    scene->addChild(s);
    frames(1);

    TempDir dir;
    std::string path = dir.file("shot.png");
    ASSERT_TRUE(renderer->saveScreenshot(path));
    // With this variable set to a path, the picture is also copied there to be looked at, as the
    // temporary directory is only for the test.
    if (const char* keep = std::getenv("VELLORIA_KEEP_SCREENSHOT"))
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    std::string bytes = readFile(path);
    // Colour type 2 in PNG is RGB without an alpha channel.
    EXPECT_EQ(pngColourType(bytes), 2);
    Ptr<Image> back = Image::create();
    ASSERT_TRUE(back->initWithImageData(bytes));
    EXPECT_EQ(back->getWidth(), 768);
    EXPECT_EQ(back->getHeight(), 1024);
    Pixels live = renderer->readPixels();
    // These are pixel positions counted from the top, not world points; both pictures are read the
    // same way, so no flip is needed.
    for (Vec2 p : {Vec2(384, 512), Vec2(300, 600), Vec2(500, 420), Vec2(10, 10)})
        EXPECT_EQ(pixelAt(back->getPixels(), int(p.x), int(p.y)), pixelAt(live, int(p.x), int(p.y)));
}

TEST_P(RenderTest, ReloadedTexturesDrawTheirNewPixels) {
    TempDir dir;
    // Makes the temporary directory the place where the sprite's file name is looked up; TearDown
    // resets the paths.
    FileUtils::getInstance()->setSearchPaths({dir.path()});
    savePng(solid(32, 32, kRed), dir.file("swatch.png"));
    Scene* scene = runScene();
    Sprite* s = Sprite::create("swatch.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 100);
    scene->addChild(s);
    EXPECT_EQ(at(frame(), 100, 100), kRed);

    // Written under the same name, so the sprite, which is not touched, can only turn blue through
    // its reloaded texture.
    savePng(solid(32, 32, kBlue), dir.file("swatch.png"));
    TextureCache::getInstance()->reloadAllTextures();
    EXPECT_EQ(at(frame(), 100, 100), kBlue);

    // A new renderer (a new drawing context) draws the same textures.
    renderer = Renderer::createHeadless(768, 1024, GetParam());
    // The old renderer is gone once the new one is assigned, so the director must be given the new
    // one before the next frame.
    renderer->attachToDirector();
    EXPECT_EQ(at(frame(), 100, 100), kBlue);
}

TEST_P(RenderTest, WindowOutputDrawsAndReadsBackItsFrame) {
    // The dummy video driver gives a window with no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    // A view of 200×100 points for a frame of 200×100 pixels makes a point one pixel.
    director().setOpenGLView(GLView::create({200, 100}));
    auto window = Renderer::createWindow("test", 200, 100);
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isHeadless());
    DrawList list;
    // The lower-left quarter: columns 0 to 99 and, counted from the top, rows 50 to 99.
    colourQuad(list, {0, 0, 100, 50}, kGreen);
    window->drawFrame(list);
    Pixels pixels = window->readPixels();
    ASSERT_FALSE(pixels.empty());
    EXPECT_EQ(pixels.width(), 200);
    EXPECT_EQ(pixelAt(pixels, 10, 90), kGreen);
    EXPECT_EQ(pixelAt(pixels, 150, 20), kBlack);
}

// A window of another shape shows the whole frame, scaled into the part it
// is given, with black around it; the frame itself keeps its pixels.
TEST_P(RenderTest, AWindowShowsItsFrameScaledIntoItsPartAndBlackAround) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    director().setOpenGLView(GLView::create({200, 100}));
    auto window = Renderer::createWindow("test", 200, 100, 100, 100);
    ASSERT_TRUE(window);
    // The 200×100 frame goes into 100×50 pixels, half its size, from row 25 to 75 of a square
    // window, with a bar of 25 rows above and below.
    window->showIn({0, 25, 100, 50});
    DrawList list;
    colourQuad(list, {0, 0, 100, 50}, kGreen);  // the frame's lower-left quarter
    window->drawFrame(list);
    Pixels frame = window->readPixels();
    ASSERT_FALSE(frame.empty());
    EXPECT_EQ(frame.width(), 200);
    EXPECT_EQ(pixelAt(frame, 10, 90), kGreen);

    // Reading back gives the frame, not the window, so what is shown has to be taken from the
    // window's own surface.
    SDL_Surface* shown = SDL_GetWindowSurface(SDL_RenderGetWindow(SdlAccess::rendererOf(*window)));
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->w, 100);
    Pixels pixels = pixelsOf(shown);
    ASSERT_FALSE(pixels.empty());
    // The green quarter, halved, lies at columns 0 to 50 and rows 50 to 75 of the window.
    EXPECT_EQ(pixelAt(pixels, 20, 60), kGreen) << "the frame's lower-left quarter, halved";
    EXPECT_EQ(pixelAt(pixels, 80, 40), kBlack) << "the rest of the frame";
    EXPECT_EQ(pixelAt(pixels, 20, 10), kBlack) << "the bar above";
    EXPECT_EQ(pixelAt(pixels, 20, 90), kBlack) << "the bar below";
}

// Runs each test once on either renderer and puts the renderer's name at the end of the test's
// name, so that a failure tells which one it was.
INSTANTIATE_TEST_SUITE_P(Software, RenderTest, ::testing::Values(Renderer::Software::Pixman, Renderer::Software::Sdl),
                         [](const auto& info) { return info.param == Renderer::Software::Pixman ? "Pixman" : "Sdl"; });

}  // namespace
