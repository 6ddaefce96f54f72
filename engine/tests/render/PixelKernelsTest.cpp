// The blend loops of the pixman backend against pixman itself: every path of
// the dispatch, on random premultiplied rows, opacities and turns, gives what
// pixman's OVER composite with the opacity as a solid mask gives, bit for bit.

#include <gtest/gtest.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "render/PixelKernels.h"

using namespace engine;

namespace {

// Drops the one reference the create call returned, which frees the image but not the pixels it
// was laid over.
struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageDeleter>;

// The image borrows the vector's memory: pixman reads and draws in `words` itself, so the vector
// must outlive the image and not be resized. Strides are given in pixels here, while pixman wants
// bytes, hence the factor of 4.
ImagePtr imageOver(std::vector<uint32_t>& words, int w, int h, size_t stride,
                   pixman_format_code_t format = PIXMAN_a8r8g8b8) {
    return ImagePtr(pixman_image_create_bits_no_clear(format, w, h, words.data(), int(stride * 4)));
}

ImagePtr opacityMask(uint8_t opacity) {
    // Times 257 widens 8 bits to 16 exactly: 255 becomes 65535 and 128 becomes 0x8080. The colour
    // channels can stay 0 because an ordinary mask applies only its alpha.
    pixman_color_t alpha{0, 0, 0, uint16_t(opacity * 257)};
    return ImagePtr(pixman_image_create_solid_fill(&alpha));
}

// Premultiplied pixels: runs of clear, opaque and partly transparent ones, as
// pictures have them; every channel at most its alpha.
std::vector<uint32_t> premultiplied(std::mt19937& random, size_t count, bool opaque = false) {
    std::vector<uint32_t> words(count);
    std::uniform_int_distribution<int> byte(0, 255), kind(0, 3);
    for (uint32_t& p : words) {
        // 0 is clear, 1 opaque, and 2 and 3 take a random alpha, so about half of the pixels are
        // partly transparent.
        int k = opaque ? 1 : kind(random);
        uint32_t a = k == 0 ? 0 : k == 1 ? 255 : uint32_t(byte(random));
        // The remainder keeps the channel within its alpha: with alpha 100, a random 230 becomes
        // 230 % 101 = 28. OVER on premultiplied pixels could overflow a channel without this.
        auto channel = [&] { return a ? uint32_t(byte(random)) % (a + 1) : 0u; };
        p = (a << 24) | (channel() << 16) | (channel() << 8) | channel();
    }
    return words;
}

// Half of the picks come from the edge list, so nothing, full and the values next to them turn up
// often instead of about once in 256.
uint8_t randomOpacity(std::mt19937& random) {
    static const uint8_t edges[] = {0, 1, 128, 254, 255};
    std::uniform_int_distribution<int> pick(0, 9), byte(0, 255);
    int k = pick(random);
    return k < 5 ? edges[k] : uint8_t(byte(random));
}

// Index of the first unequal word, or -1. `b` must be at least as long as `a`. Whole buffers are
// compared, including the padding between rows, so a write past a row's width is found too.
int firstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return int(i);
    return -1;
}

class PixelKernelsTest : public ::testing::TestWithParam<BlendPath> {
protected:
    void SetUp() override {
        // A skip in SetUp() keeps the test body from running, so a processor without the path
        // reports a skip instead of testing another path under its name. TearDown() still runs.
        if (!PixelKernels::available(GetParam())) GTEST_SKIP() << "this processor lacks the path";
        ASSERT_TRUE(PixelKernels::forcePath(GetParam()));
    }
    // The forced path outlives the fixture object, so it is cleared here for the tests that
    // follow.
    void TearDown() override { PixelKernels::forcePath(std::nullopt); }
};

