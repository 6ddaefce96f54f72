#include "engine/render/PictureDecoder.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dlfcn.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/SharedLibrary.h"
#include "render/SdlAccess.h"

namespace engine {
namespace {

std::atomic<uint64_t> maxPixels{PictureDecoder::kDefaultMaxPixels};

uint8_t byteAt(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }

uint32_t be16(std::string_view b, size_t i) { return (byteAt(b, i) << 8) | byteAt(b, i + 1); }
uint32_t be32(std::string_view b, size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }
uint32_t le16(std::string_view b, size_t i) { return byteAt(b, i) | (byteAt(b, i + 1) << 8); }
uint32_t le32(std::string_view b, size_t i) { return le16(b, i) | (le16(b, i + 2) << 16); }

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::optional<PixelSize> pngSize(std::string_view b) {
    // Signature, then the IHDR chunk: length, type, width, height (big-endian).
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return PixelSize{be32(b, 16), be32(b, 20)};
}

bool isJpegStartOfFrame(uint8_t marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers as the decoder does, so the frame header found is the one
// it will read: bytes up to the next FF and a stuffed FF 00 between segments
// are stray data the decoder skips, not markers with a length.
std::optional<PixelSize> jpegSize(std::string_view b) {
    size_t pos = 2;  // after SOI
    for (;;) {
        while (pos < b.size() && byteAt(b, pos) != 0xFF) ++pos;  // stray bytes
        while (pos < b.size() && byteAt(b, pos) == 0xFF) ++pos;  // fill bytes
        if (pos >= b.size()) return std::nullopt;
        uint8_t marker = byteAt(b, pos++);
        if (marker == 0x00) continue;  // stuffed zero
        bool standalone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
        if (standalone) continue;
        // Image data, the end or a second start before any frame: no size to trust.
        if (marker == 0xDA || marker == 0xD9 || marker == 0xD8) return std::nullopt;
        if (pos + 2 > b.size()) return std::nullopt;
        uint32_t length = be16(b, pos);
        if (length < 2) return std::nullopt;
        if (isJpegStartOfFrame(marker)) {
            // length, precision, height, width
            if (length < 7 || pos + 7 > b.size()) return std::nullopt;
            return PixelSize{be16(b, pos + 5), be16(b, pos + 3)};
        }
        pos += length;
    }
}

std::optional<PixelSize> tiffSize(std::string_view b) {
    if (b.size() < 8) return std::nullopt;
    bool little = b[0] == 'I';
    auto u16 = [&](size_t i) { return little ? le16(b, i) : be16(b, i); };
    auto u32 = [&](size_t i) { return little ? le32(b, i) : be32(b, i); };
    uint64_t ifd = u32(4);
    if (ifd + 2 > b.size()) return std::nullopt;
    uint32_t entries = u16(ifd);
    std::optional<uint32_t> width, height;
    for (uint32_t i = 0; i < entries; ++i) {
        uint64_t e = ifd + 2 + 12ull * i;
        if (e + 12 > b.size()) return std::nullopt;
        uint32_t tag = u16(e), type = u16(e + 2);
        if (tag != 256 && tag != 257) continue;
        std::optional<uint32_t>& field = tag == 256 ? width : height;
        if (field) continue;  // the decoder keeps the first of a repeated entry
        // SHORT or LONG, stored in the first bytes of the value field.
        uint32_t value;
        if (type == 3)
            value = u16(e + 8);
        else if (type == 4)
            value = u32(e + 8);
        else
            return std::nullopt;
        field = value;
        if (width && height) return PixelSize{*width, *height};
    }
    return std::nullopt;
}

// Chunks laid end to end up to IEND: a file cut short anywhere is caught,
// even where the decoder would stop early without noticing.
bool pngIsWhole(std::string_view b) {
    size_t pos = 8;
    while (pos + 12 <= b.size()) {
        uint64_t length = be32(b, pos);
        if (b.substr(pos + 4, 4) == "IEND") return true;
        pos += 12 + length;
    }
    return false;
}

// The decoder pads a cut scan with grey; the end marker after the scan tells.
// Inside the scan a 0xFF byte is always stuffed, so FF D9 is the real end.
bool jpegIsWhole(std::string_view b) {
    size_t scan = b.find("\xFF\xDA");
    return scan != std::string_view::npos && b.find("\xFF\xD9", scan + 2) != std::string_view::npos;
}

bool isWhole(std::string_view b, PictureFormat f) {
    switch (f) {
        case PictureFormat::Png:
            return pngIsWhole(b);
        case PictureFormat::Jpeg:
            return jpegIsWhole(b);
        case PictureFormat::Tiff:
            return true;  // the decoder checks every strip it reads
        case PictureFormat::Unknown:
            break;
    }
    return false;
}

// PNG bytes read straight into ARGB8888 (B, G, R, A in memory): no surface
// of another layout to convert and free, which a picture the size of the
// screen would cost some milliseconds more.
struct PngSource {
    std::string_view bytes;
    size_t offset = 0;
    char error[200] = "";
};

void readPngBytes(png_structp png, png_bytep out, size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->bytes.size() - source->offset) png_error(png, "cut short");
    std::memcpy(out, source->bytes.data() + source->offset, count);
    source->offset += count;
}

void pngFailed(png_structp png, png_const_charp message) {
    std::snprintf(static_cast<PngSource*>(png_get_error_ptr(png))->error, sizeof PngSource::error, "%s", message);
    png_longjmp(png, 1);
}

void pngWarned(png_structp, png_const_charp) {}

// libpng reports errors by a jump back into this frame, which holds nothing
// to destroy; *pixels, once made, is the caller's either way.
bool readPng(png_structp png, png_infop info, Pixels* pixels) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_set_expand(png);  // palettes, grey under 8 bits and transparency chunks
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *pixels = Pixels::forOverwrite(static_cast<int>(png_get_image_width(png, info)),
                                   static_cast<int>(png_get_image_height(png, info)));
    if (pixels->empty()) png_error(png, "no memory for the pixels");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < pixels->height(); ++y)
            png_read_row(png, reinterpret_cast<png_bytep>(pixels->row(y)), nullptr);
    return true;
}

