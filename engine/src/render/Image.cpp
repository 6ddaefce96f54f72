#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/Log.h"
#include "engine/storage/DurableFile.h"
#include "engine/storage/FileUtils.h"
#include "render/SdlAccess.h"

namespace engine {
namespace {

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

Pixels Image::takePixels() {
    Pixels taken = std::move(pixels_);
    clear();
    return taken;
}

bool Image::saveToFile(const std::string& path, Channels channels) const {
    bool withAlpha = channels == Channels::Rgba || (channels == Channels::Auto && hasAlpha_);
    return savePng(pixels_, path, withAlpha);
}

std::optional<std::string> Image::encodePng(const Pixels& pixels, bool withAlpha) {
    SdlSurface view = surfaceOver(pixels);
    if (!view) return std::nullopt;
    // The PNG writer picks its colour type from the surface: RGB24 → RGB, ABGR8888 → RGBA.
    SdlSurface out(
        SDL_ConvertSurfaceFormat(view.get(), withAlpha ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGB24, 0));
    if (!out) return std::nullopt;
    std::string png;
    if (!encodeInto(out.get(), png)) return std::nullopt;
    return png;
}

bool Image::savePng(const Pixels& pixels, const std::string& path, bool withAlpha) {
    if (pixels.empty()) {
        log("Image: nothing to save to %s", path.c_str());
        return false;
    }
    std::optional<std::string> png = encodePng(pixels, withAlpha);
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
