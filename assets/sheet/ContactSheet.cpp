/*
 * Draws the manifest's pictures into pages of captioned cells and saves each page as a PNG. For
 * each cell a picture is loaded, converted to premultiplied floats, resized with a box filter and
 * blended over a checkerboard; the caption is painted on its own small canvas and blended in the
 * same way. A picture that fails to load leaves a coloured bar and an error, and the remaining
 * cells and pages still go ahead. The layout decides all positions, and the page's pixel access
 * relies on them being inside the page.
 */
#include "ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace velloria::assets {

namespace {

struct Rgb {
    unsigned char r, g, b;
};
constexpr Rgb kBackground{244, 240, 246};
constexpr Rgb kFrame{200, 192, 206};
constexpr Rgb kCheckerLight{232, 232, 232};
constexpr Rgb kCheckerDark{190, 190, 190};
constexpr Rgb kMissing{220, 40, 60};
constexpr int kCheckerSquare = 8;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Premultiplied float RGBA of a decoded picture.
struct Pixels {
    int width = 0, height = 0;
    std::vector<float> rgba;
};

// Colours are multiplied by alpha so that averaging in resample weighs them by coverage; otherwise
// the hidden colour of transparent pixels would bleed into the edges.
bool loadPremultiplied(const std::string& path, Pixels& out) {
    Surface raw(IMG_Load(path.c_str()));
    if (!raw) return false;
    // RGBA32 means the byte order R, G, B, A on every host, which the indexing below depends on.
    Surface s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(std::size_t(s->w) * s->h * 4);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by pitch, as a surface may pad them beyond width * 4.
        const auto* row = static_cast<const unsigned char*>(s->pixels) + std::size_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            const unsigned char* p = row + x * 4;
            float* d = &out.rgba[(std::size_t(y) * s->w + x) * 4];
            const float a = p[3] / 255.0f;
            d[0] = p[0] / 255.0f * a;
            d[1] = p[1] / 255.0f * a;
            d[2] = p[2] / 255.0f * a;
            d[3] = a;
        }
    }
    return true;
}

struct Tap {
    int index;
    float weight;
};

// Each output sample averages the input samples its span covers, weighted by
// overlap: a box filter that shrinks without aliasing and enlarges blockily.
std::vector<std::vector<Tap>> boxTaps(int in, int out) {
    std::vector<std::vector<Tap>> taps(out);
    const double scale = double(in) / out;
    for (int i = 0; i < out; ++i) {
        const double a = i * scale, b = (i + 1) * scale;
        // The s < in test keeps a rounded-up span end from reaching past the last input.
        for (int s = int(std::floor(a)); s < in && s < b; ++s) {
            const double w = std::min(b, s + 1.0) - std::max(a, double(s));
            if (w > 0) taps[i].push_back({s, float(w / scale)});
        }
    }
    return taps;
}

// Works in two passes, first across and then down, which gives the same result as a
// two-dimensional box with far fewer additions per pixel.
Pixels resample(const Pixels& in, int width, int height) {
    const auto across = boxTaps(in.width, width);
    const auto down = boxTaps(in.height, height);
    // The intermediate picture already has the output width but still the input height.
    std::vector<float> rows(std::size_t(width) * in.height * 4, 0.0f);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < width; ++x)
            for (const Tap& t : across[x])
                for (int c = 0; c < 4; ++c)
                    rows[(std::size_t(y) * width + x) * 4 + c] +=
                        in.rgba[(std::size_t(y) * in.width + t.index) * 4 + c] * t.weight;
    Pixels out{width, height, std::vector<float>(std::size_t(width) * height * 4, 0.0f)};
    for (int y = 0; y < height; ++y)
        for (const Tap& t : down[y])
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                    out.rgba[(std::size_t(y) * width + x) * 4 + c] +=
                        rows[(std::size_t(t.index) * width + x) * 4 + c] * t.weight;
    return out;
}

// "a/b/c" splits into the folder "a/b" and the file "c"; a name without a slash has an empty
// folder.
std::string folderOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? "" : name.substr(0, slash);
}

std::string fileOf(const std::string& name) {
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// An opaque RGB8 page, stored as RGBA for saving.
struct ContactSheet::Page {
    int width, height;
    std::vector<unsigned char> rgba;

    // Every byte starts at 255 and later drawing writes just the three colour bytes, so alpha
    // stays opaque.
    Page(int w, int h) : width(w), height(h), rgba(std::size_t(w) * h * 4, 255) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) set(x, y, kBackground);
    }
    // Does no bounds check. fillRect clips to the page, but blendPremultiplied does not, so its
    // source must fit where it is placed.
    unsigned char* at(int x, int y) { return &rgba[(std::size_t(y) * width + x) * 4]; }
    void set(int x, int y, Rgb c) {
        unsigned char* p = at(x, y);
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
    }
    void fillRect(int x0, int y0, int w, int h, Rgb c) {
        for (int y = std::max(0, y0); y < std::min(height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x0 + w); ++x) set(x, y, c);
    }
    // Lays premultiplied pixels over the page.
    void blendPremultiplied(const Pixels& src, int x0, int y0) {
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x) {
                const float* s = &src.rgba[(std::size_t(y) * src.width + x) * 4];
                unsigned char* d = at(x0 + x, y0 + y);
                // The source colour already includes its alpha, so only the page is scaled down:
                // half-transparent white, stored as 0.5, over 100 gives 127.5 + 50, rounded to
                // 178.
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<unsigned char>(
                        std::lround(std::clamp(s[c] * 255.0f + d[c] * (1.0f - s[3]), 0.0f, 255.0f)));
            }
    }
    bool save(const std::string& path) {
        // The surface borrows the page's buffer rather than copying it, so the buffer must outlive
        // it; freeing the surface leaves the pixels alone.
        Surface s(
            SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32));
        return s && IMG_SavePNG(s.get(), path.c_str()) == 0;
    }
};

