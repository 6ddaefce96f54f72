#pragma once
// The pixel loops the pixman backend runs itself rather than through pixman:
// an unscaled picture blended over the frame in its own colours at an
// opacity, and a turned one sampled by nearest texel and blended the same
// way. Each gives what pixman's own OVER composite with that opacity as a
// solid mask gives, bit for bit (PixelKernelsTest holds them to it).
//
// One dispatch picks how rows are blended:
// - Avx2: eight pixels at a time, where the processor has AVX2 (the default there);
// - Pixman: upright pictures composited by pixman itself (the default elsewhere);
// - Scalar: two channels at a time in plain C++.
// A turned picture's sampled rows take the Avx2 loop on the Avx2 path and the
// Scalar loop otherwise. The environment word ENGINE_BLEND_PATH (scalar, avx2
// or pixman) chooses another path at start, as PIXMAN_DISABLE does for
// pixman's; a test can force one with forcePath(). A path this processor
// lacks is never taken.

#include <pixman.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

// c·a/255 rounded to nearest as pixman rounds it (c·a + 128, plus its high
// byte, over 256): premultiplying, and every product of the blends.
constexpr uint32_t timesAlpha(uint32_t c, uint32_t a) {
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

enum class BlendPath { Scalar, Avx2, Pixman };

class PixelKernels {
public:
    static BlendPath path();
    // The path an ENGINE_BLEND_PATH word (null: none) chooses on this
    // processor: the fastest one it has unless the word names another it has.
    static BlendPath pathForWord(const char* word);
    // Nothing: back to the environment's or the processor's choice. False
    // (and no change) for a path this processor lacks.
    static bool forcePath(std::optional<BlendPath> path);
    static bool available(BlendPath path);
    static const char* name(BlendPath path);

    // w × h premultiplied pixels of `src` blended over those of `out`, rows
    // `srcStride` and `outStride` words apart: out = src·m + out·(1 − src
    // alpha·m) per channel, m the opacity, each product rounded as pixman
    // rounds it.
    static void blendRows(const uint32_t* src, size_t srcStride, uint32_t* out, size_t outStride, int w, int h,
                          uint8_t opacity);

    // A picture seen through a transform, premultiplied.
    struct Turned {
        const uint32_t* texels;
        size_t stride;  // words from one row of texels to the next
        int w, h;       // texels past these sample nothing
        bool opaque;    // its alpha taken as 255, as pixman takes x8r8g8b8
    };
    // The w × h pixels of `out` (rows `outStride` words apart), which are
    // (dx, dy) from where the affine `toTexel` starts, blended with the texel
    // nearest each pixel's centre through the transform, as pixman samples
    // it. Each row is sampled only from where it enters the picture to where
    // it leaves it, worked out from the transform. `row` is scratch for one
    // row of samples.
    static void blendTurned(const Turned& picture, const pixman_transform_t& toTexel, uint8_t opacity, uint32_t* out,
                            size_t outStride, int w, int h, int dx, int dy, std::vector<uint32_t>& row);
};

}  // namespace engine
