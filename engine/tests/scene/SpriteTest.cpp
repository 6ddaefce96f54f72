/*
 * Checks how a sprite takes its size, name and texture from a picture and what it adds to a draw
 * list. Each test starts with a 128×256 white picture written by `SetUp`, and sprites load it by
 * file name. No frame is run: `drawn` visits a single sprite into a fresh list, and the tests read
 * size, source, colour and transform from the recorded command.
 */
#include <gtest/gtest.h>

#include "PictureFolderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace testpics;

namespace {

class SpriteTest : public PictureFolderFixture {
protected:
    void SetUp() override {
        PictureFolderFixture::SetUp();
        writePicture("tall.png", 128, 256, {255, 255, 255, 255});
    }
    // The single quad a sprite adds when visited on its own.
    static DrawList drawn(Sprite* s) {
        DrawList list;
        // With an identity parent transform, the recorded one holds just the sprite's own
        // position, anchor and flips.
        s->visit(list, AffineTransform::identity());
        return list;
    }
};

TEST_F(SpriteTest, ContentSizeIsPixelsOverTheContentScaleFactor) {
    const struct {
        float factor;
        Size expected;
    } cases[] = {{0.5f, {256, 512}}, {1.0f, {128, 256}}, {1.28f, {100, 200}}};
    // A factor of 1.28 gives 128 / 1.28 = 100 and 256 / 1.28 = 200, and a factor below 1 enlarges:
    // 128 / 0.5 = 256. The factor is set before the sprite is created, since the size is worked
    // out from it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.factor);
        director().setContentScaleFactor(c.factor);
        Sprite* s = Sprite::create("tall.png");
        ASSERT_NE(s, nullptr);
        EXPECT_FLOAT_EQ(s->getContentSize().width, c.expected.width);
        EXPECT_FLOAT_EQ(s->getContentSize().height, c.expected.height);
    }
}

TEST_F(SpriteTest, MissingFileGivesNullAndALogLineNamingIt) {
    LogCapture log;
    EXPECT_EQ(Sprite::create("Images/no-such-girl.png"), nullptr);
    EXPECT_TRUE(log.contains("no-such-girl.png"));
}

TEST_F(SpriteTest, SharesTheCachedTextureAndKnowsItsPictureName) {
    Sprite* a = Sprite::create("tall.png");
    Sprite* b = Sprite::create("tall.png");
    ASSERT_TRUE(a && b);
    // The same pointer, not just equal pixels: the second load reuses the first one's texture.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(a->getPictureName(), "tall.png");
    EXPECT_STREQ(a->kindName(), "Sprite");
    EXPECT_EQ(a->getAnchorPoint(), Vec2(0.5f, 0.5f));
}

TEST_F(SpriteTest, SetTextureTakesItsSizeAndName) {
    Sprite* s = Sprite::create("tall.png");
    Texture2D* wide = Texture2D::createWithPixels(solid(40, 10, {1, 2, 3, 255}), "wide");
    // A new texture resets the texture rectangle to all of it, so nothing of the old 128×256
    // remains.
    s->setTexture(wide);
    EXPECT_EQ(s->getTexture(), wide);
    EXPECT_EQ(s->getContentSize(), Size(40, 10));
    EXPECT_EQ(s->getPictureName(), "wide");
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 40, 10));

    s->setTextureRect({10, 2, 20, 6});
    // The content size follows the rectangle, not the texture, which is still 40×10.
    EXPECT_EQ(s->getContentSize(), Size(20, 6));
    auto list = drawn(s);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].source, Rect(10, 2, 20, 6));

    // A null texture is allowed and leaves an empty sprite that adds no command.
    s->setTexture(nullptr);
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
    EXPECT_TRUE(drawn(s).commands().empty());
}

TEST_F(SpriteTest, DrawsOneQuadWithItsDisplayedOpacityAndColour) {
    Sprite* s = Sprite::create("tall.png");
    s->setPosition(300, 400);
    s->setColor({255, 128, 0});
    s->setOpacity(77);
    auto list = drawn(s);
    ASSERT_EQ(list.commands().size(), 1u);
    const DrawCommand& cmd = list.commands()[0];
    EXPECT_EQ(cmd.kind, DrawCommand::Kind::Quad);
    EXPECT_EQ(cmd.texture, s->getTexture());
    EXPECT_EQ(cmd.size, Size(128, 256));
    EXPECT_EQ(cmd.source, Rect(0, 0, 128, 256));
    EXPECT_EQ(cmd.color, (Color4B{255, 128, 0, 77}));
    // Centred on its position.
    EXPECT_EQ(cmd.transform.apply({0, 0}), Vec2(236, 272));
    // The anchor is the middle, so the quad reaches 64 and 128 to each side: 300 - 64 = 236 and
    // 400 - 128 = 272, up to 364 and 528.
    EXPECT_EQ(cmd.transform.apply({128, 256}), Vec2(364, 528));

    // A cascading parent's opacity multiplies in.
    Node* parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->addChild(s);
    // The sprite is made fully opaque again so that the result is the parent's 128 alone. With 77
    // left in place it would be about 39.
    s->setOpacity(255);
    DrawList fromParent;
    parent->visit(fromParent, AffineTransform::identity());
    ASSERT_EQ(fromParent.commands().size(), 1u);
    EXPECT_EQ(fromParent.commands()[0].color.a, 128);
}

TEST_F(SpriteTest, DrawsNothingAtOpacityZeroOrWhenHidden) {
    Sprite* s = Sprite::create("tall.png");
    s->setOpacity(0);
    EXPECT_TRUE(drawn(s).commands().empty());
    // 1 is the lowest opacity above zero and still draws, so the cut-off is exactly zero.
    s->setOpacity(1);
    EXPECT_EQ(drawn(s).commands().size(), 1u);
    s->setVisible(false);
    EXPECT_TRUE(drawn(s).commands().empty());
}

TEST_F(SpriteTest, FlipsMirrorTheContentInsideItsOwnRectangle) {
    const struct {
        bool flipX, flipY;
        Vec2 originGoesTo;  // where local (0,0) of the picture lands
    } cases[] = {{false, false, {0, 0}}, {true, false, {128, 0}}, {false, true, {0, 256}}, {true, true, {128, 256}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flipX << c.flipY);
        Sprite* s = Sprite::create("tall.png");
        // This puts the rectangle's lower-left corner at the origin. With the default middle
        // anchor it would start at (-64, -128).
        s->setAnchorPoint({0, 0});
        s->setFlipX(c.flipX);
        s->setFlipY(c.flipY);
        auto list = drawn(s);
        ASSERT_EQ(list.commands().size(), 1u);
        const AffineTransform& t = list.commands()[0].transform;
        // A flip in x maps x to 128 - x, so the picture's corner lands at (128, 0). A flip in y
        // maps y to 256 - y.
        EXPECT_EQ(t.apply({0, 0}), c.originGoesTo);
        // The covered rectangle stays the same.
        EXPECT_EQ(t.applyToRect({0, 0, 128, 256}), Rect(0, 0, 128, 256));
    }
}

}  // namespace
