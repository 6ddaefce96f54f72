#include "TextPainter.h"

#include <algorithm>
#include <cmath>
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

SDL_Color toSdl(Color c) {
    auto ch = [](float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), 255};
}

}  // namespace

TextPainter::TextPainter(std::string fontDirectory) : directory_(std::move(fontDirectory)) { ready_ = TTF_Init() == 0; }

TextPainter::~TextPainter() {
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
    if (ready_) TTF_Quit();
}

std::string TextPainter::fontPath(bool bold) const {
    return directory_ + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
}

TTF_Font* TextPainter::font(bool bold, int size, int outline) {
    auto key = std::make_tuple(bold, size, outline);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = ready_ ? TTF_OpenFont(fontPath(bold).c_str(), size) : nullptr;
    if (f) {
        TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
        if (outline > 0) TTF_SetFontOutline(f, outline);
    }
    fonts_[key] = f;
    return f;
}

int TextPainter::lineWidth(const std::string& line, bool bold, int size) {
    TTF_Font* f = font(bold, size, 0);
    int w = 0, h = 0;
    if (!f || line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

void TextPainter::draw(Canvas& canvas, const std::string& text, Point centre, TextStyle style) {
    const std::vector<std::string> lines = splitLines(text);
    int size = std::max(6, int(std::lround(style.size)));
    if (style.maxWidth > 0) {
        auto widest = [&](int s) {
            int w = 0;
            for (const auto& l : lines) w = std::max(w, lineWidth(l, style.bold, s) + 2 * style.outlineWidth);
            return w;
        };
        while (size > 6 && float(widest(size)) > style.maxWidth) --size;
    }
    TTF_Font* fill = font(style.bold, size, 0);
    if (!fill) return;
    TTF_Font* rim = style.outlineWidth > 0 ? font(style.bold, size, style.outlineWidth) : nullptr;
    const int lineHeight = TTF_FontLineSkip(fill);
    const float totalHeight = float(lineHeight) * float(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].empty()) continue;
        const float lineCentreY = centre.y - totalHeight * 0.5f + lineHeight * (float(i) + 0.5f);
        auto blit = [&](TTF_Font* f, Color c) {
            SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), toSdl(c));
            if (!s) return;
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
            if (!rgba) return;
            const int x = int(std::lround(centre.x - rgba->w * 0.5f));
            const int y = int(std::lround(lineCentreY - rgba->h * 0.5f));
            // Colour alpha scales the glyph coverage.
            if (c.a < 1.0f) {
                auto* p = static_cast<unsigned char*>(rgba->pixels);
                for (int row = 0; row < rgba->h; ++row)
                    for (int col = 0; col < rgba->w; ++col) {
                        unsigned char& a = p[row * rgba->pitch + col * 4 + 3];
                        a = static_cast<unsigned char>(std::lround(a * c.a));
                    }
            }
            canvas.blendPixels(static_cast<unsigned char*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch, x, y);
            SDL_FreeSurface(rgba);
        };
        if (rim && style.outline.a > 0) blit(rim, style.outline);
        blit(fill, style.color);
    }
}

}  // namespace velloria::assets