// Each call has its own reader and error buffer: any thread may decode.
Pixels decodePng(std::string_view bytes, std::string& error) {
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    Pixels pixels;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, readPngBytes);
        // The chunks' CRCs, which libpng checks, cover every byte of the
        // compressed stream: zlib's own checksum of the inflated rows would
        // only read them all once more (a tenth of a launch's decoding).
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
        read = readPng(png, info, &pixels);
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (read) return pixels;
    error = source.error[0] ? source.error : "libpng could not start";
    return {};
}

// SDL_image, for JPEG and TIFF alone: opened at the first such picture, so
// that no launch loads it and the JPEG, TIFF and WebP libraries it brings.
struct SdlImage {
    int (*init)(int flags) = nullptr;
    SDL_Surface* (*loadJpg)(SDL_RWops* src) = nullptr;
    SDL_Surface* (*loadTif)(SDL_RWops* src) = nullptr;
    std::string fault;  // why it cannot decode; empty when it can

    // The decoder of exactly the format whose header was checked. SDL_image's
    // own sniffing would hand bytes its JPEG test doubts to other decoders (a
    // drawing with "<svg" inside renders at any size it names), past the pixel limit.
    SDL_Surface* decodeAs(PictureFormat f, SDL_RWops* rw) const {
        switch (f) {
            case PictureFormat::Jpeg:
                return loadJpg(rw);
            case PictureFormat::Tiff:
                return loadTif(rw);
            case PictureFormat::Png:  // decodePng()
            case PictureFormat::Unknown:
                break;
        }
        return nullptr;
    }
};

// Opened once, by whichever thread decodes first; the JPEG and TIFF libraries
// load then too. Lazy, as a linked library binds. Opened here rather than by
// shared_library::open, which logs: the decoder logs nothing, its callers
// report the fault it gives.
const SdlImage& sdlImage() {
    static const SdlImage library = [] {
        SdlImage l;
        void* handle = dlopen("libSDL2_image-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            l.fault = std::string("cannot load libSDL2_image-2.0.so.0: ") + (why ? why : "");
            return l;
        }
        if (!shared_library::bind(handle, "IMG_Init", l.init) ||
            !shared_library::bind(handle, "IMG_LoadJPG_RW", l.loadJpg) ||
            !shared_library::bind(handle, "IMG_LoadTIF_RW", l.loadTif)) {
            l.fault = "libSDL2_image-2.0.so.0 lacks its JPEG or TIFF entry points";
            return l;
        }
        l.init(IMG_INIT_JPG | IMG_INIT_TIF);
        return l;
    }();
    return library;
}

