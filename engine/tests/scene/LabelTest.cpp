/*
 * Tests Label: how text is laid out in its texture, which font it gets, when it is rendered again
 * and what it draws. Most checks do not depend on exact glyph shapes: they measure the box around
 * the visible pixels or compare the sizes of two labels. The font tests also set up a temporary
 * folder with a known monospaced font, which is found through FileUtils and removed again in
 * TearDown.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Label.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The rectangle of pixels with any coverage, in surface pixels (y down).
struct Ink {
    // Starts inside out, so the first visible pixel sets all four bounds, and maxX stays at -1 if
    // there is none.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    bool any() const { return maxX >= 0; }
    // Both bounds are inclusive, hence the 1: columns 80 to 119 are 40 wide, with their middle at
    // 99.5. The numbers mean nothing for an empty Ink, so check any() first.
    int width() const { return maxX - minX + 1; }
    int height() const { return maxY - minY + 1; }
    float midX() const { return (minX + maxX) / 2.f; }
    float midY() const { return (minY + maxY) / 2.f; }
};

// A label without text has no texture, and null gives an empty Ink. Any alpha above 0 counts,
// including the faint edges of smoothed letters.
Ink inkOf(const Texture2D* texture) {
    Ink ink;
    if (!texture) return ink;
    const Pixels& s = texture->getPixels();
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x)
            if (s.alphaAt(x, y)) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    }
    return ink;
}

// The tests that copy this font need it installed at this path; without it copy_file throws.
const char* const kMonoFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

class LabelTest : public EngineFixture {
protected:
    // Search paths and the resource directory are settings of a shared object, so they are reset
    // before the next test can see them.
    void TearDown() override {
        FileUtils::getInstance()->reset();
        if (!dir_.empty()) fs::remove_all(dir_);
        EngineFixture::TearDown();
    }
    // A search root holding a monospaced font under "fonts/Foo.ttf".
    std::string rootWithFontFile() {
        // The process id keeps test runs at the same time from using one another's folder, and
        // overwriting below copes with a folder left from an earlier run.
        dir_ = fs::temp_directory_path() / ("label-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "fonts");
        fs::copy_file(kMonoFont, dir_ / "fonts" / "Foo.ttf", fs::copy_options::overwrite_existing);
        return dir_.string();
    }
    // Stays empty in tests that make no folder, and TearDown then deletes nothing.
    fs::path dir_;
};

// Each of the nine alignments must give a texture of exactly the box size, 200 by 100, with the
// letters placed inside it.
TEST_F(LabelTest, BoxedTextFillsTheBoxWhereItsAlignmentPutsIt) {
    struct Case {
        TextAlign h;
        TextVAlign v;
    };
    const Case cases[] = {
        {TextAlign::Left, TextVAlign::Top},      {TextAlign::Center, TextVAlign::Top},
        {TextAlign::Right, TextVAlign::Top},     {TextAlign::Left, TextVAlign::Center},
        {TextAlign::Center, TextVAlign::Center}, {TextAlign::Right, TextVAlign::Center},
        {TextAlign::Left, TextVAlign::Bottom},   {TextAlign::Center, TextVAlign::Bottom},
        {TextAlign::Right, TextVAlign::Bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << int(c.h) << " v " << int(c.v));
        auto* label = Label::create("Hi", "Arial", 24, {200, 100}, c.h, c.v);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_EQ(label->getContentSize(), Size(200, 100));
        EXPECT_EQ(label->getTexture()->getPixelsWide(), 200);
        EXPECT_EQ(label->getTexture()->getPixelsHigh(), 100);
        Ink ink = inkOf(label->getTexture());
        ASSERT_TRUE(ink.any());
        EXPECT_LT(ink.width(), 60);  // the two letters, not the whole box
        // Columns run from 0 to 199, so left text starts by column 4, centred text has its middle
        // within 4 of 100 and right text reaches at least column 195.
        switch (c.h) {
            case TextAlign::Left:
                EXPECT_LE(ink.minX, 4);
                break;
            case TextAlign::Center:
                EXPECT_NEAR(ink.midX(), 100, 4);
                break;
            case TextAlign::Right:
                EXPECT_GE(ink.maxX, 195);
                break;
        }
        // The vertical limits are looser because a line of text is taller than its letters: there
        // is room above the H, and space for descenders below that these letters do not use.
        switch (c.v) {
            case TextVAlign::Top:
                EXPECT_LE(ink.minY, 10);
                break;
            case TextVAlign::Center:
                EXPECT_NEAR(ink.midY(), 50, 8);
                break;
            case TextVAlign::Bottom:
                EXPECT_GE(ink.maxY, 85);
                break;
        }
    }
}

TEST_F(LabelTest, WordsWrapInsideTheBoxWidthAndTextBeyondTheBoxIsCut) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    auto* free = Label::create(text, "Arial", 20);
    auto* line = Label::create("the", "Arial", 20);
    // Unless the text is wider than 150 on one line, the wrapping below would prove nothing.
    ASSERT_GT(free->getContentSize().width, 150);

    // A height of 0 leaves the height open, so it grows with the number of lines while the width
    // stays at 150.
    auto* wrapped = Label::create(text, "Arial", 20, {150, 0}, TextAlign::Left);
    EXPECT_EQ(wrapped->getContentSize().width, 150);
    EXPECT_GE(wrapped->getContentSize().height, 3 * line->getContentSize().height);
    Ink ink = inkOf(wrapped->getTexture());
    ASSERT_TRUE(ink.any());
    EXPECT_LT(ink.maxX, 150);

    // With a fixed height the box wins over the text: the lines that do not fit are lost and the
    // size stays 150 by 30.
    auto* cut = Label::create(text, "Arial", 20, {150, 30}, TextAlign::Left, TextVAlign::Top);
    EXPECT_EQ(cut->getTexture()->getPixelsHigh(), 30);
    EXPECT_EQ(cut->getContentSize(), Size(150, 30));
}

TEST_F(LabelTest, LineBreaksStackLines) {
    auto* one = Label::create("a", "Arial", 30);
    auto* two = Label::create("a\nb", "Arial", 30);
    // Slightly less than double is accepted, as line spacing need not equal the height of a single
    // line. The width check shows that the letters are stacked and not side by side.
    EXPECT_GE(two->getContentSize().height, 1.8f * one->getContentSize().height);
    EXPECT_LT(two->getContentSize().width, 2 * one->getContentSize().width);
}

// A missing font must still give readable text. A name ending in .ttf has to be mentioned in the
// log, and a family name must not be.
TEST_F(LabelTest, NamesThatAreNoFileFallBackToASystemFont) {
    for (const char* name : {"Arial", "Marker Felt", "fonts/Missing.ttf"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto* label = Label::create("Hello", name, 24);
        ASSERT_NE(label->getTexture(), nullptr);
        EXPECT_TRUE(inkOf(label->getTexture()).any());
        EXPECT_GT(label->getContentSize().width, 30);
        // Only a missing font file is worth a line; a family name is expected.
        EXPECT_EQ(log.contains(name), std::string(name).ends_with(".ttf"));
    }
}

TEST_F(LabelTest, FontFilesAreFoundThroughFileUtils) {
    std::string root = rootWithFontFile();
    // Made first as the measure of a proportional font. The log is captured only afterwards, so
    // nothing from this label can disturb the check for an empty log.
    auto* proportional = Label::create("iiii", "Arial", 24);
    FileUtils::getInstance()->addSearchPath(root);
    LogCapture log;
    auto* byPath = Label::create("iiii", "fonts/Foo.ttf", 24);
    // The resource directory is set between the two labels: the first finds fonts/Foo.ttf below
    // the search root by its path, the second needs only the file name.
    FileUtils::getInstance()->setResourceDirectory("fonts");
    auto* byName = Label::create("iiii", "Foo.ttf", 24);
    auto* absolute = Label::create("iiii", root + "/fonts/Foo.ttf", 24);
    EXPECT_TRUE(log.lines().empty());
    // Monospaced "i"s are far wider than proportional ones.
    for (Label* mono : {byPath, byName, absolute})
        EXPECT_GT(mono->getContentSize().width, 1.5f * proportional->getContentSize().width);
}

TEST_F(LabelTest, SetStringRendersOnlyANewText) {
    auto* label = Label::create("1", "Arial", 24);
    ASSERT_NE(label->getTexture(), nullptr);
    // The address of the pixel buffer serves as a mark: it is still the same after setting an
    // equal string and a colour, so neither of them rendered the text again.
    const uint32_t* first = label->getTexture()->getPixels().words().data();
    int width = label->getTexture()->getPixelsWide();

    label->setString("1");
    label->setColor({255, 0, 0});
    EXPECT_EQ(label->getTexture()->getPixels().words().data(), first);

    label->setString("1234");
    EXPECT_EQ(label->getString(), "1234");
    EXPECT_GT(label->getTexture()->getPixelsWide(), 2 * width);
    EXPECT_EQ(label->getContentSize().width, label->getTexture()->getPixelsWide());

    label->setString("");
    // Empty text drops the texture and the size becomes zero, and a later string has to bring both
    // back.
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    label->setString("5");
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_TRUE(inkOf(label->getTexture()).any());
}

TEST_F(LabelTest, SizeIsInPointsAndRenderedAtOnePixelPerPointWhateverTheContentScale) {
    director().setContentScaleFactor(1.0f);
    // The size at scale 1 is the reference; at the other scales neither the size in points nor the
    // texture's pixels may change.
    Size atOne = Label::create("Day1", "Arial", 20)->getContentSize();
    for (float scale : {0.5f, 1.28f, 2.0f}) {
        SCOPED_TRACE(scale);
        director().setContentScaleFactor(scale);
        auto* label = Label::create("Day1", "Arial", 20);
        EXPECT_EQ(label->getContentSize(), atOne);
        EXPECT_EQ(label->getTexture()->getPixelsWide(), atOne.width);
        EXPECT_EQ(label->getTexture()->getPixelsHigh(), atOne.height);
        auto* boxed = Label::create("Day1", "Arial", 20, {90, 40}, TextAlign::Center);
        EXPECT_EQ(boxed->getContentSize(), Size(90, 40));
        EXPECT_EQ(boxed->getTexture()->getPixelsWide(), 90);
    }
}

TEST_F(LabelTest, DrawsOneTintedQuadOfItsTextureWithItsOpacity) {
    auto* scene = runScene();
    auto* label = Label::create("Done", "Arial", 25);
    label->setPosition(100, 200);
    label->setColor({0, 255, 0});
    label->setOpacity(128);
    scene->addChild(label);
    // The empty label is in the scene too, yet only one command is expected, so a label without a
    // texture adds nothing to the draw list.
    auto* empty = Label::create("", "Arial", 25);
    scene->addChild(empty);
    frames(1);

    const auto& commands = director().getDrawList().commands();
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& cmd = commands[0];
    EXPECT_EQ(cmd.kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(cmd.texture, label->getTexture());
    Size size = label->getContentSize();
    EXPECT_EQ(cmd.size, size);
    EXPECT_EQ(cmd.source, Rect(0, 0, size.width, size.height));
    // The tint and the opacity travel in the command's colour, 128 being its alpha, while the
    // texture stays as it was rendered.
    EXPECT_EQ(cmd.color, (Color4B{0, 255, 0, 128}));
    Vec2 origin = cmd.transform.apply({0, 0});
    // The quad starts at its lower left corner, half the size away from the position, so the label
    // is centred on (100, 200).
    EXPECT_FLOAT_EQ(origin.x, 100 - size.width / 2);
    EXPECT_FLOAT_EQ(origin.y, 200 - size.height / 2);
    EXPECT_STREQ(label->kindName(), "Label");
}

}  // namespace
