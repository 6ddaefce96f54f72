#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/render/Pixels.h"

using namespace engine;

namespace {

// One translucent pixel anywhere, in a whole block of words or in the tail
// after the last one, is found; a wholly opaque picture is not transparent.
TEST(PixelsTest, AnyTransparentFindsOneTranslucentPixelWherever) {
    struct Case {
        const char* name;
        int width, height;
        std::optional<int> translucentAt;  // word index
        uint8_t alpha;
    };
    const Case cases[] = {
        {"one opaque pixel", 1, 1, std::nullopt, 0},
        {"opaque, whole blocks", 64, 4, std::nullopt, 0},
        {"opaque, with a tail", 100, 7, std::nullopt, 0},
        {"the very first pixel", 100, 7, 0, 0},
        {"last pixel of the first block", 100, 7, 63, 0x80},
        {"first pixel of a later block", 100, 7, 128, 0xFE},
        {"last pixel of the last whole block", 100, 7, 639, 0xFE},
        {"first pixel of the tail", 100, 7, 640, 0},
        {"the very last pixel", 100, 7, 699, 0xFE},
        {"a single pixel", 1, 1, 0, 0x7F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Pixels pixels(c.width, c.height);
        for (uint32_t& word : pixels.words()) word = 0xFF102030u;
        if (c.translucentAt) pixels.words()[size_t(*c.translucentAt)] = (uint32_t(c.alpha) << 24) | 0x102030u;
        EXPECT_EQ(pixels.anyTransparent(), c.translucentAt.has_value());
    }
}

}  // namespace