// SDL keeps its error text per thread.
Pixels decodeWithSdlImage(PictureFormat format, std::string_view bytes, std::string& error) {
    const SdlImage& library = sdlImage();
    if (!library.fault.empty()) {
        error = std::string("cannot decode ") + formatName(format) + " picture: " + library.fault;
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = rw ? library.decodeAs(format, rw) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!decoded) {
        error = std::string("cannot decode ") + formatName(format) + " picture: " + SDL_GetError();
        return {};
    }
    Pixels pixels = pixelsOf(decoded);
    SDL_FreeSurface(decoded);
    if (pixels.empty()) error = std::string("cannot convert ") + formatName(format) + " picture: " + SDL_GetError();
    return pixels;
}

}  // namespace

const char* formatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Png:
            return "PNG";
        case PictureFormat::Jpeg:
            return "JPEG";
        case PictureFormat::Tiff:
            return "TIFF";
        case PictureFormat::Unknown:
            break;
    }
    return "unknown";
}

void PictureDecoder::setMaxPixels(uint64_t pixels) { maxPixels = pixels; }
uint64_t PictureDecoder::getMaxPixels() { return maxPixels; }

PictureFormat PictureDecoder::detectFormat(std::string_view b) {
    if (b.substr(0, 8) == kPngSignature) return PictureFormat::Png;
    if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8 && byteAt(b, 2) == 0xFF)
        return PictureFormat::Jpeg;
    if (b.substr(0, 4) == std::string_view("II*\0", 4) || b.substr(0, 4) == std::string_view("MM\0*", 4))
        return PictureFormat::Tiff;
    return PictureFormat::Unknown;
}

std::optional<PixelSize> PictureDecoder::readPixelSize(std::string_view b) {
    switch (detectFormat(b)) {
        case PictureFormat::Png:
            return pngSize(b);
        case PictureFormat::Jpeg:
            return jpegSize(b);
        case PictureFormat::Tiff:
            return tiffSize(b);
        case PictureFormat::Unknown:
            break;
    }
    return std::nullopt;
}

PictureCheck PictureDecoder::check(std::string_view bytes, uint64_t limit) {
    PictureCheck c;
    char text[200];
    if (bytes.size() > size_t(INT32_MAX)) {
        std::snprintf(text, sizeof text, "refused a picture of %zu bytes", bytes.size());
        c.error = text;
        return c;
    }
    c.format = detectFormat(bytes);
    if (c.format == PictureFormat::Unknown) {
        std::snprintf(text, sizeof text, "not a PNG, JPEG or TIFF picture (%zu bytes)", bytes.size());
        c.error = text;
        return c;
    }
    auto size = readPixelSize(bytes);
    if (!size || size->width == 0 || size->height == 0) {
        c.error = std::string("damaged ") + formatName(c.format) + " header";
        return c;
    }
    c.size = *size;
    uint64_t pixels = uint64_t{size->width} * size->height;
    if (pixels > limit) {
        std::snprintf(text, sizeof text, "refused a %ux%u %s picture: %llu pixels is over the limit of %llu",
                      size->width, size->height, formatName(c.format), static_cast<unsigned long long>(pixels),
                      static_cast<unsigned long long>(limit));
        c.error = text;
        return c;
    }
    if (!isWhole(bytes, c.format)) c.error = std::string(formatName(c.format)) + " picture is cut short or damaged";
    return c;
}

DecodeResult PictureDecoder::decode(std::string_view bytes, uint64_t limit) {
    DecodeResult result;
    PictureCheck checked = check(bytes, limit);
    if (!checked.ok()) {
        result.error = std::move(checked.error);
        return result;
    }
    Pixels pixels;
    if (checked.format == PictureFormat::Png) {
        std::string why;
        pixels = decodePng(bytes, why);
        if (pixels.empty()) result.error = "cannot decode PNG picture: " + why;
    } else {
        pixels = decodeWithSdlImage(checked.format, bytes, result.error);
    }
    if (pixels.empty()) return result;
    bool hasAlpha = pixels.anyTransparent();
    result.picture = DecodedPicture{std::move(pixels), checked.format, hasAlpha};
    return result;
}

}  // namespace engine
