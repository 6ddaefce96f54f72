#include "render/PixelKernels.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ENGINE_AVX2 1
#endif

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace engine {
namespace {

// --- scalar

// timesAlpha() on two channels at a time.
uint32_t times(uint32_t p, uint32_t a) {
    uint32_t rb = (p & 0x00FF00FFu) * a + 0x00800080u, ag = ((p >> 8) & 0x00FF00FFu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = ((ag + ((ag >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    return rb | (ag << 8);
}

// From pixel i on; the sum of premultiplied channels never passes 255.
void blendRowScalar(const uint32_t* src, uint32_t* out, int i, int n, uint8_t opacity) {
    for (; i < n; ++i) {
        if (!src[i]) continue;
        uint32_t p = times(src[i], opacity);
        out[i] = p + times(out[i], 255 - (p >> 24));
    }
}

// --- AVX2

#ifdef ENGINE_AVX2
// c·a/255 per channel, rounded as times() rounds it.
__attribute__((target("avx2"))) inline __m256i times16(__m256i c, __m256i a) {
    return _mm256_mulhi_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(c, a), _mm256_set1_epi16(0x80)),
                              _mm256_set1_epi16(0x101));
}

// Eight pixels at a time; returns how many it blended, a multiple of eight.
__attribute__((target("avx2"))) int blendRowAvx2(const uint32_t* src, uint32_t* out, int n, uint8_t opacity) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi16(0xFF), m = _mm256_set1_epi16(opacity);
    const __m256i alphaBits = _mm256_set1_epi32(int(0xFF000000u));
    // Each pixel's alpha into its four channels, within each half.
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7, 6,
                                            7, 14, 15, 14, 15, 14, 15, 14, 15);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (_mm256_testz_si256(s, s)) continue;
        // Opaque pixels at full opacity replace what is behind.
        if (opacity == 255 &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaBits), alphaBits)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
        __m256i sl = times16(_mm256_unpacklo_epi8(s, zero), m), sh = times16(_mm256_unpackhi_epi8(s, zero), m);
        __m256i dl = _mm256_unpacklo_epi8(d, zero), dh = _mm256_unpackhi_epi8(d, zero);
        dl = _mm256_add_epi16(sl, times16(dl, _mm256_sub_epi16(full, _mm256_shuffle_epi8(sl, alphas))));
        dh = _mm256_add_epi16(sh, times16(dh, _mm256_sub_epi16(full, _mm256_shuffle_epi8(sh, alphas))));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_packus_epi16(dl, dh));
    }
    return i;
}
#endif

bool haveAvx2() {
#ifdef ENGINE_AVX2
    static const bool have = __builtin_cpu_supports("avx2");
    return have;
#else
    return false;
#endif
}

// One row on a path that blends rows itself.
void blendRow(BlendPath path, const uint32_t* src, uint32_t* out, int n, uint8_t opacity) {
    int i = 0;
#ifdef ENGINE_AVX2
    if (path == BlendPath::Avx2) i = blendRowAvx2(src, out, n, opacity);
#else
    (void)path;
#endif
    blendRowScalar(src, out, i, n, opacity);
}

// --- pixman

struct ImageDeleter {
    void operator()(pixman_image_t* image) const { pixman_image_unref(image); }
};
using ImagePtr = std::unique_ptr<pixman_image_t, ImageDeleter>;

// True when pixman blended; false when it could not make its images.
bool blendRowsWithPixman(const uint32_t* src, size_t srcStride, uint32_t* out, size_t outStride, int w, int h,
                         uint8_t opacity) {
    ImagePtr from(
        pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, const_cast<uint32_t*>(src), int(srcStride * 4)));
    ImagePtr to(pixman_image_create_bits_no_clear(PIXMAN_a8r8g8b8, w, h, out, int(outStride * 4)));
    // pixman keeps the top 8 of the 16 bits: v·257 gives back v.
    pixman_color_t alpha{0, 0, 0, uint16_t(opacity * 257)};
    ImagePtr mask(opacity == 255 ? nullptr : pixman_image_create_solid_fill(&alpha));
    if (!from || !to || (opacity != 255 && !mask)) return false;
    pixman_image_composite32(PIXMAN_OP_OVER, from.get(), mask.get(), to.get(), 0, 0, 0, 0, 0, 0, w, h);
    return true;
}

// --- turned pictures

// floor(a / b), b not 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// Pixels [first, last) of a row.
struct Span {
    int first = 0, last = 0;
    bool empty() const { return first >= last; }
    Span intersection(Span o) const { return {std::max(first, o.first), std::min(last, o.last)}; }
};

