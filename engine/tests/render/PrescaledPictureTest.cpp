// On a frame that is not 1024 high every picture is drawn scaled by the
// content scale, backgrounds larger still to cover the frame, and some
// pictures are drawn smaller on any frame. The pixman frame scales such a
// picture (or the part of it drawn) once, to the size it lands at, when it is
// drawn at that size again soon after, and then draws that copy unscaled:
// the pixels must be those the scaled composite of the first drawing gave,
// bit for bit.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace testpics;

namespace {

class PrescaledPictureTest : public EngineFixture {
protected:
    void TearDown() override {
        director().setContentScaleFactor(1.0f);
        EngineFixture::TearDown();
    }

    // `part` of the picture drawn upright at `size` points with its top-left corner at (x, y).
    static void addPicture(DrawList& list, Texture2D* t, Rect part, Size size, float x, float y, Color4B colour,
                           BlendMode blend) {
        DrawCommand& cmd = list.add(DrawCommand::Kind::Quad);
        cmd.texture = t;
        cmd.source = part;
        cmd.size = size;
        cmd.transform = {1, 0, 0, 1, x, 1024 - y - size.height};
        cmd.color = colour;
        cmd.blend = blend;
    }

    // The frame of a fresh renderer: the background, then the picture.
    Pixels draw(Texture2D* background, Texture2D* t, Rect part, Size size, float x, float y, Color4B colour,
                BlendMode blend) {
        auto renderer = Renderer::createHeadless(768, 1024, Renderer::Software::Pixman);
        if (!renderer) return {};
        DrawList list;
        addPicture(list, background, {0, 0, 768, 1024}, {768, 1024}, 0, 0, {255, 255, 255, 255}, BlendMode::Alpha);
        addPicture(list, t, part, size, x, y, colour, blend);
        renderer->drawFrame(list);
        return renderer->readPixels();
    }

    static long differing(const Pixels& a, const Pixels& b) {
        long n = 0;
        for (int y = 0; y < a.height(); ++y) {
            const uint32_t *ra = a.row(y), *rb = b.row(y);
            for (int x = 0; x < a.width(); ++x) n += ra[x] != rb[x];
        }
        return n;
    }
};

TEST_F(PrescaledPictureTest, ACopyDrawsThePixelsOfTheScaledCompositeItReplaces) {
    const struct {
        float contentScale;  // 1024 ÷ the frame's height, or the frame's width over 768
        int w, h;
        bool opaque;
        Rect part;     // empty: the whole picture
        float larger;  // the size drawn over the part's content size
        Color4B colour;
        BlendMode blend;
        float x, y;
    } cases[] = {
        // At its content size.
        {1.28f, 97, 61, false, {}, 1, {255, 255, 255, 255}, BlendMode::Alpha, 101.3f, 203.6f},  // 480×800
        {1.28f, 200, 150, true, {}, 1, {255, 255, 255, 255}, BlendMode::Alpha, 10.5f, 7.25f},
        {0.5f, 97, 61, false, {}, 1, {255, 255, 255, 128}, BlendMode::Alpha, 33.7f, 40.1f},  // 1536×2048
        {0.5f, 120, 80, true, {}, 1, {255, 255, 255, 255}, BlendMode::None, 0.f, 0.f},
        {1024.f / 2340, 41, 57, false, {}, 1, {255, 120, 40, 200}, BlendMode::Alpha, 300.9f, 500.4f},  // 1080×2340
        {1024.f / 2340, 41, 57, false, {}, 1, {255, 255, 255, 255}, BlendMode::Additive, 12.2f, 600.8f},
        // A background's middle stretched to cover a frame narrower than 3:4.
        {1.6f, 160, 200, true, {15, 0, 128, 200}, 1.25f, {255, 255, 255, 255}, BlendMode::Alpha, 0.f, 0.f},
        {1.6f, 97, 61, false, {}, 1.25f, {255, 255, 255, 180}, BlendMode::Alpha, 70.4f, 20.9f},
        // Smaller than its content size, at the design frame too.
        {1.f, 120, 90, false, {}, 0.7f, {255, 255, 255, 255}, BlendMode::Alpha, 40.6f, 300.2f},
        {1.f, 90, 70, false, {10, 8, 60, 40}, 0.45f, {200, 255, 90, 255}, BlendMode::Additive, 5.5f, 6.5f},
        {1024.f / 2340, 50, 40, true, {}, 0.7f, {90, 160, 255, 255}, BlendMode::None, 250.1f, 250.9f},
    };
    Texture2D* background = Texture2D::createWithPixels(noise(768, 1024, 3, true), "background");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "×" << c.h << " at content scale " << c.contentScale << ", "
                                        << c.larger << " of its content size" << (c.opaque ? ", opaque" : "")
                                        << ", blend " << int(c.blend));
        director().setContentScaleFactor(c.contentScale);
        Texture2D* picture = Texture2D::createWithPixels(noise(c.w, c.h, uint32_t(c.w * 131 + c.h), c.opaque));
        const Rect part = c.part.size.width > 0 ? c.part : Rect{0, 0, float(c.w), float(c.h)};
        const Size size{part.size.width / c.contentScale * c.larger, part.size.height / c.contentScale * c.larger};

