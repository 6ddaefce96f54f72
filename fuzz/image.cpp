// Picture bytes, whatever they hold, decoded under a pixel limit: a picture
// either is refused or decodes to the size its header stated, within the limit.

#include "engine/render/Image.h"

#include "FuzzSupport.h"

namespace {
// Small, so that a header that lies about its size shows at once.
constexpr uint64_t kMaxPixels = 512 * 512;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzz::silenceLog();
        engine::Image::setMaxPixels(kMaxPixels);
        return true;
    }();
    (void)ready;
    const std::string bytes = fuzz::asText(data, size);
    engine::Ptr<engine::Image> image = engine::Image::create();
    if (image->initWithImageData(bytes)) {
        auto stated = engine::Image::readPixelSize(bytes);
        FUZZ_CHECK(stated.has_value());
        FUZZ_CHECK(static_cast<uint64_t>(image->getWidth()) * static_cast<uint64_t>(image->getHeight()) <= kMaxPixels);
        FUZZ_CHECK(static_cast<uint32_t>(image->getWidth()) == stated->width);
        FUZZ_CHECK(static_cast<uint32_t>(image->getHeight()) == stated->height);
        FUZZ_CHECK(!image->getPixels().empty());
    }
    image.reset();
    fuzz::endFrame();
    return 0;
}
