/*
 * Turns text into a white picture and draws it as one tinted quad. A change of text finds a font
 * through FontCache, has SDL2_ttf render the lines, places them in the box if there is one, and
 * puts the pixels into the label's texture. Drawing only reads that result, so colour and opacity
 * change without rendering again. Both font libraries are loaded at run time, and without them a
 * label simply has no texture.
 */
#include "engine/scene/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <utility>

#include "core/SharedLibrary.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"
#include "render/SdlAccess.h"

namespace engine {

namespace {

// The window's pixels per point: its frame size in pixels is its size in points.
constexpr float kPixelsPerPoint = 1.0f;
constexpr const char* kLastResortFamily = "DejaVu Sans";

// Rounds to the nearest pixel but never below 1: 12.5 gives 13 and 0.3 gives 1.
int toPixels(float points) { return std::max(1, static_cast<int>(std::lround(points * kPixelsPerPoint))); }

// The case of the extension does not matter: "Title.TTF" counts. The cast to unsigned char is
// needed because tolower is undefined for negative values.
bool looksLikeFontFile(const std::string& name) {
    std::string ext = std::filesystem::path(name).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

// SDL2_ttf and fontconfig, opened when the first text is drawn rather than
// linked: with the font shaping libraries they bring they would add their
// loading to every start, and the first screen draws no text.
struct TtfLibrary {
    decltype(&TTF_WasInit) WasInit = nullptr;
    decltype(&TTF_Init) Init = nullptr;
    decltype(&TTF_OpenFont) OpenFont = nullptr;
    decltype(&TTF_SetFontWrappedAlign) SetFontWrappedAlign = nullptr;
    decltype(&TTF_RenderUTF8_Blended_Wrapped) RenderUTF8_Blended_Wrapped = nullptr;
};

// Null (with a log line, once) when the library or one of its functions is missing.
const TtfLibrary* openTtf() {
    // The static's initializer runs once, even with several threads calling, and a null result is
    // kept as well, so a missing library is not looked for again.
    static const TtfLibrary* opened = []() -> const TtfLibrary* {
        void* library = shared_library::open("libSDL2_ttf-2.0.so.0", "Label");
        if (!library) return nullptr;
        static TtfLibrary l;
        bool complete = shared_library::bind(library, "TTF_WasInit", l.WasInit) &&
                        shared_library::bind(library, "TTF_Init", l.Init) &&
                        shared_library::bind(library, "TTF_OpenFont", l.OpenFont) &&
                        shared_library::bind(library, "TTF_SetFontWrappedAlign", l.SetFontWrappedAlign) &&
                        shared_library::bind(library, "TTF_RenderUTF8_Blended_Wrapped", l.RenderUTF8_Blended_Wrapped);
        // Stopping at the first missing function leaves later pointers null, so the half-filled
        // table is not handed out.
        if (!complete) {
            log("Label: SDL2_ttf lacks a function the engine needs");
            return nullptr;
        }
        return &l;
    }();
    return opened;
}

// Bound and checked in the same way as TtfLibrary. The types come from fontconfig's header, so
// calls through the pointers are still checked by the compiler.
struct FontconfigLibrary {
    decltype(&FcInit) Init = nullptr;
    decltype(&FcFini) Fini = nullptr;
    decltype(&FcPatternCreate) PatternCreate = nullptr;
    decltype(&FcPatternAddString) PatternAddString = nullptr;
    decltype(&FcPatternAddBool) PatternAddBool = nullptr;
    decltype(&FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&FcFontMatch) FontMatch = nullptr;
    decltype(&FcPatternGetString) PatternGetString = nullptr;
    decltype(&FcPatternDestroy) PatternDestroy = nullptr;
};

// Null (with a log line, once) when the library or one of its functions is missing.
const FontconfigLibrary* openFontconfig() {
    static const FontconfigLibrary* opened = []() -> const FontconfigLibrary* {
        void* library = shared_library::open("libfontconfig.so.1", "Label");
        if (!library) return nullptr;
        static FontconfigLibrary l;
        bool complete = shared_library::bind(library, "FcInit", l.Init) &&
                        shared_library::bind(library, "FcFini", l.Fini) &&
                        shared_library::bind(library, "FcPatternCreate", l.PatternCreate) &&
                        shared_library::bind(library, "FcPatternAddString", l.PatternAddString) &&
                        shared_library::bind(library, "FcPatternAddBool", l.PatternAddBool) &&
                        shared_library::bind(library, "FcConfigSubstitute", l.ConfigSubstitute) &&
                        shared_library::bind(library, "FcDefaultSubstitute", l.DefaultSubstitute) &&
                        shared_library::bind(library, "FcFontMatch", l.FontMatch) &&
                        shared_library::bind(library, "FcPatternGetString", l.PatternGetString) &&
                        shared_library::bind(library, "FcPatternDestroy", l.PatternDestroy);
        if (!complete) {
            log("Label: fontconfig lacks a function the engine needs");
            return nullptr;
        }
        return &l;
    }();
    return opened;
}

// Only called once the library's ready check passed.
const TtfLibrary& ttf() { return *openTtf(); }
// Dereferences without a test, so fontconfigReady must have returned true first.
const FontconfigLibrary& fontconfig() { return *openFontconfig(); }

// Open fonts by (file, pixel size), and system font files by family. Never
// destroyed: fonts stay open for the life of the process.
class FontCache {
public:
    static FontCache& instance() {
        static auto* cache = new FontCache();
        return *cache;
    }

    // Tries the named file, then a system font for the family, then the last resort. A missing
    // "fonts/Title.ttf" becomes a search for the family "Title". Null means that none of them
    // opened. The cache keeps the font, so callers must not close it.
    TTF_Font* font(const std::string& name, int pixels) {
        if (!ttfReady()) return nullptr;
        std::string family = name;
        if (FileUtils::getInstance()->isFileExist(name)) {
            // A file that exists but does not open is no dead end: its stem is tried as a family
            // below.
            if (TTF_Font* f = open(FileUtils::getInstance()->fullPathForFilename(name), pixels)) return f;
            family = std::filesystem::path(name).stem().string();
        } else if (looksLikeFontFile(name)) {
            log("Label: font file not found: %s, using a system font", name.c_str());
            family = std::filesystem::path(name).stem().string();
        }
        if (TTF_Font* f = open(systemFontFile(family), pixels)) return f;
        if (TTF_Font* f = open(systemFontFile(kLastResortFamily), pixels)) return f;
        log("Label: no usable font for %s", name.c_str());
        return nullptr;
    }

private:
    // Each library is started once, on first use; a failure is logged once.
    static bool ttfReady() {
        static const bool ok = [] {
            if (!openTtf()) return false;
            // SDL2_ttf may already have been started elsewhere, and then it is not started again.
            // TTF_GetError is a macro for SDL's own error call, which is why it is not in the
            // table.
            bool started = ttf().WasInit() || ttf().Init() == 0;
            if (!started) log("Label: TTF_Init failed: %s", TTF_GetError());
            return started;
        }();
        return ok;
    }

    static bool fontconfigReady() {
        static const bool ok = [] {
            if (!openFontconfig()) return false;
            bool started = fontconfig().Init();
            if (started)
                std::atexit(fontconfig().Fini);  // its configuration is only freed on request
            else
                log("Label: fontconfig did not start");
            return started;
        }();
        return ok;
    }

    // A TTF_Font is opened for one size, so the same file at 12 and at 24 pixels makes two
    // entries.
    TTF_Font* open(const std::string& path, int pixels) {
        if (path.empty()) return nullptr;
        auto key = std::make_pair(path, pixels);
        auto it = fonts_.find(key);
        if (it != fonts_.end()) return it->second;
        TTF_Font* f = ttf().OpenFont(path.c_str(), pixels);
        if (!f) log("Label: cannot open font %s: %s", path.c_str(), TTF_GetError());
        fonts_[key] = f;  // a failure is remembered too: no retry, no repeated log
        return f;
    }

    // The file fontconfig picks for a family, preferring scalable fonts; "" when none.
    std::string systemFontFile(const std::string& family) {
        // An empty answer is kept too, so a family without a font is looked up once.
        auto it = families_.find(family);
        if (it != families_.end()) return it->second;
        std::string file;
        if (fontconfigReady()) {
            FcPattern* pattern = fontconfig().PatternCreate();
            fontconfig().PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
            fontconfig().PatternAddBool(pattern, FC_SCALABLE, FcTrue);
            // Both substitutions must come before the match: they add the configured alternatives
            // and the default values that FontMatch expects in the pattern.
            fontconfig().ConfigSubstitute(nullptr, pattern, FcMatchPattern);
            fontconfig().DefaultSubstitute(pattern);
            FcResult result = FcResultNoMatch;
            // The match is the closest font, not necessarily the family asked for, so an unknown
            // name usually still yields a file.
            if (FcPattern* match = fontconfig().FontMatch(nullptr, pattern, &result)) {
                FcChar8* path = nullptr;
                // The path belongs to match, so it is copied into file before match is destroyed.
                if (fontconfig().PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                    file = reinterpret_cast<const char*>(path);
                fontconfig().PatternDestroy(match);
            }
            fontconfig().PatternDestroy(pattern);
        }
        families_[family] = file;
        return file;
    }

    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::string, std::string> families_;
};

int wrappedAlign(TextAlign align) {
    switch (align) {
        case TextAlign::Left:
            return TTF_WRAPPED_ALIGN_LEFT;
        case TextAlign::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        case TextAlign::Center:
            break;
    }
    return TTF_WRAPPED_ALIGN_CENTER;
}

// The share of the free space that goes before the text. With 40 pixels to spare, Left puts 0
// there, Center 20 and Right 40.
float alignFactor(TextAlign a) { return a == TextAlign::Left ? 0.f : a == TextAlign::Center ? 0.5f : 1.f; }
float alignFactor(TextVAlign a) { return a == TextVAlign::Top ? 0.f : a == TextVAlign::Center ? 0.5f : 1.f; }

// White text, lines broken at '\n' and (with a wrap width) between words.
SDL_Surface* renderLines(TTF_Font* font, const std::string& text, int wrapPixels, TextAlign align) {
    // The alignment is stored in the font, which labels of the same font and size share, so it is
    // set before each rendering.
    ttf().SetFontWrappedAlign(font, wrappedAlign(align));
    SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines. The caller owns the surface returned.
    return ttf().RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrapPixels));
}

// The text block placed inside a transparent box, cut at the box's edges.
Pixels placeInBox(SDL_Surface* lines, int boxW, int boxH, TextAlign align, TextVAlign vAlign) {
    Pixels box(boxW, boxH);
    SdlSurface target = surfaceOver(box);
    if (!target) return {};
    // Copies colour and alpha as they are. Blending onto clear pixels would multiply the white by
    // its alpha and leave grey edges on the letters.
    SDL_SetSurfaceBlendMode(lines, SDL_BLENDMODE_NONE);
    // Text larger than the box gets a negative offset: 140 pixels centred in 100 start at -20, and
    // the blit cuts 20 from either side.
    SDL_Rect dst{static_cast<int>(std::lround((boxW - lines->w) * alignFactor(align))),
                 static_cast<int>(std::lround((boxH - lines->h) * alignFactor(vAlign))), lines->w, lines->h};
    SDL_BlitSurface(lines, nullptr, target.get(), &dst);
    return box;
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size{}, TextAlign::Center, TextVAlign::Top);
}

// The constructor only stores the settings; setString does the first rendering, so a label leaves
// here with its size known.
Label* Label::create(const std::string& text, const std::string& fontName, float fontSize, Size box, TextAlign align,
                     TextVAlign vAlign) {
    auto* label = pooled(new Label(fontName, fontSize, box, align, vAlign));
    label->setString(text);
    return label;
}

Label::Label(std::string fontName, float fontSize, Size box, TextAlign align, TextVAlign vAlign)
    : fontName_(std::move(fontName)), fontSize_(fontSize), box_(box), align_(align), vAlign_(vAlign) {
    setAnchorPoint({0.5f, 0.5f});
}

Label::~Label() = default;

// Loads the libraries ahead of the first text without starting them. Results are ignored because
// the outcome is remembered and a failure already logged.
void Label::loadLibraries() {
    openTtf();
    openFontconfig();
}

void Label::setString(const std::string& text) {
    // The rendered_ flag lets the first call through even when the text is empty, so the content
    // size still gets set.
    if (rendered_ && text == text_) return;
    text_ = text;
    render();
}

// Whatever fails on the way leaves pixels empty, which drops the texture but still sets the
// content size.
void Label::render() {
    rendered_ = true;
    SdlSurface surface;
    if (!text_.empty()) {
        if (TTF_Font* font = FontCache::instance().font(fontName_, toPixels(fontSize_))) {
            int wrap = box_.width > 0 ? toPixels(box_.width) : 0;
            surface.reset(renderLines(font, text_, wrap, align_));
            if (!surface) log("Label: cannot render \"%s\": %s", text_.c_str(), TTF_GetError());
        }
    }
    Pixels pixels;
    if (surface && (box_.width > 0 || box_.height > 0)) {
        // A side of the box left at 0 takes the text's own measure, so a box may fix just its
        // width.
        int w = box_.width > 0 ? toPixels(box_.width) : surface->w;
        int h = box_.height > 0 ? toPixels(box_.height) : surface->h;
        pixels = placeInBox(surface.get(), w, h, align_, vAlign_);
    } else if (surface) {
        pixels = pixelsOf(surface.get());
    }

    // An existing texture is refilled, not replaced, so its address stays the same while the text
    // changes.
    if (pixels.empty())
        texture_.reset();
    else if (texture_)
        texture_->replacePixels(std::move(pixels));
    else
        texture_ = Texture2D::createWithPixels(std::move(pixels));

    Size size;
    if (texture_) size = {texture_->getPixelsWide() / kPixelsPerPoint, texture_->getPixelsHigh() / kPixelsPerPoint};
    // The box decides the size even with no texture, so an empty label still takes up its place in
    // a layout.
    if (box_.width > 0) size.width = box_.width;
    if (box_.height > 0) size.height = box_.height;
    setContentSize(size);
}

// The command holds a plain pointer to the texture, so the label must keep that texture until the
// list has been drawn.
void Label::draw(DrawList& list, const AffineTransform& world) {
    if (!texture_) return;
    DrawCommand& cmd = list.add(DrawCommand::Kind::Quad);
    cmd.texture = texture_.get();
    cmd.source =
        Rect(0, 0, static_cast<float>(texture_->getPixelsWide()), static_cast<float>(texture_->getPixelsHigh()));
    cmd.size = getContentSize();
    cmd.transform = world;
    Color3B c = getColor();
    // The pixels are white, so multiplying by this colour gives the text exactly that colour.
    cmd.color = {c.r, c.g, c.b, getDisplayedOpacity()};
    cmd.blend = BlendMode::Alpha;
}

}  // namespace engine
