#include "TextPainter.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <sstream>
#include <vector>

namespace velloria::assets {

namespace {

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    if (lines.empty()) lines.push_back("");
    return lines;
}

const cairo_user_data_key_t kFaceKey{};

void closeFace(void* face) { FT_Done_Face(static_cast<FT_Face>(face)); }

}  // namespace

// One FreeType face per font file, wrapped for cairo, and a scratch context
// that lays glyphs out in pixel units.
struct TextPainter::State {
    FT_Library library = nullptr;
    cairo_font_face_t* faces[2] = {nullptr, nullptr};  // regular, bold
    cairo_surface_t* scratch = nullptr;
    cairo_t* cr = nullptr;

    bool open(const std::string& path, int slot) {
        FT_Face face = nullptr;
        if (FT_New_Face(library, path.c_str(), 0, &face) != 0) return false;
        // Outlines as designed: no hinter, so no machine's settings change a glyph.
        faces[slot] = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        if (cairo_font_face_set_user_data(faces[slot], &kFaceKey, face, closeFace) != CAIRO_STATUS_SUCCESS) {
            cairo_font_face_destroy(faces[slot]);
            faces[slot] = nullptr;
            FT_Done_Face(face);
            return false;
        }
        return true;
    }

    ~State() {
        if (cr) cairo_destroy(cr);
        if (scratch) cairo_surface_destroy(scratch);
        for (cairo_font_face_t* f : faces)
            if (f) cairo_font_face_destroy(f);
        // Drops cairo's font caches, which close the faces, before FreeType goes.
        cairo_debug_reset_static_data();
        if (library) FT_Done_FreeType(library);
    }
};

TextPainter::TextPainter(std::string fontDirectory)
    : directory_(std::move(fontDirectory)), state_(std::make_unique<State>()) {
    if (FT_Init_FreeType(&state_->library) != 0) {
        state_->library = nullptr;
        return;
    }
    if (!state_->open(fontPath(false), 0) || !state_->open(fontPath(true), 1)) return;
    state_->scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    state_->cr = cairo_create(state_->scratch);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_set_font_options(state_->cr, options);
    cairo_font_options_destroy(options);
}

TextPainter::~TextPainter() = default;

bool TextPainter::ready() const { return state_->cr && state_->faces[0] && state_->faces[1]; }

std::string TextPainter::fontPath(bool bold) const {
    return directory_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

void TextPainter::draw(Canvas& canvas, const std::string& text, Point centre, TextStyle style) {
    if (!ready()) return;
    cairo_t* cr = state_->cr;
    const std::vector<std::string> lines = splitLines(text);
    cairo_set_font_face(cr, state_->faces[style.bold ? 1 : 0]);
    float size = std::max(6.0f, style.size);
    cairo_set_font_size(cr, size);
    auto advance = [&](const std::string& line) {
        cairo_text_extents_t e;
        cairo_text_extents(cr, line.c_str(), &e);
        return float(e.x_advance);
    };
    if (style.maxWidth > 0) {
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, advance(l));
        const float room = style.maxWidth - 2.0f * style.outlineWidth;
        if (widest > room && room > 0) {
            size = std::max(6.0f, size * room / widest);
            cairo_set_font_size(cr, size);
        }
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    const float lineHeight = float(font.height);
    const float totalHeight = lineHeight * float(lines.size());
    // Glyph outlines in pixels, then into the canvas's world.
    cairo_new_path(cr);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const float lineCentreY = centre.y - totalHeight * 0.5f + lineHeight * (float(i) + 0.5f);
        const float baseline = lineCentreY + float(font.ascent - font.descent) * 0.5f;
        cairo_move_to(cr, centre.x - advance(lines[i]) * 0.5f, baseline);
        cairo_text_path(cr, lines[i].c_str());
    }
    cairo_path_t* glyphs = cairo_copy_path(cr);
    cairo_new_path(cr);
    Path path;
    Outline outline;
    Point last;
    auto world = [&](const cairo_path_data_t& p) { return canvas.toWorld({float(p.point.x), float(p.point.y)}); };
    for (int i = 0; i < glyphs->num_data; i += glyphs->data[i].header.length) {
        const cairo_path_data_t* d = &glyphs->data[i];
        switch (d->header.type) {
            case CAIRO_PATH_MOVE_TO:
                path.addRaw(std::move(outline));
                outline = {world(d[1]), {}};
                last = outline.start;
                break;
            case CAIRO_PATH_LINE_TO:
                last = world(d[1]);
                outline.segments.push_back({false, last, last, last});
                break;
            case CAIRO_PATH_CURVE_TO:
                last = world(d[3]);
                outline.segments.push_back({true, world(d[1]), world(d[2]), last});
                break;
            case CAIRO_PATH_CLOSE_PATH:
                if (last.x != outline.start.x || last.y != outline.start.y)
                    outline.segments.push_back({false, outline.start, outline.start, outline.start});
                break;
        }
    }
    path.addRaw(std::move(outline));
    cairo_path_destroy(glyphs);
    const float pixel = canvas.view().unitsPerPixel;
    if (style.outlineWidth > 0 && style.outline.a > 0)
        canvas.stroke(path, style.outline, 2.0f * float(style.outlineWidth) * pixel);
    canvas.fill(path, style.color);
}

}  // namespace velloria::assets
