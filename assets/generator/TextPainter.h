#pragma once
// Text on pictures: glyph outlines read with FreeType from the pack's own font
// files (no system font lookup), in font units with no hinter and no rounding
// of advances, then filled by cairo, so the same text comes out as the same
// pixels on every machine. An optional outline keeps words readable on any art.

#include <memory>
#include <string>

#include "Canvas.h"

namespace velloria::assets {

struct TextStyle {
    float size = 14;  // pixels
    Color color = Color::black();
    Color outline = Color::clear();
    int outlineWidth = 0;  // pixels around each glyph
    bool bold = true;
    float maxWidth = 0;  // shrink to fit when > 0
};

class TextPainter {
public:
    // Reads DejaVuSans.ttf and DejaVuSans-Bold.ttf from the folder.
    explicit TextPainter(std::string fontDirectory);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    // False when either font file could not be loaded.
    bool ready() const;
    // Draws the text centred on a pixel point; "\n" starts a new line.
    void draw(Canvas& canvas, const std::string& text, Point pixelCentre, TextStyle style);
    // Draws it centred on a world point.
    void drawAt(Canvas& canvas, const std::string& text, Point world, TextStyle style) {
        draw(canvas, text, canvas.toPixel(world), style);
    }

    std::string fontPath(bool bold) const;

private:
    struct State;
    std::string directory_;
    std::unique_ptr<State> state_;
};

}  // namespace velloria::assets
