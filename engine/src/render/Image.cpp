/*
 * Carries one decoded picture with its format and alpha flag, and turns pixels into PNG files.
 * Loading goes from a file name to bytes to PictureDecoder, whose result adopt() takes over; both
 * init methods clear the image first, so a failed load leaves it empty rather than showing the
 * former picture. Saving builds the whole PNG in memory through encodePng(), and only then
 * replaces the file at the path.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <csetjmp>

#include "engine/core/Log.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// The io pointer is the string encodePng() gave to png_set_write_fn; libpng calls this repeatedly,
// in stream order, so appending is enough.
void appendToString(png_structp png, png_bytep data, size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), size);
}

// Needed although a string has nothing to flush: given a null flush function, libpng falls back on
// its own, which takes the io pointer for a FILE*.
void flushNothing(png_structp) {}

// libpng's errors jump back into writeRows, and its warnings say nothing a
// caller could act on.
[[noreturn]] void pngFailed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void pngWarned(png_structp, png_const_charp) {}

// The rows as libpng takes them from our words (B, G, R, A in memory): RGB
// with the alpha byte dropped, or RGBA. libpng reports errors by a jump back
// into this frame, which holds nothing to destroy.
bool writeRows(png_structp png, png_infop info, const Pixels& pixels, bool withAlpha) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(pixels.width()), static_cast<png_uint_32>(pixels.height()), 8,
                 withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_set_bgr(png);
    // Has to follow png_write_info, which sets the colour type this call looks at. A row 100
    // pixels wide is then read as 400 bytes and stored as 300 bytes of colour.
    if (!withAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    for (int y = 0; y < pixels.height(); ++y) png_write_row(png, reinterpret_cast<png_const_bytep>(pixels.row(y)));
    png_write_end(png, nullptr);
    return true;
}

}  // namespace

Image* Image::create() { return pooled(new Image()); }

Image* Image::create(DecodedPicture decoded) {
    Image* image = create();
    image->adopt(std::move(decoded));
    return image;
}

void Image::clear() {
    pixels_ = {};
    format_ = Format::Unknown;
    hasAlpha_ = false;
}

void Image::adopt(DecodedPicture decoded) {
    pixels_ = std::move(decoded.pixels);
    format_ = decoded.format;
    hasAlpha_ = decoded.hasAlpha;
}

bool Image::initWithImageData(std::string_view bytes) {
    clear();
    DecodeResult decoded = PictureDecoder::decode(bytes);
    if (!decoded.picture) {
        log("Image: %s", decoded.error.c_str());
        return false;
    }
    adopt(std::move(*decoded.picture));
    return true;
}

// A failure inside the decoder logs twice: its reason first, then the file's name, which
// initWithImageData() does not know.
bool Image::initWithImageFile(const std::string& name) {
    clear();
    auto data = FileUtils::getInstance()->getFileData(name);
    if (!data) {
        log("Image: cannot read %s", name.c_str());
        return false;
    }
    if (!initWithImageData(*data)) {
        log("Image: %s is not a usable picture", name.c_str());
        return false;
    }
    return true;
}

// Clearing after the move also resets the format and alpha flag, which would otherwise describe
// pixels that are gone.
Pixels Image::takePixels() {
    Pixels taken = std::move(pixels_);
    clear();
    return taken;
}

bool Image::saveToFile(const std::string& path, Channels channels) const {
    // Auto follows the picture: RGBA when hasAlpha_ is set, RGB when it is not. Rgba writes the
    // alpha channel even for an opaque picture.
    bool withAlpha = channels == Channels::Rgba || (channels == Channels::Auto && hasAlpha_);
    return savePng(pixels_, path, withAlpha);
}

std::optional<std::string> Image::encodePng(const Pixels& pixels, bool withAlpha) {
    if (pixels.empty()) return std::nullopt;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::string bytes;
    bool written = false;
    if (info) {
        png_set_write_fn(png, &bytes, appendToString, flushNothing);
        written = writeRows(png, info, pixels, withAlpha);
    }
    // Runs after success and failure alike, as writeRows() returns here even when libpng jumps;
    // either pointer may be null if its creation failed.
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // After an error the string may hold the start of a PNG, so it is dropped rather than
    // returned.
    if (!written || bytes.empty()) return std::nullopt;
    return bytes;
}

bool Image::savePng(const Pixels& pixels, const std::string& path, bool withAlpha) {
    if (pixels.empty()) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    std::optional<std::string> png = encodePng(pixels, withAlpha);
    if (!png) {
        log("Image: cannot encode %s", path.c_str());
        return false;
    }
    // Through a temporary file of its own: a link planted at the path is replaced, not written through.
    DurableWrite written = replaceFileDurably(path, *png);
    if (!written.ok) log("Image: cannot write %s: %s", path.c_str(), written.describe().c_str());
    return written.ok;
}

}  // namespace engine
