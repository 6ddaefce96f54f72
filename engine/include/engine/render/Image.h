#pragma once
// A decoded picture in memory (engine/render/Pixels.h), and PNG saving.
//
// Decoding is PictureDecoder's (engine/render/PictureDecoder.h): the format
// recognised from the bytes, the size read from the header and held to a
// pixel limit before anything is decoded. An Image adds the log line that
// says what was refused, and the autorelease pool: it belongs to the main
// thread, where other threads use PictureDecoder itself.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/PictureDecoder.h"
#include "engine/render/Pixels.h"

namespace engine {

class Image : public Ref {
public:
    using Format = PictureFormat;
    // Channels written by saveToFile: Auto keeps alpha only when the picture has it.
    enum class Channels { Auto, Rgb, Rgba };
    using PixelSize = engine::PixelSize;

    static constexpr uint64_t kDefaultMaxPixels = PictureDecoder::kDefaultMaxPixels;

    static Image* create();
    // An image of pixels decoded elsewhere (on a worker thread, say).
    static Image* create(DecodedPicture decoded);
    ~Image() override = default;

    // Decodes PNG, JPEG or TIFF bytes. False (with a log line) for anything
    // else, a damaged or truncated file, or one over the pixel limit.
    [[nodiscard]] bool initWithImageData(std::string_view bytes);
    // Reads the file through FileUtils, then decodes it.
    [[nodiscard]] bool initWithImageFile(const std::string& name);

    int getWidth() const { return pixels_.width(); }
    int getHeight() const { return pixels_.height(); }
    Format getFormat() const { return format_; }
    // Some pixel is not fully opaque.
    bool hasAlpha() const { return hasAlpha_; }
    // Empty before a successful init.
    const Pixels& getPixels() const { return pixels_; }
    // Hands the pixels to the caller (a texture), leaving the image empty.
    Pixels takePixels();

    // Writes a PNG with three channels (alpha dropped) or four, durably
    // (engine/storage/DurableFile.h): a crash leaves the old file or the new
    // one, and a link at the path is replaced, never written through.
    [[nodiscard]] bool saveToFile(const std::string& path, Channels channels = Channels::Auto) const;
    [[nodiscard]] static bool savePng(const Pixels& pixels, const std::string& path, bool withAlpha);
    // The bytes of a PNG of the pixels, three channels or four; nothing when
    // they cannot be encoded. Logs nothing, so it may run on another thread.
    [[nodiscard]] static std::optional<std::string> encodePng(const Pixels& pixels, bool withAlpha);

    static Format detectFormat(std::string_view bytes) { return PictureDecoder::detectFormat(bytes); }
    static std::optional<PixelSize> readPixelSize(std::string_view bytes) {
        return PictureDecoder::readPixelSize(bytes);
    }
    // Largest width × height accepted for decoding, here and by every
    // PictureDecoder call that names no limit of its own.
    static void setMaxPixels(uint64_t pixels) { PictureDecoder::setMaxPixels(pixels); }
    static uint64_t getMaxPixels() { return PictureDecoder::getMaxPixels(); }

protected:
    Image() = default;

private:
    void clear();
    void adopt(DecodedPicture decoded);

    Pixels pixels_;
    Format format_ = Format::Unknown;
    bool hasAlpha_ = false;
};

}  // namespace engine