ContactSheet::ContactSheet(SheetLayout layout, std::string packDirectory, TextPainter& text)
    : layout_(layout), packDirectory_(std::move(packDirectory)), text_(text) {}

bool ContactSheet::write(const Manifest& manifest, const std::string& firstPagePath) {
    // Points into the manifest's own entries, which must stay in place until the pages are done.
    std::vector<const ManifestEntry*> pictures;
    for (const auto& e : manifest.entries)
        if (e.kind == EntryKind::Picture) pictures.push_back(&e);
    const int count = int(pictures.size());
    if (count == 0) {
        errors_.push_back("the manifest lists no pictures");
        return false;
    }
    // With the default layout a page holds 20 rows of 10, so 450 pictures fill pages of 200, 200
    // and 50, and cell 5 of the third page shows picture 405.
    for (int p = 0; p < layout_.pageCount(count); ++p) {
        Page page(layout_.pageWidth(), layout_.pageHeight(count, p));
        for (int i = 0; i < layout_.cellsOnPage(count, p); ++i)
            drawCell(page, layout_.cell(i), *pictures[std::size_t(p) * layout_.cellsPerPage() + i]);
        const std::string path = sheetPagePath(firstPagePath, p);
        if (page.save(path))
            pages_.push_back(path);
        else
            errors_.push_back("cannot save " + path + ": " + IMG_GetError());
    }
    // False after any failed picture or page, even though the others were written.
    return errors_.empty();
}

void ContactSheet::drawCell(Page& page, CellBox box, const ManifestEntry& entry) {
    const int size = layout_.cellSize;
    // The frame lies one pixel outside the picture square, so it takes nothing from the picture.
    // Its lower edge shares the caption's first row, and the caption is blended over it later.
    page.fillRect(box.x - 1, box.y - 1, size + 2, 1, kFrame);
    page.fillRect(box.x - 1, box.y + size, size + 2, 1, kFrame);
    page.fillRect(box.x - 1, box.y, 1, size, kFrame);
    page.fillRect(box.x + size, box.y, 1, size, kFrame);
    const std::string path = (std::filesystem::path(packDirectory_) / entry.packPath()).string();
    if (!drawPicture(page, box, path)) {
        errors_.push_back(entry.packPath() + ": cannot load " + path + ": " + IMG_GetError());
        // For a cell of 160 the bar is 20 high and starts 70 below the top. The caption is still
        // drawn, so the sheet shows which picture failed.
        const int bar = size / 8;
        page.fillRect(box.x, box.y + (size - bar) / 2, size, bar, kMissing);
    }
    drawCaption(page, box, entry);
}

// The picture fitted into the cell, centred, over a checkerboard that shows
// through its transparent parts.
bool ContactSheet::drawPicture(Page& page, CellBox box, const std::string& path) {
    Pixels picture;
    // Fails before the page is touched, leaving the cell to the caller's bar.
    if (!loadPremultiplied(path, picture)) return false;
    const int size = layout_.cellSize;
    // The tighter side decides: 320 by 80 in a cell of 160 scales by 0.5 to 160 by 40, with 60
    // free above and below. Small pictures are enlarged by the same rule.
    const float scale = std::min(float(size) / picture.width, float(size) / picture.height);
    // The lower bound of 1 keeps very thin pictures visible: 1000 by 2 would otherwise round to a
    // height of 0.
    const int w = std::clamp(int(std::lround(picture.width * scale)), 1, size);
    const int h = std::clamp(int(std::lround(picture.height * scale)), 1, size);
    const int x0 = box.x + (size - w) / 2, y0 = box.y + (size - h) / 2;
    // Squares are counted from the picture's own corner and cover just its area, so the free part
    // of the cell keeps the page background.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            page.set(x0 + x, y0 + y, ((x / kCheckerSquare + y / kCheckerSquare) % 2) ? kCheckerDark : kCheckerLight);
    page.blendPremultiplied(resample(picture, w, h), x0, y0);
    return true;
}

// The file name, and under it its folder, shrunk to the cell's width.
void ContactSheet::drawCaption(Page& page, CellBox box, const ManifestEntry& entry) {
    // The canvas is exactly as large as the caption area, so its blended pixels stay inside the
    // cell's part of the page.
    Canvas caption(layout_.cellSize, layout_.captionHeight);
    TextStyle name;
    name.size = 12;
    name.color = Color::rgb(58, 36, 64);
    name.maxWidth = float(layout_.cellSize);
    const float width = float(layout_.cellSize), height = float(layout_.captionHeight);
    text_.draw(caption, fileOf(entry.name), {width * 0.5f, height * 0.35f}, name);
    TextStyle folder = name;
    folder.size = 9;
    folder.bold = false;
    folder.color = Color::rgb(110, 100, 118);
    text_.draw(caption, folderOf(entry.name), {width * 0.5f, height * 0.78f}, folder);
    const std::vector<unsigned char> rgba = caption.toRgba8();
    Pixels text{caption.width(), caption.height(), std::vector<float>(rgba.size())};
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        const float a = rgba[i + 3] / 255.0f;
        // The canvas bytes are taken as straight alpha and multiplied here, since the blend
        // expects premultiplied colour.
        for (int c = 0; c < 3; ++c) text.rgba[i + c] = rgba[i + c] / 255.0f * a;
        text.rgba[i + 3] = a;
    }
    page.blendPremultiplied(text, box.x, box.y + layout_.cellSize);
}

}  // namespace velloria::assets