bool fitsFixed(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// The pixels i of a row of n whose texel coordinate start + i·step (16.16
// fixed point) falls inside a picture `size` texels across. pixman takes the
// texel of coordinate c − pixman_fixed_e, so a centre on a texel's edge
// samples the texel before it: inside means 1 ≤ start + i·step ≤ size·65536.
// Where the coordinate would leave 32 bits, whose wrapping the sampling loop
// keeps, the whole row, for that loop to test pixel by pixel.
Span insideRow(int64_t start, int64_t step, int size, int n) {
    const int64_t end = start + int64_t(n - 1) * step;
    if (!fitsFixed(start - pixman_fixed_e) || !fitsFixed(end - pixman_fixed_e)) return {0, n};
    // i·step within [low, high].
    const int64_t low = 1 - start, high = int64_t(size) * pixman_fixed_1 - start;
    int64_t first = 0, last = n;
    if (step > 0) {
        first = std::max(first, -floorDiv(-low, step));
        last = std::min(last, floorDiv(high, step) + 1);
    } else if (step < 0) {
        first = std::max(first, -floorDiv(-high, step));
        last = std::min(last, floorDiv(low, step) + 1);
    } else if (low > 0 || high < 0) {
        return {};
    }
    return first < last ? Span{int(first), int(last)} : Span{};
}

// Where each row's first pixel centre lands in the picture, as pixman's
// pixman_transform_point_3d() puts it. One row down adds exactly the
// transform's second column to what it gives, so it is asked once, and
// again for every row only when that first answer overflows.
class RowStarts {
public:
    RowStarts(const pixman_transform_t& toTexel, int dx, int dy) : toTexel_(toTexel), dx_(dx), dy_(dy) {
        stepped_ = centre(0, x0_, y0_);
    }
    // False for a row pixman could not place.
    bool at(int j, int64_t& x, int64_t& y) const {
        if (!stepped_) return centre(j, x, y);
        x = x0_ + int64_t(j) * toTexel_.matrix[0][1];
        y = y0_ + int64_t(j) * toTexel_.matrix[1][1];
        return fitsFixed(x) && fitsFixed(y);
    }

private:
    bool centre(int j, int64_t& x, int64_t& y) const {
        pixman_vector_t at{{pixman_int_to_fixed(dx_) + pixman_fixed_1 / 2,
                            pixman_int_to_fixed(dy_ + j) + pixman_fixed_1 / 2, pixman_fixed_1}};
        if (!pixman_transform_point_3d(&toTexel_, &at)) return false;
        x = at.vector[0];
        y = at.vector[1];
        return true;
    }
    const pixman_transform_t& toTexel_;
    int dx_, dy_;
    int64_t x0_ = 0, y0_ = 0;
    bool stepped_ = false;
};

// --- dispatch

BlendPath fastest() { return haveAvx2() ? BlendPath::Avx2 : BlendPath::Pixman; }

std::optional<BlendPath> fromWord(const char* word) {
    if (!word) return std::nullopt;
    for (BlendPath p : {BlendPath::Scalar, BlendPath::Avx2, BlendPath::Pixman})
        if (std::strcmp(word, PixelKernels::name(p)) == 0) return p;
    return std::nullopt;
}

BlendPath chosen() {
    static const BlendPath path = PixelKernels::pathForWord(std::getenv("ENGINE_BLEND_PATH"));
    return path;
}

// -1 while no test forces a path.
std::atomic<int> forced{-1};

}  // namespace

const char* PixelKernels::name(BlendPath path) {
    switch (path) {
        case BlendPath::Scalar:
            return "scalar";
        case BlendPath::Avx2:
            return "avx2";
        case BlendPath::Pixman:
            return "pixman";
    }
    return "";
}

BlendPath PixelKernels::pathForWord(const char* word) {
    std::optional<BlendPath> asked = fromWord(word);
    return asked && available(*asked) ? *asked : fastest();
}

bool PixelKernels::available(BlendPath path) { return path != BlendPath::Avx2 || haveAvx2(); }

BlendPath PixelKernels::path() {
    int f = forced.load(std::memory_order_relaxed);
    return f >= 0 ? BlendPath(f) : chosen();
}

bool PixelKernels::forcePath(std::optional<BlendPath> path) {
    if (path && !available(*path)) return false;
    forced = path ? int(*path) : -1;
    return true;
}

void PixelKernels::blendRows(const uint32_t* src, size_t srcStride, uint32_t* out, size_t outStride, int w, int h,
                             uint8_t opacity) {
    if (w <= 0 || h <= 0) return;
    BlendPath p = path();
    if (p == BlendPath::Pixman && blendRowsWithPixman(src, srcStride, out, outStride, w, h, opacity)) return;
    // Without pixman's images, the rows are blended here all the same.
    if (p == BlendPath::Pixman) p = BlendPath::Scalar;
    for (int j = 0; j < h; ++j) blendRow(p, src + size_t(j) * srcStride, out + size_t(j) * outStride, w, opacity);
}

void PixelKernels::blendTurned(const Turned& picture, const pixman_transform_t& toTexel, uint8_t opacity, uint32_t* out,
                               size_t outStride, int w, int h, int dx, int dy, std::vector<uint32_t>& row) {
    if (w <= 0 || h <= 0) return;
    const BlendPath rows = path() == BlendPath::Avx2 ? BlendPath::Avx2 : BlendPath::Scalar;
    const uint32_t forcedAlpha = picture.opaque ? 0xFF000000u : 0;
    const int64_t ux = toTexel.matrix[0][0], uy = toTexel.matrix[1][0];
    row.resize(size_t(w));
    RowStarts starts(toTexel, dx, dy);
    for (int j = 0; j < h; ++j) {
        int64_t x0, y0;
        if (!starts.at(j, x0, y0)) continue;
        const Span span = insideRow(x0, ux, picture.w, w).intersection(insideRow(y0, uy, picture.h, w));
        if (span.empty()) continue;
        // Pixel centres, stepped along the row as pixman steps them; a
        // centre outside the picture samples nothing.
        uint32_t x = uint32_t(x0 + span.first * ux), y = uint32_t(y0 + span.first * uy);
        uint32_t any = 0;
        for (int i = span.first; i < span.last; ++i, x += uint32_t(ux), y += uint32_t(uy)) {
            int tx = int32_t(x - uint32_t(pixman_fixed_e)) >> 16, ty = int32_t(y - uint32_t(pixman_fixed_e)) >> 16;
            bool inside = tx >= 0 && ty >= 0 && tx < picture.w && ty < picture.h;
            row[size_t(i)] = inside ? picture.texels[size_t(ty) * picture.stride + size_t(tx)] | forcedAlpha : 0;
            any |= row[size_t(i)];
        }
        if (any)
            blendRow(rows, row.data() + span.first, out + size_t(j) * outStride + size_t(span.first),
                     span.last - span.first, opacity);
    }
}

}  // namespace engine
