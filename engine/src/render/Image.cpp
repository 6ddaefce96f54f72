#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

std::atomic<uint64_t> maxPixels{Image::kDefaultMaxPixels};

uint8_t byteAt(std::string_view b, size_t i) { return static_cast<uint8_t>(b[i]); }

uint32_t be16(std::string_view b, size_t i) { return (byteAt(b, i) << 8) | byteAt(b, i + 1); }
uint32_t be32(std::string_view b, size_t i) { return (be16(b, i) << 16) | be16(b, i + 2); }
uint32_t le16(std::string_view b, size_t i) { return byteAt(b, i) | (byteAt(b, i + 1) << 8); }
uint32_t le32(std::string_view b, size_t i) { return le16(b, i) | (le16(b, i + 2) << 16); }

constexpr std::string_view kPngSignature("\x89PNG\r\n\x1a\n", 8);

std::optional<Image::PixelSize> pngSize(std::string_view b) {
    // Signature, then the IHDR chunk: length, type, width, height (big-endian).
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return std::nullopt;
    return Image::PixelSize{be32(b, 16), be32(b, 20)};
}

bool isJpegStartOfFrame(uint8_t marker) {
    // SOF0..SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers as the decoder does, so the frame header found is the one
// it will read: bytes up to the next FF and a stuffed FF 00 between segments
// are stray data the decoder skips, not markers with a length.
std::optional<Image::PixelSize> jpegSize(std::string_view b) {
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
            return Image::PixelSize{be16(b, pos + 5), be16(b, pos + 3)};
        }
        pos += length;
    }
}

std::optional<Image::PixelSize> tiffSize(std::string_view b) {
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
        if (width && height) return Image::PixelSize{*width, *height};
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

bool isWhole(std::string_view b, Image::Format f) {
    switch (f) {
        case Image::Format::Png:
            return pngIsWhole(b);
        case Image::Format::Jpeg:
            return jpegIsWhole(b);
        case Image::Format::Tiff:
            return true;  // the decoder checks every strip it reads
        case Image::Format::Unknown:
            break;
    }
    return false;
}

bool anyTransparent(SDL_Surface* s) {
    SDL_LockSurface(s);
    bool found = false;
    for (int y = 0; y < s->h && !found; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                found = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return found;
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
// to destroy; *surface, once made, is the caller's to free either way.
bool readPng(png_structp png, png_infop info, SDL_Surface** surface) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_set_expand(png);  // palettes, grey under 8 bits and transparency chunks
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);  // opaque where the file has no alpha
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    *surface =
        SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(png_get_image_width(png, info)),
                                       static_cast<int>(png_get_image_height(png, info)), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!*surface) png_error(png, "no memory for the pixels");
    for (int pass = 0; pass < passes; ++pass)
        for (int y = 0; y < (*surface)->h; ++y)
            png_read_row(png, static_cast<png_bytep>((*surface)->pixels) + y * (*surface)->pitch, nullptr);
    return true;
}

SDL_Surface* decodePng(std::string_view bytes) {
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFailed, pngWarned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    SDL_Surface* surface = nullptr;
    bool read = false;
    if (info) {
        png_set_read_fn(png, &source, readPngBytes);
        read = readPng(png, info, &surface);
    }
    png_destroy_read_struct(png ? &png : nullptr, info ? &info : nullptr, nullptr);
    if (read) return surface;
    SDL_FreeSurface(surface);
    SDL_SetError("%s", source.error[0] ? source.error : "libpng could not start");
    return nullptr;
}

// The decoder of exactly the format whose header was checked. SDL_image's own
// sniffing would hand bytes its JPEG test doubts to other decoders (a drawing
// with "<svg" inside renders at any size it names), past the pixel limit.
SDL_Surface* decodeAs(Image::Format f, SDL_RWops* rw) {
    switch (f) {
        case Image::Format::Jpeg:
            return IMG_LoadJPG_RW(rw);
        case Image::Format::Tiff:
            return IMG_LoadTIF_RW(rw);
        case Image::Format::Png:  // decodePng()
        case Image::Format::Unknown:
            break;
    }
    return nullptr;
}

void initDecoders() {
    static bool done = [] {
        IMG_Init(IMG_INIT_JPG | IMG_INIT_TIF);
        return true;
    }();
    (void)done;
}

// The PNG writer reports neither a short write nor a failed close of its
// file: it writes into memory, and the file is written where every error shows.
size_t appendToString(SDL_RWops* context, const void* data, size_t size, size_t count) {
    static_cast<std::string*>(context->hidden.unknown.data1)->append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 stringSize(SDL_RWops* context) {
    return static_cast<Sint64>(static_cast<std::string*>(context->hidden.unknown.data1)->size());
}

Sint64 stringSeek(SDL_RWops* context, Sint64 offset, int whence) {
    if (whence == RW_SEEK_CUR && offset == 0) return stringSize(context);
    return SDL_SetError("an in-memory PNG is written front to back");
}

bool encodeInto(SDL_Surface* surface, std::string& png) {
    SDL_RWops* out = SDL_AllocRW();
    if (!out) return false;
    out->type = SDL_RWOPS_UNKNOWN;
    out->hidden.unknown.data1 = &png;
    out->write = appendToString;
    out->size = stringSize;
    out->seek = stringSeek;
    out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    out->close = [](SDL_RWops* context) {
        SDL_FreeRW(context);
        return 0;
    };
    bool ok = IMG_SavePNG_RW(surface, out, 1) == 0;
    return ok && !png.empty();
}

}  // namespace

