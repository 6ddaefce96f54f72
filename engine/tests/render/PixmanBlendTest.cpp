// The pixman frame blends a picture in its own colours as pixman's OVER
// does, bit for bit: per premultiplied channel out = s·m + d·(1 − a·m), each
// product rounded as c·a + 128, plus its high byte, over 256. Checked on
// every pixel, over widths that leave every length of a SIMD row's tail,
// alphas from clear to opaque in runs and alone, and whole-factor scales,
// whose nearest texel is plain to see. A tinted picture, upright or turned,
// blends as pixman's tint mask and OVER do: out = s·c + d·(1 − a·α), c the
// colour premultiplied by its alpha α.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

// Each pixel of a turned picture shows the texel pixman's nearest sampling
// picks: found by drawing, with the same quad on a black frame, a picture
// whose pixels hold their own place.
TEST_F(PixmanBlendTest, ATintedPictureBlendsAsPixmansTintMaskAndOverOnEveryPixel) {
    const struct {
        int w, h;
        bool opaque;
        Color4B colour;
        float degrees;  // turned by; 0: upright
    } cases[] = {
        {37, 23, false, {255, 120, 40, 200}, 0},     {64, 9, true, {90, 160, 255, 255}, 0},
        {17, 17, false, {0, 0, 0, 255}, 0},          {24, 32, false, {40, 130, 255, 235}, 30},
        {33, 20, true, {200, 255, 90, 128}, 90},     {40, 40, false, {255, 255, 0, 255}, 200},
        {300, 260, false, {120, 200, 255, 180}, 15},
    };
    std::span<const uint32_t> behind = background->getPremultipliedPixels();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "×" << c.h << " turned " << c.degrees << "°, tinted "
                                        << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b) << " at "
                                        << int(c.colour.a) << (c.opaque ? ", opaque" : ""));
        Texture2D* picture = Texture2D::createWithPixels(noise(c.w, c.h, uint32_t(c.w * 17 + c.h), c.opaque));
        // Red and green the low bits of x and y; blue a mark and their high bits.
        Pixels places(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                places.row(y)[x] = 0xFF000000u | uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x80u |
                                   uint32_t(x >> 8) << 2 | uint32_t(y >> 8);
        Texture2D* index = Texture2D::createWithPixels(std::move(places));
        const float turn = c.degrees * 3.14159265f / 180, cs = std::cos(turn), sn = std::sin(turn);
        auto add = [&](DrawList& list, Texture2D* t, Color4B colour) {
            addPicture(list, t, 0, 0, 1, 255);
            DrawCommand& cmd = list.commands().back();
            cmd.transform = {cs, sn, -sn, cs, 301.3f, 402.6f};
            cmd.color = colour;
        };
        DrawList indexList;
        add(indexList, index, {255, 255, 255, 255});
        auto blank = Renderer::createHeadless(768, 1024, Renderer::Software::Pixman);  // a frame all black
        ASSERT_TRUE(blank);
        blank->drawFrame(indexList);
        Pixels texelOf = blank->readPixels();
        DrawList list;
        addPicture(list, background, 0, 0, 1, 255);
        add(list, picture, c.colour);
        renderer->drawFrame(list);
        Pixels frame = renderer->readPixels();
        ASSERT_FALSE(frame.empty() || texelOf.empty());

        std::span<const uint32_t> texels = picture->getPremultipliedPixels();
        const int alpha = c.colour.a;
        const int tint[4] = {times(c.colour.b, alpha), times(c.colour.g, alpha), times(c.colour.r, alpha), alpha};
        int wrong = 0, drawn = 0;
        for (int py = 0; py < 1024; ++py)
            for (int px = 0; px < 768; ++px) {
                uint32_t d = behind[size_t(py * 768 + px)], want = d, place = argb(pixelAt(texelOf, px, py));
                if (place & 0x80) {
                    ++drawn;
                    int x = int(place >> 16 & 0xFF) | int(place >> 2 & 3) << 8;
                    int y = int(place >> 8 & 0xFF) | int(place & 3) << 8;
                    uint32_t s = texels[size_t(y * c.w + x)];
                    int keep = 255 - times(int(s >> 24), alpha);
                    want = 0;
                    for (int k = 0; k < 4; ++k) {
                        int shift = 8 * k;
                        int v = times(int(s >> shift) & 0xFF, tint[k]) + times(int(d >> shift) & 0xFF, keep);
                        want |= uint32_t(std::min(v, 255)) << shift;
                    }
                }
                uint32_t have = argb(pixelAt(frame, px, py));
                if (have != want && ++wrong <= 3)
                    ADD_FAILURE() << "pixel " << px << "," << py << " is " << std::hex << have << ", expected " << want;
            }
        EXPECT_GT(drawn, c.w * c.h / 2);
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