TEST_P(PixelKernelsTest, UprightRowsBlendAsPixmansOverWithTheOpacityAsAMask) {
    // A fixed seed, so a failing round can be run again with the same engine output.
    std::mt19937 random(1234);
    // Widths from 1 to 41 can be shorter than the eight pixels an AVX2 register holds, or leave
    // any remainder after them. The padding makes source and output strides differ from the width
    // and from each other.
    std::uniform_int_distribution<int> side(1, 41), pad(0, 9);
    for (int round = 0; round < 300; ++round) {
        const int w = side(random), h = side(random) % 5 + 1;
        const size_t srcStride = size_t(w + pad(random)), outStride = size_t(w + pad(random));
        const uint8_t opacity = randomOpacity(random);
        std::vector<uint32_t> src = premultiplied(random, srcStride * size_t(h));
        // Even rounds draw onto an opaque background and odd ones onto a mixed one, where the
        // output's alpha has to be blended as well.
        std::vector<uint32_t> ours = premultiplied(random, outStride * size_t(h), round % 2 == 0);
        // Copied before either side draws, so both blends start from the same background.
        std::vector<uint32_t> theirs = ours;

        PixelKernels::blendRows(src.data(), srcStride, ours.data(), outStride, w, h, opacity);
        ImagePtr from = imageOver(src, w, h, srcStride), to = imageOver(theirs, w, h, outStride);
        ImagePtr mask = opacityMask(opacity);
        pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), to.get(), 0, 0, 0, 0, 0, 0, w, h);

        int at = firstDifference(ours, theirs);
        // gtest evaluates the streamed message only when the assertion fails, so the buffers are
        // not indexed with -1.
        ASSERT_EQ(at, -1) << w << "x" << h << " at opacity " << int(opacity) << ": pixel " << at << " is " << std::hex
                          << ours[size_t(at)] << ", pixman gives " << theirs[size_t(at)];
    }
}

// texel → pixel: turned by `degrees` after a scale, then shifted by (tx, ty);
// pixel → texel is its inverse.
pixman_transform_t toTexelFor(double degrees, double sx, double sy, double tx, double ty) {
    const double angle = degrees * 3.14159265358979 / 180;
    // The forward matrix, scale first and then turn. Its determinant comes to sx × sy, so neither
    // scale may be 0; a negative one mirrors the picture.
    const double a = std::cos(angle) * sx, b = -std::sin(angle) * sy, c = std::sin(angle) * sx,
                 d = std::cos(angle) * sy;
    const double det = a * d - b * c;
    const double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The shift is undone before the matrix, hence minus the inverse applied to (tx, ty). With no
    // turn, scale 1 and tx = 3.5, texel x is pixel x - 3.5. Values are rounded to pixman's 16.16
    // fixed point, and both blends get these same rounded numbers. The last row keeps the
    // transform affine.
    return {{{pixman_double_to_fixed(ia), pixman_double_to_fixed(ib), pixman_double_to_fixed(-(ia * tx + ib * ty))},
             {pixman_double_to_fixed(ic), pixman_double_to_fixed(id), pixman_double_to_fixed(-(ic * tx + id * ty))},
             {0, 0, pixman_fixed_1}}};
}

pixman_transform_t randomToTexel(std::mt19937& random) {
    std::uniform_real_distribution<double> turn(-180, 180), scale(0.4, 2.5), shift(-20, 20);
    const double degrees = turn(random), sx = scale(random), sy = scale(random);
    const double tx = shift(random), ty = shift(random);
    return toTexelFor(degrees, sx, sy, tx, ty);
}

