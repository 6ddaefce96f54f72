/*
 * Checks which tiles of a texture are reported as fully transparent, and that replacing the pixels
 * renews both that answer and the pixels' id. Pictures are built in memory and handed over to the
 * texture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineFixture.h"
#include "TestPictures.h"
#include "engine/Texture2D.h"

using namespace engine;
using namespace testpics;

namespace {

// Alpha 1 is the smallest value that is not fully transparent.
constexpr Color4B kClear{0, 0, 0, 0}, kRed{255, 0, 0, 255}, kFaint{0, 0, 255, 1};

using Texture2DTest = EngineFixture;

// release() gives up the surface, so the texture is its owner from here on.
Ptr<Texture2D> texture(Surface s) { return Ptr<Texture2D>(Texture2D::createWithSurface(s.release(), "t")); }

// Tiles are listed row by row, 32 pixels a side. The 70 by 40 picture needs 3 columns and 2 rows,
// and its pixel at 69,39 falls in the last, cut tile.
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
        Surface s = quadrants(c.w, c.h, c.tl, c.tr, c.bl, c.br);
        // The pitch counts bytes, so the row is found before the cast to 32-bit pixels.
        if (c.faintX >= 0)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + c.faintY * s->pitch)[c.faintX] = argb(kFaint);
        Ptr<Texture2D> t = texture(std::move(s));
        EXPECT_EQ(t->getClearTiles(), c.expected);
    }
}

TEST_F(Texture2DTest, NewPixelsGetANewIdAndTheirOwnClearTiles) {
    Ptr<Texture2D> a = texture(solid(32, 32, kClear)), b = texture(solid(32, 32, kClear));
    EXPECT_NE(a->getPixelsId(), b->getPixelsId());
    EXPECT_EQ(a->getClearTiles(), std::vector<uint8_t>{1});
    uint64_t before = a->getPixelsId();
    a->replaceSurface(solid(32, 32, kRed).release());
    EXPECT_NE(a->getPixelsId(), before);
    EXPECT_EQ(a->getClearTiles(), std::vector<uint8_t>{0});
}

}  // namespace
