#pragma once
// Text on pictures through SDL_ttf, with an optional outline so captions stay
// readable on any art.

#include <SDL_ttf.h>

#include <map>
#include <string>
#include <tuple>

#include "Canvas.h"

namespace velloria::assets {

struct TextStyle {
    float size = 14;  // pixels
    Color color = Color::black();
    Color outline = Color::clear();
    int outlineWidth = 0;
    bool bold = true;
    float maxWidth = 0;  // shrink to fit when > 0
};

class TextPainter {
public:
    explicit TextPainter(std::string fontDirectory);
    ~TextPainter();
    TextPainter(const TextPainter&) = delete;
    TextPainter& operator=(const TextPainter&) = delete;

    bool ready() const { return ready_; }
    // Draws the text centred on a pixel point; "\n" starts a new line.
    void draw(Canvas& canvas, const std::string& text, Point pixelCentre, TextStyle style);
    // Draws it centred on a world point.
    void drawAt(Canvas& canvas, const std::string& text, Point world, TextStyle style) {
        draw(canvas, text, canvas.toPixel(world), style);
    }

    std::string fontPath(bool bold) const;

private:
    TTF_Font* font(bool bold, int size, int outline);
    int lineWidth(const std::string& line, bool bold, int size);

    std::string directory_;
    bool ready_ = false;
    std::map<std::tuple<bool, int, int>, TTF_Font*> fonts_;
};

}  // namespace velloria::assets
