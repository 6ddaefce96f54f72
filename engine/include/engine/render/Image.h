#pragma once
// A decoded picture in memory (ARGB8888), and PNG saving.
//
// The format is recognised from the bytes themselves (PNG, JPEG, TIFF), never
// from a file name. Before decoding, the width and height are read from the
// header and a picture claiming more pixels than the limit is refused, so a
// small hostile file cannot make the decoder allocate gigabytes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"

struct SDL_Surface;

namespace engine {

class Image : public Ref {
public:
    enum class Format { Unknown, Png, Jpeg, Tiff };
    // Channels written by saveToFile: Auto keeps alpha only when the picture has it.
    enum class Channels { Auto, Rgb, Rgba };

    struct PixelSize {
        uint32_t width = 0, height = 0;
    };

    static constexpr uint64_t kDefaultMaxPixels = 64ull * 1024 * 1024;

    static Image* create();
    ~Image() override;

    // Decodes PNG, JPEG or TIFF bytes. False (with a log line) for anything
    // else, a damaged or truncated file, or one over the pixel limit.
    bool initWithImageData(std::string_view bytes);
    // Reads the file through FileUtils, then decodes it.
    bool initWithImageFile(const std::string& name);

    int getWidth() const;
    int getHeight() const;
    Format getFormat() const { return format_; }
    // Some pixel is not fully opaque (an alpha channel or a colour key in use).
    bool hasAlpha() const { return hasAlpha_; }
    // ARGB8888 pixels; null before a successful init.
    SDL_Surface* getSurface() const { return surface_; }
    // Hands the pixels to the caller (a texture), leaving the image empty.
    SDL_Surface* takeSurface();

    // Writes a PNG with three channels (alpha dropped) or four, durably
    // (engine/DurableFile.h): a crash leaves the old file or the new one, and a
    // link at the path is replaced, never written through.
    bool saveToFile(const std::string& path, Channels channels = Channels::Auto) const;
    static bool savePng(SDL_Surface* surface, const std::string& path, bool withAlpha);
    // The bytes of a PNG of the pixels, three channels or four; nothing when
    // they cannot be encoded (SDL's error text says why). Logs nothing, so it
    // may run on another thread.
    static std::optional<std::string> encodePng(SDL_Surface* surface, bool withAlpha);

    // The format the bytes start with.
    static Format detectFormat(std::string_view bytes);
    // Width and height as the header states them; nothing when the header is
    // missing, cut short or damaged.
    static std::optional<PixelSize> readPixelSize(std::string_view bytes);

    // Largest width × height accepted for decoding.
    static void setMaxPixels(uint64_t pixels);
    static uint64_t getMaxPixels();

protected:
    Image() = default;

private:
    void clear();

    SDL_Surface* surface_ = nullptr;
    Format format_ = Format::Unknown;
    bool hasAlpha_ = false;
};

const char* formatName(Image::Format format);

}  // namespace engine
