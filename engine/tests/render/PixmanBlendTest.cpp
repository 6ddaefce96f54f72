// The pixman frame blends a picture in its own colours as pixman's OVER
// does, bit for bit: per premultiplied channel out = s·m + d·(1 − a·m), each
// product rounded as c·a + 128, plus its high byte, over 256. Checked on
// every pixel, over widths that leave every length of a SIMD row's tail,
// alphas from clear to opaque in runs and alone, and whole-factor scales,
// whose nearest texel is plain to see.

#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace engine;
using namespace testpics;

namespace {

uint8_t times(int c, int a) {
    int t = c * a + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

class PixmanBlendTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        renderer = Renderer::createHeadless(768, 1024, Renderer::Software::Pixman);
        ASSERT_TRUE(renderer);
        background = Texture2D::createWithPixels(noise(768, 1024, 7, true), "background");
    }
    void TearDown() override {
        renderer.reset();
        TextureCache::getInstance()->removeAllTextures();
        EngineFixture::TearDown();
    }

    // A picture quad whose top-left corner lands on pixel (x, y), `scale` pixels a texel.
    static void addPicture(DrawList& list, Texture2D* t, int x, int y, int scale, uint8_t opacity) {
        DrawCommand& cmd = list.add(DrawCommand::Kind::Quad);
        cmd.texture = t;
        cmd.source = {0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh())};
        cmd.size = {float(t->getPixelsWide() * scale), float(t->getPixelsHigh() * scale)};
        cmd.transform = {1, 0, 0, 1, float(x), float(1024 - y) - cmd.size.height};
        cmd.color = {255, 255, 255, opacity};
    }

    std::unique_ptr<Renderer> renderer;
    Texture2D* background = nullptr;
};

TEST_F(PixmanBlendTest, APictureInItsOwnColoursBlendsAsPixmansOverOnEveryPixel) {
    const struct {
        int w, h, scale;
        uint8_t opacity;
        bool opaque;
    } cases[] = {
        {1, 3, 1, 255, false},   {7, 5, 1, 255, false},   {8, 4, 1, 255, false},   {9, 9, 1, 255, false},
        {15, 6, 1, 128, false},  {16, 7, 1, 255, false},  {17, 17, 1, 200, false}, {33, 40, 1, 255, false},
        {90, 90, 1, 255, false}, {90, 90, 1, 1, false},   {61, 20, 1, 128, true},  {5, 4, 2, 255, false},
        {23, 11, 2, 128, false}, {45, 30, 3, 255, false}, {40, 9, 2, 255, true},   {13, 13, 3, 77, true},
        {29, 7, 1, 255, true},
    };
    std::span<const uint32_t> behind = background->getPremultipliedPixels();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "×" << c.h << " scaled " << c.scale << " at opacity "
                                        << int(c.opacity) << (c.opaque ? ", opaque" : ""));
        Texture2D* picture = Texture2D::createWithPixels(noise(c.w, c.h, uint32_t(c.w * 31 + c.h), c.opaque));
        const int x = 101, y = 203;
        DrawList list;
        addPicture(list, background, 0, 0, 1, 255);
        addPicture(list, picture, x, y, c.scale, c.opacity);
        renderer->drawFrame(list);
        Pixels frame = renderer->readPixels();
        ASSERT_FALSE(frame.empty());

        std::span<const uint32_t> texels = picture->getPremultipliedPixels();
        int wrong = 0;
        for (int py = y; py < y + c.h * c.scale; ++py)
            for (int px = x; px < x + c.w * c.scale; ++px) {
                uint32_t s = texels[size_t((py - y) / c.scale * c.w + (px - x) / c.scale)];
                uint32_t d = behind[size_t(py * 768 + px)];
                int keep = 255 - times(int(s >> 24), c.opacity);
                auto channel = [&](int shift) {
                    return uint32_t(times(int(s >> shift) & 0xFF, c.opacity) + times(int(d >> shift) & 0xFF, keep));
                };
                uint32_t want = (channel(24) << 24) | (channel(16) << 16) | (channel(8) << 8) | channel(0);
                Color4B got = pixelAt(frame, px, py);
                uint32_t have = argb(got);
                if (have != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << px << "," << py << " is " << std::hex << have << ", expected " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