        Pixels sampled = draw(background, picture, part, size, c.x, c.y, c.colour, c.blend);
        EXPECT_EQ(picture->getScaledCopyBytes(), 0u) << "drawn once, the picture is sampled";
        Pixels copied = draw(background, picture, part, size, c.x, c.y, c.colour, c.blend);
        ASSERT_FALSE(sampled.empty() || copied.empty());
        EXPECT_GT(picture->getScaledCopyBytes(), 0u) << "drawn again, it is drawn from a copy";
        EXPECT_EQ(differing(copied, sampled), 0);

        // Drawn again at the same size, it is not copied again.
        size_t bytes = picture->getScaledCopyBytes();
        draw(background, picture, part, size, c.x, c.y, c.colour, c.blend);
        EXPECT_EQ(picture->getScaledCopyBytes(), bytes);
    }
}

TEST_F(PrescaledPictureTest, ASizeDrawnAgainIsCopiedAndAPictureNeedingMoreThanFourStopsCopying) {
    director().setContentScaleFactor(1.28f);
    Texture2D* background = Texture2D::createWithPixels(noise(768, 1024, 3, true), "background");
    Texture2D* picture = Texture2D::createWithPixels(noise(100, 50, 5, false), "picture");
    const Rect whole{0, 0, 100, 50};
    const Color4B white{255, 255, 255, 255};
    auto drawAt = [&](Rect part, Size size) { draw(background, picture, part, size, 20, 30, white, BlendMode::Alpha); };
    // At its own size, and growing (another size every time): sampled from
    // the picture itself.
    drawAt(whole, {100, 50});
    drawAt(whole, {100, 50});
    for (float larger : {1.1f, 1.2f, 1.3f, 1.4f, 1.5f, 1.6f})
        drawAt(whole, {picture->getContentSize().width * larger, picture->getContentSize().height * larger});
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);

    // At its content size and, in turn, a part of it at another size (a part
    // is a copy of its own): each copied when drawn again.
    const Size content = picture->getContentSize();
    const int w = int(std::lround(content.width)), h = int(std::lround(content.height));
    const Texture2D::ScaledPart atContentSize{0, 0, 100, 50, w, h}, left{0, 0, 50, 50, 40, 40};
    drawAt(whole, content);
    drawAt({0, 0, 50, 50}, {40, 40});
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);
    drawAt(whole, content);
    drawAt({0, 0, 50, 50}, {40, 40});
    EXPECT_NE(picture->getScaledCopy(atContentSize), nullptr);
    EXPECT_NE(picture->getScaledCopy(left), nullptr);

    // Other content scales (another frame) fill the four copies...
    for (float scale : {1.5f, 0.5f}) {
        director().setContentScaleFactor(scale);
        drawAt(whole, picture->getContentSize());
        drawAt(whole, picture->getContentSize());
    }
    EXPECT_NE(picture->getScaledCopy({0, 0, 100, 50, 200, 100}), nullptr);
    EXPECT_EQ(picture->getScaledCopyBytes(), size_t(4 * (w * h + 40 * 40 + 67 * 33 + 200 * 100)));
    // ...and a fifth size tells of a picture whose size keeps changing: its
    // copies go, and it makes no more, at a new size or an old one.
    director().setContentScaleFactor(0.8f);
    drawAt(whole, picture->getContentSize());
    drawAt(whole, picture->getContentSize());
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);
    director().setContentScaleFactor(0.5f);
    drawAt(whole, picture->getContentSize());
    drawAt(whole, picture->getContentSize());
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);

    // New pixels start afresh, and what was drawn before them counts for nothing.
    picture->replacePixels(noise(100, 50, 6, false));
    drawAt(whole, picture->getContentSize());
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);
    drawAt(whole, picture->getContentSize());
    EXPECT_NE(picture->getScaledCopy({0, 0, 100, 50, 200, 100}), nullptr);

    // Breathing, at sizes that come back, each drawn twice: copied up to the
    // fifth size, then sampled.
    director().setContentScaleFactor(1.f);
    picture->replacePixels(noise(100, 50, 7, false));
    for (int round = 0; round < 2; ++round)
        for (int wider = 1; wider <= 6; ++wider) {
            drawAt(whole, {100.f + float(wider), 50});
            drawAt(whole, {100.f + float(wider), 50});
            if (round == 0 && wider == 4) {
                EXPECT_EQ(picture->getScaledCopyBytes(), size_t(4 * 50 * (101 + 102 + 103 + 104)));
            }
        }
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);
}

}  // namespace
