/*
 * Turns text into one vector path and paints it on a canvas. Text is split into lines and then
 * code points, each glyph is loaded from a FreeType face in font units, and its outline is fed
 * through callbacks that map every point to world coordinates. Measuring and drawing walk a line
 * in the same way, so the width used for centring matches what is painted. Nothing is drawn unless
 * both faces opened.
 */
#include "TextPainter.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <sstream>
#include <vector>

namespace velloria::assets {

namespace {

// Blank lines inside the text are kept and take a full line height, while a single trailing
// newline adds none. Empty text gives one empty line, so the result has at least one entry.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

// UTF-8 to code points; a broken sequence reads as U+FFFD.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many bytes follow: 0xE2 >> 4 is 14, so two more. A stray
        // continuation byte such as 0xA9 matches no case and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The second test catches a sequence cut off by the end of the text. Stepping on by just
        // one byte lets decoding pick up again at the next lead byte.
        if (extra < 0 || i + std::size_t(extra) + 1 > text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits. For C3 A9, C3 & 1F is 3, then (3 << 6) | 29
        // gives E9, "é".
        char32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        for (int k = 1; k <= extra; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

// Where a glyph's font units land: a pen position and baseline in pixels.
struct GlyphPlacement {
    const Canvas* canvas;
    float penX, baseline, scale;  // pixels, and pixels per font unit
};

// Glyph outlines in font units, turned into outlines of a Path.
struct OutlineSink {
    Path* path;
    const GlyphPlacement* place;
    Outline current;
    Point last;

    // Font units grow upwards and pixels downwards, so y is subtracted from the baseline.
    Point at(const FT_Vector* v) const {
        return place->canvas->toWorld(
            {place->penX + float(v->x) * place->scale, place->baseline - float(v->y) * place->scale});
    }
    // Ends the contour in progress, adding a closing line if the pen is not back at its start.
    // moveTo calls it for the previous contour, and draw must call it once more for the last one,
    // which no move follows.
    void finish() {
        if (current.segments.empty()) return;
        if (last.x != current.start.x || last.y != current.start.y)
            current.segments.push_back({false, current.start, current.start, current.start});
        path->addRaw(std::move(current));
        // Reset after the move, so that the emptiness test above holds for the next contour.
        current = {};
    }
};

// These callbacks return 0 to let FreeType go on; any other value would stop the decomposition.
int moveTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->finish();
    sink->current.start = sink->last = sink->at(to);
    return 0;
}

int lineTo(const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->last = sink->at(to);
    // A straight segment has no controls, so its end point fills all three places.
    sink->current.segments.push_back({false, sink->last, sink->last, sink->last});
    return 0;
}

int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    // A quadratic span is the cubic with its control pulled 2/3 of the way.
    const Point p0 = sink->last, q = sink->at(control), p1 = sink->at(to);
    // With start 0, control 3 and end 6, the cubic controls become 2 and 4.
    sink->current.segments.push_back({true, p0 + (q - p0) * (2.0f / 3), p1 + (q - p1) * (2.0f / 3), p1});
    sink->last = p1;
    return 0;
}

int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    auto* sink = static_cast<OutlineSink*>(user);
    sink->last = sink->at(to);
    sink->current.segments.push_back({true, sink->at(c1), sink->at(c2), sink->last});
    return 0;
}

}  // namespace

// The two faces, read in font units: no hinter and no rounding to pixels, so
// glyphs and advances are the font's own on every machine.
struct TextPainter::State {
    FT_Library library = nullptr;
    FT_Face faces[2] = {nullptr, nullptr};  // regular, bold

    // Faces go first, because closing the library also destroys the faces still open in it.
    ~State() {
        for (FT_Face f : faces)
            if (f) FT_Done_Face(f);
        if (library) FT_Done_FreeType(library);
    }

    // Bitmap-only fonts are refused: they have no outlines and no usable units per em.
    bool open(const std::string& path, int slot) {
        return FT_New_Face(library, path.c_str(), 0, &faces[slot]) == 0 && FT_IS_SCALABLE(faces[slot]);
    }
};

TextPainter::TextPainter(std::string fontDirectory)
    : directory_(std::move(fontDirectory)), state_(std::make_unique<State>()) {
    if (FT_Init_FreeType(&state_->library) != 0) {
        state_->library = nullptr;
        return;
    }
    // A slot that failed is set to null, so ready() can judge by the pointers alone.
    if (!state_->open(fontPath(false), 0)) state_->faces[0] = nullptr;
    if (!state_->open(fontPath(true), 1)) state_->faces[1] = nullptr;
}

