#pragma once
// The one way the engine turns picture bytes into pixels: for files it loads,
// for pictures decoded ahead of the first frame, for icons that come from a
// server.
//
// The format is recognised from the bytes themselves (PNG, JPEG, TIFF), never
// from a file name. Before decoding, the width and height are read from the
// header and a picture claiming more pixels than the limit is refused, so a
// small hostile file cannot make the decoder allocate gigabytes; a PNG or
// JPEG cut short is refused too.
//
// Thread-safe and silent: any thread may decode, and what went wrong comes
// back as text for the caller to log (or not).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/render/Pixels.h"

namespace engine {

enum class PictureFormat { Unknown, Png, Jpeg, Tiff };
const char* formatName(PictureFormat format);

struct PixelSize {
    uint32_t width = 0, height = 0;
};

struct DecodedPicture {
    Pixels pixels;
    PictureFormat format = PictureFormat::Unknown;
    bool hasAlpha = false;  // some pixel is not fully opaque
};

// What the checks made before decoding found: the header's format and size,
// or why the bytes are refused.
struct PictureCheck {
    PictureFormat format = PictureFormat::Unknown;
    PixelSize size;
    std::string error;  // empty when the bytes may be decoded
    bool ok() const { return error.empty(); }
};

struct DecodeResult {
    std::optional<DecodedPicture> picture;
    std::string error;  // why there is no picture
};

class PictureDecoder {
public:
    static constexpr uint64_t kDefaultMaxPixels = 64ull * 1024 * 1024;

    // Every check made before decoding, against a limit of width × height.
    [[nodiscard]] static PictureCheck check(std::string_view bytes, uint64_t maxPixels = getMaxPixels());
    // The checks, then the decode, into ARGB pixels.
    [[nodiscard]] static DecodeResult decode(std::string_view bytes, uint64_t maxPixels = getMaxPixels());

    // The format the bytes start with.
    static PictureFormat detectFormat(std::string_view bytes);
    // Width and height as the header states them; nothing when the header is
    // missing, cut short or damaged.
    [[nodiscard]] static std::optional<PixelSize> readPixelSize(std::string_view bytes);

    // The limit used where a caller names none.
    static void setMaxPixels(uint64_t pixels);
    static uint64_t getMaxPixels();
};

}  // namespace engine