const char* formatName(Image::Format format) {
    switch (format) {
        case Image::Format::Png:
            return "PNG";
        case Image::Format::Jpeg:
            return "JPEG";
        case Image::Format::Tiff:
            return "TIFF";
        case Image::Format::Unknown:
            break;
    }
    return "unknown";
}

Image* Image::create() { return pooled(new Image()); }

Image::~Image() { clear(); }

void Image::clear() {
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    format_ = Format::Unknown;
    hasAlpha_ = false;
}

void Image::setMaxPixels(uint64_t pixels) { maxPixels = pixels; }
uint64_t Image::getMaxPixels() { return maxPixels; }

Image::Format Image::detectFormat(std::string_view b) {
    if (b.substr(0, 8) == kPngSignature) return Format::Png;
    if (b.size() >= 3 && byteAt(b, 0) == 0xFF && byteAt(b, 1) == 0xD8 && byteAt(b, 2) == 0xFF) return Format::Jpeg;
    if (b.substr(0, 4) == std::string_view("II*\0", 4) || b.substr(0, 4) == std::string_view("MM\0*", 4))
        return Format::Tiff;
    return Format::Unknown;
}

std::optional<Image::PixelSize> Image::readPixelSize(std::string_view b) {
    switch (detectFormat(b)) {
        case Format::Png:
            return pngSize(b);
        case Format::Jpeg:
            return jpegSize(b);
        case Format::Tiff:
            return tiffSize(b);
        case Format::Unknown:
            break;
    }
    return std::nullopt;
}

bool Image::initWithImageData(std::string_view bytes) {
    clear();
    if (bytes.size() > size_t(INT32_MAX)) {
        log("Image: refused a picture of %zu bytes", bytes.size());
        return false;
    }
    Format format = detectFormat(bytes);
    if (format == Format::Unknown) {
        log("Image: not a PNG, JPEG or TIFF picture (%zu bytes)", bytes.size());
        return false;
    }
    auto size = readPixelSize(bytes);
    if (!size || size->width == 0 || size->height == 0) {
        log("Image: damaged %s header", formatName(format));
        return false;
    }
    uint64_t pixels = uint64_t{size->width} * size->height;
    if (pixels > getMaxPixels()) {
        log("Image: refused a %ux%u %s picture: %llu pixels is over the limit of %llu", size->width, size->height,
            formatName(format), static_cast<unsigned long long>(pixels),
            static_cast<unsigned long long>(getMaxPixels()));
        return false;
    }
    if (!isWhole(bytes, format)) {
        log("Image: %s picture is cut short or damaged", formatName(format));
        return false;
    }
    SDL_Surface* decoded = nullptr;
    if (format == Format::Png) {
        decoded = decodePng(bytes);
    } else {
        initDecoders();
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        decoded = rw ? decodeAs(format, rw) : nullptr;
        if (rw) SDL_RWclose(rw);
    }
    if (!decoded) {
        log("Image: cannot decode %s picture: %s", formatName(format), IMG_GetError());
        return false;
    }
    SDL_Surface* argb = decoded;
    if (decoded->format->format != SDL_PIXELFORMAT_ARGB8888) {
        argb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(decoded);
        if (!argb) {
            log("Image: cannot convert %s picture: %s", formatName(format), SDL_GetError());
            return false;
        }
    }
    surface_ = argb;
    format_ = format;
    hasAlpha_ = anyTransparent(argb);
    return true;
}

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

int Image::getWidth() const { return surface_ ? surface_->w : 0; }
int Image::getHeight() const { return surface_ ? surface_->h : 0; }

SDL_Surface* Image::takeSurface() {
    SDL_Surface* s = surface_;
    surface_ = nullptr;
    clear();
    return s;
}

bool Image::saveToFile(const std::string& path, Channels channels) const {
    bool withAlpha = channels == Channels::Rgba || (channels == Channels::Auto && hasAlpha_);
    return savePng(surface_, path, withAlpha);
}

std::optional<std::string> Image::encodePng(SDL_Surface* surface, bool withAlpha) {
    // The PNG writer picks its colour type from the surface: RGB24 → RGB, ABGR8888 → RGBA.
    SDL_Surface* out =
        SDL_ConvertSurfaceFormat(surface, withAlpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24, 0);
    if (!out) return std::nullopt;
    std::string png;
    bool ok = encodeInto(out, png);
    SDL_FreeSurface(out);
    if (!ok) return std::nullopt;
    return png;
}

bool Image::savePng(SDL_Surface* surface, const std::string& path, bool withAlpha) {
    if (!surface) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    std::optional<std::string> png = encodePng(surface, withAlpha);
    if (!png) {
        log("Image: cannot encode %s: %s", path.c_str(), IMG_GetError());
        return false;
    }
    // Through a temporary file of its own: a link planted at the path is replaced, not written through.
    DurableWrite written = replaceFileDurably(path, *png);
    if (!written.ok) log("Image: cannot write %s: %s", path.c_str(), written.describe().c_str());
    return written.ok;
}

}  // namespace engine
