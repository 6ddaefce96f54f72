/*
 * Tests the data a Texture2D derives from its pixels: the flags for fully clear tiles, the
 * premultiplied pixels, the opaque flag and the id that changes with the pixels. The tests build
 * small pictures in memory, move them into a texture and compare the derived data with values
 * listed or worked out here. Replacing the pixels has to renew what was derived before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/render/Texture2D.h"

using namespace engine;
using namespace testpics;

namespace {

// kFaint has alpha 1, the smallest that is not clear, so a test for nearly clear pixels would
// wrongly accept it.
constexpr Color4B kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255}, kFaint{0, 0, 255, 1};

using Texture2DTest = EngineFixture;

Ptr<Texture2D> texture(engine::Pixels s) { return Ptr<Texture2D>(Texture2D::createWithPixels(std::move(s), "t")); }

// The expected flags run row by row over tiles of 32 pixels, with partial tiles at the right and
// bottom edges counted too. A 70 by 40 picture has 3 columns and 2 rows; its pixel (69, 39) lies
// in column 2 of row 1, which is flag 1 * 3 + 2 = 5.
TEST_F(Texture2DTest, ClearTilesAreThoseWhosePixelsAreAllFullyTransparent) {
    const struct {
        const char* name;
        int w, h;
        Color4B tl, tr, bl, br;
        int faintX, faintY;  // one barely visible pixel there, or none at -1
        std::vector<uint8_t> expected;
    } cases[] = {
        {"all clear", 64, 64, kClear, kClear, kClear, kClear, -1, -1, {1, 1, 1, 1}},
        {"all opaque", 64, 64, kRed, kRed, kRed, kRed, -1, -1, {0, 0, 0, 0}},
        {"one opaque quarter", 64, 64, kClear, kRed, kClear, kClear, -1, -1, {1, 0, 1, 1}},
        {"one faint pixel", 64, 64, kClear, kClear, kClear, kClear, 40, 5, {1, 0, 1, 1}},
        {"tiles cut by the edges", 70, 40, kClear, kClear, kClear, kClear, 69, 39, {1, 1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Pixels s = quadrants(c.w, c.h, c.tl, c.tr, c.bl, c.br);
        if (c.faintX >= 0) s.row(c.faintY)[c.faintX] = argb(kFaint);
        Ptr<Texture2D> t = texture(std::move(s));
        EXPECT_EQ(t->getClearTiles(), c.expected);
    }
}

// Every pixel is c·a/255 rounded, whether its tile's stretch of the row is
// wholly opaque, wholly clear or mixed, and whatever the width cuts off.
TEST_F(Texture2DTest, PremultipliedPixelsAreEachChannelTimesAlphaRounded) {
    // A width of 32 is one full tile, 45 leaves 13 pixels over and 70 leaves 6 after two tiles.
    for (int width : {32, 45, 70}) {
        SCOPED_TRACE(width);
        engine::Pixels s = solid(width, 3, kClear);
        std::vector<uint32_t> source;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < width; ++x) {
                // Row 0 opaque, row 1 clear but for its last pixel, row 2 a ramp of alphas.
                uint8_t a = y == 0 ? 255 : y == 1 ? (x == width - 1 ? 128 : 0) : uint8_t(x * 255 / (width - 1));
                // The colours differ from pixel to pixel, and the red value wraps in its byte: x =
                // 37 gives 259, stored as 3.
                uint32_t p = argb({uint8_t(x * 7), uint8_t(200 - x), uint8_t(x * 3 + 1), a});
                s.row(y)[x] = p;
                // The pixels are moved into the texture below, so the expected values need a list
                // of their own.
                source.push_back(p);
            }
        Ptr<Texture2D> t = texture(std::move(s));
        std::span<const uint32_t> out = t->getPremultipliedPixels();
        // The result is packed without gaps between rows. The size has to match before the loop
        // indexes both lists with the same i.
        ASSERT_EQ(out.size(), source.size());
        for (size_t i = 0; i < out.size(); ++i) {
            // Alpha passes through unchanged and the three colours are scaled. A channel of 200 at
            // alpha 128 gives 100.39, rounded to 100.
            uint32_t a = source[i] >> 24, expected = a << 24;
            for (int shift : {16, 8, 0})
                expected |= uint32_t(std::lround(((source[i] >> shift) & 0xFF) * a / 255.0)) << shift;
            ASSERT_EQ(out[i], expected) << "pixel " << i % width << "," << i / width;
        }
    }
}

// Two pictures of equal content still get different ids, so an id stands for one set of pixels in
// one texture and not for how they look.
TEST_F(Texture2DTest, NewPixelsGetANewIdAndTheirOwnClearTiles) {
    Ptr<Texture2D> a = texture(solid(32, 32, kClear)), b = texture(solid(32, 32, kClear));
    EXPECT_NE(a->getPixelsId(), b->getPixelsId());
    // Asking before the replacement matters: it shows that an answer already given is not handed
    // out again for the new pixels.
    EXPECT_EQ(a->getClearTiles(), std::vector<uint8_t>{1});
    uint64_t before = a->getPixelsId();
    a->replacePixels(solid(32, 32, kRed));
    EXPECT_NE(a->getPixelsId(), before);
    EXPECT_EQ(a->getClearTiles(), std::vector<uint8_t>{0});
}

}  // namespace

// An opaque picture is premultiplied as it is: no second copy of a background.
TEST_F(Texture2DTest, AnOpaquePictureIsItsOwnPremultipliedCopy) {
    Ptr<Texture2D> opaque = texture(quadrants(64, 48, kRed, kRed, kRed, kRed));
    Ptr<Texture2D> translucent = texture(quadrants(64, 48, kRed, kClear, kRed, kRed));
    ASSERT_TRUE(opaque->isOpaque());
    // Equal addresses show that the opaque texture hands out its own pixel buffer. The translucent
    // one, with one clear quarter, must have a separate buffer.
    EXPECT_EQ(static_cast<const void*>(opaque->getPremultipliedPixels().data()), opaque->getPixels().words().data());
    EXPECT_EQ(opaque->getPremultipliedPixels()[0], argb(kRed));
    EXPECT_EQ(opaque->getClearTiles(), std::vector<uint8_t>(4, 0));
    EXPECT_NE(static_cast<const void*>(translucent->getPremultipliedPixels().data()),
              translucent->getPixels().words().data());
}