// A turned picture of tw × th texels blended into w × h pixels (dx, dy) from
// where toTexel starts, by blendTurned() and by pixman: where they first
// differ, or nothing when every pixel is the same.
std::string turnedAgainstPixman(std::mt19937& random, int tw, int th, bool opaque, const pixman_transform_t& toTexel,
                                uint8_t opacity, int w, int h, int dx, int dy) {
    std::vector<uint32_t> texels = premultiplied(random, size_t(tw) * size_t(th), opaque);
    if (opaque)  // what x8r8g8b8 leaves in the unused byte is not read
        for (uint32_t& t : texels) t &= random() % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu;
    std::vector<uint32_t> ours = premultiplied(random, size_t(w) * size_t(h), true);
    std::vector<uint32_t> theirs = ours, row;

    PixelKernels::blendTurned({texels.data(), size_t(tw), tw, th, opaque}, toTexel, opacity, ours.data(), size_t(w), w,
                              h, dx, dy, row);
    ImagePtr from = imageOver(texels, tw, th, size_t(tw), opaque ? PIXMAN_x8r8g8b8 : PIXMAN_a8r8g8b8);
    // pixman also maps from the output back to the source, so it takes the matrix as it is,
    // without another inversion.
    pixman_image_set_transform(from.get(), &toTexel);
    pixman_image_set_filter(from.get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    ImagePtr to = imageOver(theirs, w, h, size_t(w)), mask = opacityMask(opacity);
    // (dx, dy) is given as the source position, which pixman adds to a pixel's place before
    // transforming it.
    pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), to.get(), dx, dy, 0, 0, 0, 0, w, h);

    int at = firstDifference(ours, theirs);
    if (at < 0) return "";
    std::ostringstream out;
    // The output rows are exactly w long, so the index splits into column and row by remainder and
    // division.
    out << tw << "x" << th << (opaque ? " opaque" : "") << " into " << w << "x" << h << " at opacity " << int(opacity)
        << ": pixel (" << at % w << ", " << at / w << ") is " << std::hex << ours[size_t(at)] << ", pixman gives "
        << theirs[size_t(at)];
    return out.str();
}

TEST_P(PixelKernelsTest, TurnedPicturesBlendAsPixmansNearestSampledOver) {
    std::mt19937 random(99);
    std::uniform_int_distribution<int> side(1, 48), offset(-30, 30);
    for (int round = 0; round < 200; ++round) {
        const bool opaque = round % 3 == 0;
        // Pictures go down to a single texel, while the output is 9 to 56 pixels wide and 1 to 24
        // high. With the offsets below, the picture may be cut on any side or missed altogether.
        const int tw = side(random), th = side(random), w = side(random) + 8, h = side(random) % 24 + 1;
        const int dx = offset(random), dy = offset(random);
        const uint8_t opacity = randomOpacity(random);
        const pixman_transform_t toTexel = randomToTexel(random);
        ASSERT_EQ(turnedAgainstPixman(random, tw, th, opaque, toTexel, opacity, w, h, dx, dy), "");
    }
}

// Each row is sampled only where it crosses the picture: the turns and
// shapes where that crossing is hardest to place.
TEST_P(PixelKernelsTest, TurnedPicturesAtTheirEdgeCasesBlendAsPixmansOver) {
    // In the first case pixel 4 has its centre at 4.5, which maps to 4.5 - 3.5 = 1.0, exactly
    // between texels 0 and 1. "Shrunk under a pixel" leaves 16 × 0.05 = 0.8 of a pixel. In the
    // last case the turned picture ends near y = 37.8 and drawing starts at 40, so the background
    // must stay untouched.
    const struct {
        const char* name;
        int tw, th;              // the picture
        double degrees, sx, sy;  // texel → pixel, then shifted by (tx, ty)
        double tx, ty;
        int w, h, dx, dy;  // the pixels drawn, (dx, dy) from the transform's start
    } cases[] = {
        {"upright, pixel centres on texel edges", 16, 8, 0, 1, 1, 3.5, 2.5, 24, 14, 0, 0},
        {"a hair off upright", 20, 12, 0.01, 1, 1, 5.3, 4.7, 32, 20, 0, 0},
        {"a hair off upright the other way", 20, 12, -0.01, 1.5, 1.5, 5.5, 4.5, 40, 26, 0, 0},
        {"a quarter turn", 20, 12, 90, 1, 1, 15, 2, 24, 28, 0, 0},
        {"a hair off a quarter turn", 20, 12, 89.99, 1, 1, 15.5, 2.5, 24, 28, 0, 0},
        {"a hair past a quarter turn", 20, 12, 90.01, 0.7, 0.7, 12, 2, 20, 24, 0, 0},
        {"a half turn", 20, 12, 180, 1, 1, 25, 15, 30, 20, 0, 0},
        {"a hair off a half turn", 20, 12, 179.99, 1, 1, 25.5, 15.5, 30, 20, 0, 0},
        {"a hair past a half turn", 20, 12, -179.99, 1.2, 1.2, 28, 17, 32, 22, 0, 0},
        {"mirrored", 18, 10, 30, -1, 1, 22, 4, 30, 26, 0, 0},
        {"a thin picture lying", 40, 1, 30, 1, 1, 2, 2, 40, 26, 0, 0},
        {"a thin picture standing", 1, 40, 60, 1, 1, 36, 2, 40, 24, 0, 0},
        {"a thin picture at a hair off a quarter turn", 1, 30, 89.99, 1, 1, 30, 4, 34, 8, 0, 0},
        {"one texel, scaled up and turned", 1, 1, 45, 9, 9, 8, 1, 16, 16, 0, 0},
        {"shrunk under a pixel", 16, 16, 33, 0.05, 0.05, 3.2, 3.7, 8, 8, 0, 0},
        {"clipped on the left and the right", 30, 30, 45, 1, 1, 21.2, 0, 20, 30, 10, 5},
        {"clipped into its middle", 30, 30, 45, 1, 1, 21.2, 0, 6, 6, 18, 18},
        {"rows above and below that miss it", 10, 10, 20, 1, 1, 10, 25, 30, 60, 0, 0},
        {"drawn where it is not", 10, 10, 20, 1, 1, 10, 25, 30, 10, 0, 40},
    };
    std::mt19937 random(7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pixman_transform_t toTexel = toTexelFor(c.degrees, c.sx, c.sy, c.tx, c.ty);
        // Each shape is drawn twice: with alpha at full opacity, and opaque at 77, where even
        // opaque texels have to be mixed with the background.
        EXPECT_EQ(turnedAgainstPixman(random, c.tw, c.th, false, toTexel, 255, c.w, c.h, c.dx, c.dy), "");
        EXPECT_EQ(turnedAgainstPixman(random, c.tw, c.th, true, toTexel, 77, c.w, c.h, c.dx, c.dy), "");
    }
}

