/*
 * Checks that pictures drawn through the renderer's prescaled copies look the same as pictures SDL
 * scales while drawing. The fixture draws a noise background and one picture through
 * Renderer::drawFrame, repeats the frame in plain SDL calls on the same SDL renderer, and compares
 * the pixels read back from both. A copy appears only after the same draw has been repeated for
 * ScaledCopies::kSettleFrames frames, so the tests first settle a picture and then look at the
 * frame statistics. The last test drives a ScaledCopies object directly, where each endFrame call
 * closes one counted frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "render/ScaledCopies.h"
#include "render/SdlAccess.h"

using namespace engine;
using namespace testpics;

namespace {

constexpr int kWidth = 768, kHeight = 1024;

enum class Alpha { Solid, ClearOrSolid, Mixed };

// Pixels from a fixed pseudo-random sequence; Mixed has clear, solid and
// partly transparent ones.
engine::Pixels noise(int w, int h, unsigned seed, Alpha alpha) {
    engine::Pixels s(w, h);
    unsigned state = seed;
    auto next = [&state] {
        // Unsigned arithmetic wraps, so the sequence is the same on each run. The lowest eight
        // bits, the least random ones in this kind of generator, are shifted away, and the 24 bits
        // left fit below the alpha byte.
        state = state * 1103515245u + 12345u;
        return (state >> 8) & 0xFFFFFF;
    };
    for (int y = 0; y < h; ++y) {
        uint32_t* row = s.row(y);
        for (int x = 0; x < w; ++x) {
            // Two values are drawn per pixel whatever the alpha mode, so one seed gives the same
            // colours in all three modes.
            Uint32 a = 255, r = next();
            if (alpha == Alpha::ClearOrSolid) a = r % 2 ? 255 : 0;
            // A third of the values become solid, a third clear, and the rest take bits 12 to 19
            // as their alpha. For r = 524288 the remainder is 2, and 524288 >> 12 gives alpha 128.
            if (alpha == Alpha::Mixed) a = r % 3 == 0 ? 255 : r % 3 == 1 ? 0 : (r >> 12) & 255;
            // The colour bits stay random even where alpha is 0, so a draw that let the colour of
            // a clear pixel through would show in the comparison.
            row[x] = (a << 24) | next();
        }
    }
    return s;
}

// The handle must be taken before the pool is drained, because the drain gives up the creation
// reference. After that, resetting the handle ends the texture's life, which the case with a dying
// picture relies on.
Ptr<Texture2D> texture(engine::Pixels pixels) {
    Ptr<Texture2D> t = Texture2D::createWithPixels(std::move(pixels));
    AutoreleasePool::current().drain();  // the handle holds the only reference
    return t;
}

// Output rectangles count y down from the top, world rectangles count it up from the bottom and
// start at the lower edge. A target of {40, 60, 119, 93} gets world y 1024 - 60 - 93 = 871.
Rect toWorld(PixelRect r) { return {float(r.x), float(kHeight - r.y - r.h), float(r.w), float(r.h)}; }

// One picture to draw. The texture is a plain pointer, so the caller's Ptr has to outlive it;
// source is in texture pixels and target in output pixels with y down.
struct Picture {
    Texture2D* texture;
    SDL_Rect source;
    PixelRect target;
    Color4B colour{255, 255, 255, 255};
    BlendMode blend = BlendMode::Alpha;
};

// The outcome of comparing two frames: how many pixels differ at all, and by how much the worst
// channel is off.
struct Difference {
    long pixels = 0;
    int most = 0;  // the largest channel difference
};

// Walks the size of a, so b must be at least as large. Where (10, 20, 30, 255) meets (12, 20, 29,
// 255), one pixel is counted and the largest difference becomes 2.
Difference compare(const Pixels& a, const Pixels& b) {
    Difference d;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            Color4B p = pixelAt(a, x, y), q = pixelAt(b, x, y);
            if (p == q) continue;
            ++d.pixels;
            for (int c : {std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)})
                d.most = std::max(d.most, c);
        }
    return d;
}

class ScaledCopyTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        renderer = Renderer::createHeadless(kWidth, kHeight, Renderer::Software::Sdl);
        ASSERT_TRUE(renderer);
        // copies() dereferences this pointer unchecked. A fatal failure in SetUp keeps the test
        // body from running, so no test gets that far without it.
        ASSERT_NE(SdlAccess::scaledCopiesOf(*renderer), nullptr);
        background = texture(noise(kWidth, kHeight, 1, Alpha::Solid));
    }
    // Releases in the reverse order of SetUp: the texture, then the renderer, then whatever the
    // base fixture holds.
    void TearDown() override {
        background.reset();
        renderer.reset();
        EngineFixture::TearDown();
    }

    // The background at its own size, then the picture, under the clip.
    DrawList listOf(const Picture& p, const std::optional<PixelRect>& clip) const {
        DrawList list;
        DrawCommand& back = list.add(DrawCommand::Kind::Quad);
        back.texture = background;
        back.source = {0, 0, float(kWidth), float(kHeight)};
        back.size = {float(kWidth), float(kHeight)};
        back.color = {255, 255, 255, 255};
        // The clip is pushed after the background, which therefore fills the whole output, and is
        // popped again below so that the list stays balanced.
        if (clip) list.add(DrawCommand::Kind::PushClip).clip = toWorld(*clip);
        DrawCommand& cmd = list.add(DrawCommand::Kind::Quad);
        Rect at = toWorld(p.target);
        cmd.texture = p.texture;
        cmd.source = {float(p.source.x), float(p.source.y), float(p.source.w), float(p.source.h)};
        cmd.size = at.size;
        // The matrix only moves the picture. The scaling comes from size differing from source, as
        // with a 101 pixel wide source drawn 119 wide.
        cmd.transform = {1, 0, 0, 1, at.origin.x, at.origin.y};
        cmd.color = p.colour;
        cmd.blend = p.blend;
        if (clip) list.add(DrawCommand::Kind::PopClip);
        return list;
    }
    Pixels drawn(const Picture& p, const std::optional<PixelRect>& clip = std::nullopt) {
        renderer->drawFrame(listOf(p, clip));
        return renderer->readPixels();
    }
    // Until the picture's copy has settled; the last frame.
    Pixels settled(const Picture& p, const std::optional<PixelRect>& clip = std::nullopt) {
        // Starting at 1 leaves one draw for the return line, so exactly kSettleFrames frames are
        // drawn and the last is the first that can use a copy.
        for (int i = 1; i < ScaledCopies::kSettleFrames; ++i) drawn(p, clip);
        return drawn(p, clip);
    }
    // The same frame in plain SDL calls, the picture scaled by SDL as it is drawn.
    Pixels direct(const Picture& p, const std::optional<PixelRect>& clip = std::nullopt) {
        // This is the renderer's own SDL renderer, so both ways of drawing share its output and
        // its textures. Any state that matters has to be set here, as the frame before may have
        // left something else.
        SDL_Renderer* r = SdlAccess::rendererOf(*renderer);
        // A clip still in force would cut the background copy below.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_Texture* back = SdlAccess::textureFor(*background, r);
        SDL_SetTextureBlendMode(back, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(r, back, nullptr, nullptr);
        if (clip) {
            SDL_Rect c{clip->x, clip->y, clip->w, clip->h};
            SDL_RenderSetClipRect(r, &c);
        }
        SDL_Texture* t = SdlAccess::textureFor(*p.texture, r);
        // Blending is needed unless both the texture and the draw are fully opaque. Additive is
        // tested first and wins even for an opaque picture.
        bool opaque = p.texture->isOpaque() && p.colour.a == 255;
        SDL_SetTextureBlendMode(t, p.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                   : opaque                       ? SDL_BLENDMODE_NONE
                                                                  : SDL_BLENDMODE_BLEND);
        // Colour and alpha modulation are stored on the SDL texture and last beyond a draw, so
        // both are set even for an untinted picture.
        SDL_SetTextureColorMod(t, p.colour.r, p.colour.g, p.colour.b);
        SDL_SetTextureAlphaMod(t, p.colour.a);
        // SDL counts y down as the target does, so there is no flip here as there is in toWorld.
        SDL_FRect to{float(p.target.x), float(p.target.y), float(p.target.w), float(p.target.h)};
        SDL_RenderCopyF(r, t, &p.source, &to);
        // Removed again so the clip does not reach into the next frame drawn on this renderer.
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderPresent(r);
        return renderer->readPixels();
    }
    int scaledLastFrame() const { return renderer->getLastFrameStats().scaled; }
    const ScaledCopies& copies() const { return *SdlAccess::scaledCopiesOf(*renderer); }

    std::unique_ptr<Renderer> renderer;
    Ptr<Texture2D> background;
};

// Covers growing, shrinking, tints, blending, sheet frames and clipping. Each case checks both
// that a copy was used when expected and that the pixels match the direct draw.
TEST_F(ScaledCopyTest, ACopyDrawsThePixelsOfADirectScaledDraw) {
    Ptr<Texture2D> solid = texture(noise(101, 79, 2, Alpha::Solid));
    Ptr<Texture2D> binary = texture(noise(101, 79, 3, Alpha::ClearOrSolid));
    Ptr<Texture2D> mixed = texture(noise(101, 79, 4, Alpha::Mixed));
    const SDL_Rect whole{0, 0, 101, 79};
    const Color4B tint{200, 255, 100, 255}, faded{255, 255, 255, 128};
    // The expected use of a copy depends on where the clip cuts. The clip {600, 0, 168, 60} ends
    // at x 768, the output's own right edge, and cuts the target only from below: a copy is
    // expected. The clip {60, 50, 77, 91} cuts a target spanning x 40 to 159 at 60 and 137, inside
    // the output, and there the picture must be drawn directly.
    struct Case {
        const char* name;
        Picture picture;
        std::optional<PixelRect> clip;
        bool copied;
        // SDL's blend at a picture's own size rounds by a shift where its
        // scaled blend divides by 255: untinted partly transparent pixels.
        int tolerance;
    } cases[] = {
        {"an opaque picture grown by 1.18", {solid, whole, {40, 60, 119, 93}}, {}, true, 0},
        {"a tinted picture", {mixed, whole, {40, 60, 119, 93}, tint}, {}, true, 0},
        {"a faded picture", {mixed, whole, {40, 60, 119, 93}, faded}, {}, true, 0},
        {"an additive picture",
         {mixed, whole, {40, 60, 119, 93}, {255, 255, 255, 255}, BlendMode::Additive},
         {},
         true,
         0},
        {"a shrunk picture", {mixed, whole, {300, 500, 61, 47}, tint}, {}, true, 0},
        {"a frame of a sheet", {mixed, {10, 7, 40, 30}, {200, 200, 47, 35}, tint}, {}, true, 0},
        {"clear and solid pixels only", {binary, whole, {40, 60, 119, 93}}, {}, true, 0},
        {"across the output's edge", {mixed, whole, {-30, 980, 119, 93}}, {}, true, 0},
        {"across the output's edge and a clip",
         {mixed, whole, {700, 20, 119, 93}},
         PixelRect{600, 0, 168, 60},
         true,
         0},
        {"inside a clip that holds it", {mixed, whole, {40, 60, 119, 93}, faded}, PixelRect{30, 50, 200, 200}, true, 0},
        {"cut by a clip inside the output", {mixed, whole, {40, 60, 119, 93}}, PixelRect{60, 50, 77, 91}, false, 0},
        {"untinted, partly transparent", {mixed, whole, {40, 60, 119, 93}}, {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels ours = settled(c.picture, c.clip);
        EXPECT_EQ(scaledLastFrame(), c.copied ? 1 : 0);
        Pixels theirs = direct(c.picture, c.clip);
        // Two empty results would compare as equal, so a failed read has to stop the test here.
        ASSERT_FALSE(ours.empty() || theirs.empty());
        Difference d = compare(ours, theirs);
        // At tolerance 0 not one pixel may differ. Otherwise any number may, as long as no channel
        // is off by more than the tolerance.
        if (c.tolerance == 0) {
            EXPECT_EQ(d.pixels, 0);
        }
        EXPECT_LE(d.most, c.tolerance);
    }
}

TEST_F(ScaledCopyTest, ASizeChangeOrATexturesDeathNeverDrawsAStaleCopy) {
    const Color4B tint{180, 220, 255, 255};
    // The change gets the handle by reference so that it can replace the texture itself, and
    // returns the picture to draw next.
    struct Case {
        const char* name;
        // From the settled picture to the one drawn next.
        Picture (*change)(Ptr<Texture2D>& held, const Picture& settled);
    } cases[] = {
        {"drawn at another size",
         [](Ptr<Texture2D>&, const Picture& p) {
             Picture next = p;
             next.target.w += 1;
             return next;
         }},
        {"the picture dies and another takes its place",
         [](Ptr<Texture2D>& held, const Picture& p) {
             // The old texture is freed before the new one is made, so the new one may land at the
             // same address. A copy recognised by its pointer alone could then be taken for the
             // new picture's.
             held.reset();
             held = texture(noise(101, 79, 21, Alpha::Mixed));
             Picture next = p;
             next.texture = held;
             return next;
         }},
        {"the picture's pixels are replaced",
         [](Ptr<Texture2D>& held, const Picture& p) {
             // The texture object and the target stay the same here; only the pixels tell that the
             // old copy no longer fits.
             held->replacePixels(noise(101, 79, 22, Alpha::Mixed));
             return p;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ptr<Texture2D> held = texture(noise(101, 79, 20, Alpha::Mixed));
        Picture first{held, {0, 0, 101, 79}, {100, 100, 119, 93}, tint};
        Pixels before = settled(first);
        ASSERT_EQ(scaledLastFrame(), 1);
        EXPECT_EQ(compare(before, direct(first)).pixels, 0);

        // The first picture must be drawn and compared before this call, since its texture pointer
        // may not survive the change.
        Picture next = c.change(held, first);
        Pixels changed = drawn(next);
        EXPECT_EQ(scaledLastFrame(), 0) << "drawn directly until it settles again";
        EXPECT_EQ(compare(changed, direct(next)).pixels, 0);
        // Proves that the change is visible. Without it, a stale copy that happened to look the
        // same would pass the check above.
        EXPECT_GT(compare(changed, before).pixels, 0);
        EXPECT_EQ(copies().count(), 0u) << "the stale copy is dropped with its frame";

        Pixels after = settled(next);
        EXPECT_EQ(scaledLastFrame(), 1);
        EXPECT_EQ(compare(after, direct(next)).pixels, 0);
        EXPECT_EQ(copies().count(), 1u);
        renderer->drawFrame(DrawList());  // a frame without it
        EXPECT_EQ(copies().count(), 0u);
        EXPECT_EQ(copies().bytes(), 0u);
    }
}

// Uses its own ScaledCopies rather than the renderer's, so the test decides when a frame ends and
// how large the budget is.
TEST_F(ScaledCopyTest, ACopyIsMadeOncePictureHasSettledAndOnlyWithinTheBudget) {
    SDL_Renderer* r = SdlAccess::rendererOf(*renderer);
    Ptr<Texture2D> a = texture(noise(40, 30, 5, Alpha::Mixed)), b = texture(noise(40, 30, 6, Alpha::Mixed));
    const SDL_Rect whole{0, 0, 40, 30};
    const SDL_FRect at{10, 10, 50, 40};
    // A 50 by 40 copy at four bytes a pixel takes 8000 bytes, which is the whole budget.
    ScaledCopies copies(r, size_t(50 * 40 * 4));  // room for one
    auto ask = [&](Texture2D* t, const SDL_FRect& target) {
        return copies.copyFor(*t, SdlAccess::textureFor(*t, r), whole, target, nullptr);
    };

    // Growing a pixel a frame it never settles.
    for (int i = 0; i < 3 * ScaledCopies::kSettleFrames; ++i) {
        EXPECT_EQ(ask(a, {10, 10, float(41 + i), 40}), nullptr);
        copies.endFrame();
    }
    // A frame without it starts the count again.
    for (int i = 1; i < ScaledCopies::kSettleFrames; ++i) {
        EXPECT_EQ(ask(a, at), nullptr);
        copies.endFrame();
    }
    // Nothing was asked for in this frame. The picture was one frame short of settling, and the
    // loop below shows that it has to wait the full count again.
    copies.endFrame();
    for (int i = 1; i < ScaledCopies::kSettleFrames; ++i) {
        EXPECT_EQ(ask(a, at), nullptr);
        copies.endFrame();
    }
    // This is the ask that completes kSettleFrames frames in a row, and it returns the copy at
    // once.
    SDL_Texture* copy = ask(a, at);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ask(a, at), copy) << "asked again in the frame";
    EXPECT_EQ(ask(a, {10, 10, 40, 30}), nullptr) << "at its own size";
    copies.endFrame();
    EXPECT_EQ(ask(a, at), copy) << "kept while asked for";
    EXPECT_EQ(copies.count(), 1u);
    EXPECT_EQ(copies.bytes(), size_t(50 * 40 * 4));

    // The budget is full: the second picture waits for room.
    for (int i = 0; i < 2 * ScaledCopies::kSettleFrames; ++i) {
        EXPECT_EQ(ask(a, at), copy);
        EXPECT_EQ(ask(b, at), nullptr);
        copies.endFrame();
    }
    EXPECT_EQ(ask(b, at), nullptr) << "the first copy is held to the end of this frame";
    copies.endFrame();
    EXPECT_EQ(copies.count(), 0u);
    EXPECT_EQ(copies.bytes(), 0u);
    // No new wait is needed: the second picture went on settling while there was no room, so it
    // gets its copy at the first ask after the space is freed.
    EXPECT_NE(ask(b, at), nullptr);
    EXPECT_EQ(copies.count(), 1u);
}

}  // namespace
