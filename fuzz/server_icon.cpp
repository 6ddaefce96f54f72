// An icon's bytes as a server sends them, through the picture decoder as the
// icon saver uses it: the checks made before the work is handed off, then the
// decode and the PNG written from it. Bytes the checks pass either decode to
// the size the header stated or are refused with a reason; decoded pixels
// always encode.

#include "FuzzSupport.h"
#include "engine/render/Image.h"
#include "engine/render/PictureDecoder.h"

namespace {
// Small, so that a header that lies about its size shows at once.
constexpr uint64_t kMaxPixels = 256 * 256;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::silenceLog();
        return true;
    }();
    (void)ready;
    const std::string bytes = fuzz::asText(data, size);
    engine::PictureCheck checked = engine::PictureDecoder::check(bytes, kMaxPixels);
    FUZZ_CHECK(checked.ok() || !checked.error.empty());
    engine::DecodeResult decoded = engine::PictureDecoder::decode(bytes, kMaxPixels);
    if (!checked.ok()) {
        FUZZ_CHECK(!decoded.picture);
        FUZZ_CHECK(decoded.error == checked.error);
        return 0;
    }
    if (!decoded.picture) {
        FUZZ_CHECK(!decoded.error.empty());
        return 0;
    }
    const engine::Pixels& pixels = decoded.picture->pixels;
    FUZZ_CHECK(decoded.picture->format == checked.format);
    FUZZ_CHECK(uint32_t(pixels.width()) == checked.size.width);
    FUZZ_CHECK(uint32_t(pixels.height()) == checked.size.height);
    FUZZ_CHECK(uint64_t(pixels.width()) * uint64_t(pixels.height()) <= kMaxPixels);
    FUZZ_CHECK(decoded.picture->hasAlpha == pixels.anyTransparent());
    FUZZ_CHECK(engine::Image::encodePng(pixels, false).has_value());
    return 0;
}
