#pragma once
// Text drawn from a TrueType font.
//
// The font is a file found through FileUtils ("fonts/Foo.ttf", or an absolute
// path). A name that is no file ("Arial", "Marker Felt") is matched against the
// system's fonts, with DejaVu Sans as the last resort; a font file that is
// missing is logged and treated the same way.
//
// Sizes are in points. The window shows one pixel per point (its frame size in
// pixels is its size in points), so the text is rendered at one pixel per point
// whatever the content scale factor, and drawn without resampling. It is
// rendered white and tinted by the node's colour when drawn: setColor costs
// nothing, setString re-renders only for a different text.
//
// Without a box the label is as large as its text: lines break at '\n' and
// are centred on each other. With a box the label is exactly the box: words
// wrap inside its width, the block of lines is placed by the alignments and
// whatever falls outside the box is cut. A box width of 0 means no wrapping
// (as wide as the text); a box height of 0, as tall as the text.

#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture2D;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize, Size box,
                         TextAlign align, TextVAlign vAlign = TextVAlign::Top);
    ~Label() override;

    // Loads the font libraries ahead of the first text, from any thread, so
    // the first label need not wait for them.
    static void loadLibraries();

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getFontName() const { return fontName_; }  // as given
    float getFontSize() const { return fontSize_; }
    Size getBox() const { return box_; }

    // The rendered text; null for an empty text or when no font could be opened.
    Texture2D* getTexture() const { return texture_.get(); }

    // One quad of the texture, tinted by the colour, with the displayed opacity.
    void draw(DrawList& list, const AffineTransform& world) override;
    const char* kindName() const override { return "Label"; }

protected:
    Label(std::string fontName, float fontSize, Size box, TextAlign align, TextVAlign vAlign);

private:
    void render();

    std::string text_;
    std::string fontName_;
    float fontSize_;
    Size box_;
    TextAlign align_;
    TextVAlign vAlign_;
    bool rendered_ = false;
    Ptr<Texture2D> texture_;
};

}  // namespace engine