// Defined here, where State is a complete type, as unique_ptr needs in order to delete it.
TextPainter::~TextPainter() = default;

bool TextPainter::ready() const { return state_->library && state_->faces[0] && state_->faces[1]; }

std::string TextPainter::fontPath(bool bold) const {
    return directory_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

namespace {

// Without scaling, glyphs load with no pixel size set, and advances come in the same units as the
// unscaled kerning.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

// Width of a line in font units, kerning included.
long lineAdvance(FT_Face face, const std::vector<char32_t>& line) {
    long width = 0;
    FT_UInt previous = 0;
    for (char32_t cp : line) {
        const FT_UInt glyph = FT_Get_Char_Index(face, cp);
        if (previous && FT_HAS_KERNING(face)) {
            FT_Vector kern;
            if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &kern) == 0) width += kern.x;
        }
        if (FT_Load_Glyph(face, glyph, kLoadFlags) == 0) width += face->glyph->advance.x;
        previous = glyph;
    }
    return width;
}

}  // namespace

void TextPainter::draw(Canvas& canvas, const std::string& text, Point centre, TextStyle style) {
    if (!ready()) return;
    FT_Face face = state_->faces[style.bold ? 1 : 0];
    std::vector<std::vector<char32_t>> lines;
    for (const auto& l : splitLines(text)) lines.push_back(codePoints(l));
    const float unitsPerEm = float(face->units_per_EM);
    float size = std::max(6.0f, style.size);
    if (style.maxWidth > 0) {
        long widest = 0;
        for (const auto& l : lines) widest = std::max(widest, lineAdvance(face, l));
        // The outline sticks out on both sides: a limit of 160 with a 2 pixel outline leaves 156
        // for the glyphs.
        const float room = style.maxWidth - 2.0f * float(style.outlineWidth);
        const float width = float(widest) * size / unitsPerEm;
        // A 200 pixel line at size 14 with room for 100 drops to size 7. The floor of 6 wins over
        // the limit, so very long text can still be wider than asked.
        if (width > room && room > 0) size = std::max(6.0f, size * room / width);
    }
    const float scale = size / unitsPerEm;
    // FreeType gives the descender as negative below the baseline, hence the sign change.
    const float ascent = float(face->ascender) * scale, descent = float(-face->descender) * scale;
    const float lineHeight = float(face->height) * scale;
    const float totalHeight = lineHeight * float(lines.size());
    Path path;
    FT_Outline_Funcs funcs{moveTo, lineTo, conicTo, cubicTo, 0, 0};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Two lines of height 20 around y = 100 get their centres at 90 and 110.
        const float lineCentreY = centre.y - totalHeight * 0.5f + lineHeight * (float(i) + 0.5f);
        // The baseline is placed so that ascent and descent together are centred on the line: with
        // 12 and 4 around 90 it is 94, and the line spans 82 to 98.
        GlyphPlacement place{&canvas, centre.x - float(lineAdvance(face, lines[i])) * scale * 0.5f,
                             lineCentreY + (ascent - descent) * 0.5f, scale};
        FT_UInt previous = 0;
        for (char32_t cp : lines[i]) {
            const FT_UInt glyph = FT_Get_Char_Index(face, cp);
            if (previous && FT_HAS_KERNING(face)) {
                FT_Vector kern;
                if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_UNSCALED, &kern) == 0)
                    place.penX += float(kern.x) * scale;
            }
            previous = glyph;
            if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0) continue;
            if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
                OutlineSink sink{&path, &place, {}, {}};
                FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink);
                sink.finish();
            }
            // Also reached by glyphs with an empty outline, such as a space, which add no contour
            // but still move the pen.
            place.penX += float(face->glyph->advance.x) * scale;
        }
    }
    // The path is in world units, so the pixel width of the outline has to be converted.
    const float pixel = canvas.view().unitsPerPixel;
    // A stroke is centred on the glyph's edge, so it is drawn at twice the width; the fill that
    // follows covers the inner half.
    if (style.outlineWidth > 0 && style.outline.a > 0)
        canvas.stroke(path, style.outline, 2.0f * float(style.outlineWidth) * pixel);
    canvas.fill(path, style.color);
}

}  // namespace velloria::assets