// Every path is listed whatever the processor, and SetUp() skips those it lacks. The names become
// part of the test names, so gtest needs them to be made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryPath, PixelKernelsTest,
                         ::testing::Values(BlendPath::Scalar, BlendPath::Avx2, BlendPath::Pixman),
                         [](const auto& info) { return std::string(PixelKernels::name(info.param)); });

TEST(PixelKernelsDispatchTest, TheEnvironmentWordChoosesAPathThisProcessorHas) {
    // Scalar is never the default: without AVX2 the choice falls to pixman, and scalar has to be
    // asked for by name.
    const BlendPath fastest = PixelKernels::available(BlendPath::Avx2) ? BlendPath::Avx2 : BlendPath::Pixman;
    const struct {
        const char* word;
        BlendPath expected;
    } cases[] = {
        {nullptr, fastest},  {"", fastest}, {"scalar", BlendPath::Scalar}, {"pixman", BlendPath::Pixman},
        {"avx2", fastest},  // where there is no AVX2, the fastest there is
        {"sse2", fastest},  // no such path
        {"Scalar", fastest},
    };
    // Words are matched exactly, case included, and an unknown, empty or null one falls back to
    // the fastest path instead of failing.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word ? c.word : "(none)");
        EXPECT_EQ(PixelKernels::pathForWord(c.word), c.expected);
    }
}

TEST(PixelKernelsDispatchTest, APathThisProcessorLacksCannotBeForced) {
    for (BlendPath p : {BlendPath::Scalar, BlendPath::Avx2, BlendPath::Pixman}) {
        SCOPED_TRACE(PixelKernels::name(p));
        // forcePath() has to report a refusal through its return value. What path() gives is
        // checked only after a force that was accepted.
        EXPECT_EQ(PixelKernels::forcePath(p), PixelKernels::available(p));
        if (PixelKernels::available(p)) {
            EXPECT_EQ(PixelKernels::path(), p);
        }
    }
    // There is no fixture here to clear the force, so the test does it itself. The choice must
    // then go back to what the environment variable asks for, or to the fastest path when it is
    // not set.
    EXPECT_TRUE(PixelKernels::forcePath(std::nullopt));
    EXPECT_EQ(PixelKernels::path(), PixelKernels::pathForWord(std::getenv("ENGINE_BLEND_PATH")));
}

}  // namespace
