// On a frame that is not 1024 high every picture is drawn scaled by the
// content scale. The pixman frame scales such a picture once, to the size it
// lands at, and then draws that copy unscaled: the pixels must be those the
// scaled composite gives, bit for bit. The reference is the same picture
// taken as part of a wider one, which is never copied.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace testpics;

namespace {

// The picture in the left half of one twice as wide, noise in the right half.
Pixels widened(const Pixels& picture, uint32_t seed) {
    Pixels wide = noise(picture.width() * 2, picture.height(), seed, false);
    for (int y = 0; y < picture.height(); ++y) std::copy_n(picture.row(y), picture.width(), wide.row(y));
    return wide;
}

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

TEST_F(PrescaledPictureTest, APictureAtItsContentSizeIsCopiedOnceAndDrawsThePixelsOfTheScaledComposite) {
    const struct {
        float contentScale;  // 1024 ÷ the frame's height
        int w, h;
        bool opaque;
        Color4B colour;
        BlendMode blend;
        float x, y;
    } cases[] = {
        {1.28f, 97, 61, false, {255, 255, 255, 255}, BlendMode::Alpha, 101.3f, 203.6f},  // 480×800
        {1.28f, 200, 150, true, {255, 255, 255, 255}, BlendMode::Alpha, 10.5f, 7.25f},
        {0.5f, 97, 61, false, {255, 255, 255, 128}, BlendMode::Alpha, 33.7f, 40.1f},  // 1536×2048
        {0.5f, 120, 80, true, {255, 255, 255, 255}, BlendMode::None, 0.f, 0.f},
        {1024.f / 2340, 41, 57, false, {255, 120, 40, 200}, BlendMode::Alpha, 300.9f, 500.4f},  // 1080×2340
        {1024.f / 2340, 41, 57, false, {255, 255, 255, 255}, BlendMode::Additive, 12.2f, 600.8f},
    };
    Texture2D* background = Texture2D::createWithPixels(noise(768, 1024, 3, true), "background");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "×" << c.h << " at content scale " << c.contentScale
                                        << (c.opaque ? ", opaque" : "") << ", blend " << int(c.blend));
        director().setContentScaleFactor(c.contentScale);
        Pixels pixels = noise(c.w, c.h, uint32_t(c.w * 131 + c.h), c.opaque);
        Texture2D* wide = Texture2D::createWithPixels(widened(pixels, 11), "wide");
        Texture2D* picture = Texture2D::createWithPixels(std::move(pixels), "picture");
        const Size size = picture->getContentSize();

        Pixels copied = draw(background, picture, {0, 0, float(c.w), float(c.h)}, size, c.x, c.y, c.colour, c.blend);
        Pixels scaled = draw(background, wide, {0, 0, float(c.w), float(c.h)}, size, c.x, c.y, c.colour, c.blend);
        ASSERT_FALSE(copied.empty() || scaled.empty());
        EXPECT_EQ(differing(copied, scaled), 0);
        EXPECT_GT(picture->getScaledCopyBytes(), 0u) << "the picture drew from a copy";
        EXPECT_EQ(wide->getScaledCopyBytes(), 0u) << "a part of a picture is sampled from it";

        // Drawn again at the same size, it is not copied again.
        size_t bytes = picture->getScaledCopyBytes();
        draw(background, picture, {0, 0, float(c.w), float(c.h)}, size, c.x, c.y, c.colour, c.blend);
        EXPECT_EQ(picture->getScaledCopyBytes(), bytes);
    }
}

TEST_F(PrescaledPictureTest, OnlyTheContentSizeIsCopiedAtMostFourSizesAreKeptAndNewPixelsDropThem) {
    director().setContentScaleFactor(1.28f);
    Texture2D* background = Texture2D::createWithPixels(noise(768, 1024, 3, true), "background");
    Texture2D* picture = Texture2D::createWithPixels(noise(100, 50, 5, false), "picture");
    const Rect whole{0, 0, 100, 50};
    const Color4B white{255, 255, 255, 255};
    // At its own size, and at a tenth more than its content size (a button
    // pulsing): sampled from the picture itself.
    draw(background, picture, whole, {100, 50}, 20, 30, white, BlendMode::Alpha);
    Size content = picture->getContentSize();
    draw(background, picture, whole, {content.width * 1.1f, content.height * 1.1f}, 20, 30, white, BlendMode::Alpha);
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);

    draw(background, picture, whole, content, 20, 30, white, BlendMode::Alpha);
    int w = int(std::lround(content.width)), h = int(std::lround(content.height));
    ASSERT_NE(picture->getScaledCopy(w, h), nullptr);

    // Other content scales (another frame): the oldest copies give way.
    for (float scale : {1.5f, 0.5f, 0.8f, 2.0f}) {
        director().setContentScaleFactor(scale);
        draw(background, picture, whole, picture->getContentSize(), 20, 30, white, BlendMode::Alpha);
    }
    EXPECT_EQ(picture->getScaledCopy(w, h), nullptr);
    EXPECT_NE(picture->getScaledCopy(50, 25), nullptr);
    EXPECT_EQ(picture->getScaledCopyBytes(), size_t(4 * (67 * 33 + 200 * 100 + 125 * 63 + 50 * 25)));

    picture->replacePixels(noise(100, 50, 6, false));
    EXPECT_EQ(picture->getScaledCopy(50, 25), nullptr);
    EXPECT_EQ(picture->getScaledCopyBytes(), 0u);
}

}  // namespace
