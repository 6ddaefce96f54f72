// Text on pictures: every glyph of a line is drawn, lines are centred where
// asked, and a width limit shrinks them.

#include <gtest/gtest.h>

#include <string>

#include "TextPainter.h"

using namespace velloria::assets;

namespace {

// Draws lines on a blank canvas and measures the box of ink they leave, so no reference pictures
// are needed. Each call of drawn() starts a fresh canvas, which lets two results be compared, and
// inkOf() reduces it to edges that stay -1 when nothing was drawn.
struct Ink {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool any() const { return left >= 0; }
    // The edges are inclusive, hence the + 1: columns 10 to 13 have their centre at 12 and a width
    // of 4.
    float centreX() const { return (left + right + 1) * 0.5f; }
    int width() const { return right - left + 1; }
};

Ink inkOf(const Canvas& canvas) {
    const std::vector<unsigned char> rgba = canvas.toRgba8();
    Ink ink;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            // Byte 3 of a pixel is its alpha; skipping values under half keeps faint edge pixels
            // from widening the box.
            if (rgba[(std::size_t(y) * canvas.width() + x) * 4 + 3] < 128) continue;
            if (!ink.any() || x < ink.left) ink.left = x;
            if (x > ink.right) ink.right = x;
            // Rows are scanned downwards, so the first inked row is the top and the latest one the
            // bottom.
            if (ink.top < 0) ink.top = y;
            ink.bottom = y;
        }
    return ink;
}

Ink drawn(TextPainter& text, const std::string& words, TextStyle style, Point centre = {400, 60}) {
    Canvas canvas(800, 120);
    text.draw(canvas, words, centre, style);
    return inkOf(canvas);
}

}  // namespace

TEST(TextPainter, DrawsEveryGlyphOfALineCentredOnItsPoint) {
    TextPainter text(VELLORIA_FONT_DIR);
    ASSERT_TRUE(text.ready());
    TextStyle style;
    style.size = 41;
    style.outline = Color::white();
    style.outlineWidth = 4;
    for (const char* words : {"DAILY BONUS", "Choose a Girl", "Beautiful! Let's take a photo!", "OK"}) {
        const std::string full = words;
        const Ink whole = drawn(text, full, style);
        const Ink shorter = drawn(text, full.substr(0, full.size() - 1), style);
        ASSERT_TRUE(whole.any()) << words;
        EXPECT_NEAR(whole.centreX(), 400, 3) << words;
        EXPECT_NEAR((whole.top + whole.bottom) * 0.5f, 60, 8) << words;
        // The last glyph adds ink of its own (a dropped glyph would not).
        EXPECT_GT(whole.width(), shorter.width() + 8) << words;
    }
}

TEST(TextPainter, ShrinksALineToTheWidthItIsGiven) {
    TextPainter text(VELLORIA_FONT_DIR);
    TextStyle style;
    style.size = 60;
    const Ink free = drawn(text, "Congratulations!", style);
    style.maxWidth = 200;
    const Ink fitted = drawn(text, "Congratulations!", style);
    // Proves that the limit of 200 really bites; the lower bound of 170 then rules out shrinking
    // too far.
    EXPECT_GT(free.width(), 300);
    EXPECT_LE(fitted.width(), 200);
    EXPECT_GT(fitted.width(), 170);
}

TEST(TextPainter, ReportsFontFilesItCannotRead) {
    TextPainter text("/nonexistent-font-folder");
    EXPECT_FALSE(text.ready());
    Canvas canvas(50, 50);
    text.draw(canvas, "A", {25, 25}, TextStyle{});
    EXPECT_FALSE(inkOf(canvas).any());
}
