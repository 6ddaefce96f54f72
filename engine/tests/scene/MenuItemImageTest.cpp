/*
 * Writes small solid-colour pictures to disk, builds menu items from their file names and checks
 * which picture an item shows and how large it is. The tap tests put the item in a menu in the
 * running scene and send touches through the director's dispatcher, the path a real finger takes.
 * The pictures must be written before an item is created, because its size comes from the file.
 */
#include <gtest/gtest.h>

#include "PictureFolderFixture.h"
#include "engine/core/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace testpics;

namespace {

class MenuItemImageTest : public PictureFolderFixture {
protected:
    void SetUp() override {
        PictureFolderFixture::SetUp();
        writePicture("up.png", 100, 60, {255, 0, 0, 255});
        writePicture("down.png", 100, 60, {0, 0, 255, 255});
        writePicture("small.png", 40, 30, {0, 255, 0, 255});
    }
    // Gives the file name behind a look. A null look and a node that is not a Sprite both give "",
    // since dynamic_cast yields null for either, so a comparison fails instead of crashing.
    static std::string picture(Node* look) {
        auto* s = dynamic_cast<Sprite*>(look);
        return s ? s->getPictureName() : "";
    }
};

TEST_F(MenuItemImageTest, ShowsTheSelectedPictureOnlyWhileTheFingerIsOnIt) {
    int taps = 0;
    auto* item = MenuItemImage::create("up.png", "down.png", [&](MenuItem*) { ++taps; });
    auto* menu = Menu::create(item);
    menu->setPosition(0, 0);
    item->setPosition(200, 300);
    runScene()->addChild(menu);
    EXPECT_FLOAT_EQ(item->getContentSize().width, 100);
    EXPECT_EQ(picture(item->getNormalImage()), "up.png");
    EXPECT_EQ(picture(item->getSelectedImage()), "down.png");
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_FALSE(item->getSelectedImage()->isVisible());

    director().getTouchDispatcher().touchBegan(1, {200, 300});
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    director().getTouchDispatcher().touchEnded(1, {200, 300});
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(taps, 1);
}

TEST_F(MenuItemImageTest, ANewNormalPictureReplacesTheOldLookAndSize) {
    // Both looks start from the same file, so a replacement that wrongly dropped both would show
    // up in the child count below.
    auto* item = MenuItemImage::create("up.png", "up.png");
    item->setNormalImageFile("small.png");
    EXPECT_EQ(picture(item->getNormalImage()), "small.png");
    EXPECT_FLOAT_EQ(item->getContentSize().width, 40);
    EXPECT_FLOAT_EQ(item->getContentSize().height, 30);
    // The old normal look is gone; the selected one stays.
    EXPECT_EQ(item->getChildrenCount(), 2u);
}

TEST_F(MenuItemImageTest, AMissingPictureLeavesAnEmptyItemThatTakesNoTap) {
    LogCapture log;
    int taps = 0;
    auto* item = MenuItemImage::create("gone.png", "gone.png", [&](MenuItem*) { ++taps; });
    auto* menu = Menu::create(item);
    menu->setPosition(0, 0);
    // With its centre here, a 100 × 60 picture would span x 150..250 and y 270..330. The touch at
    // (230, 310) lies inside that but off the item's own position.
    item->setPosition(200, 300);
    runScene()->addChild(menu);
    EXPECT_EQ(item->getNormalImage(), nullptr);
    EXPECT_TRUE(log.contains("gone.png"));
    // Where a 100-point picture would have been hit.
    director().getTouchDispatcher().touchBegan(1, {230, 310});
    director().getTouchDispatcher().touchEnded(1, {230, 310});
    EXPECT_EQ(taps, 0);
}

}  // namespace
