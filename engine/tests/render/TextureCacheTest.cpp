/*
 * Tests TextureCache: loading by file name, lookup, memory accounting, removal and reloading. The
 * fixture writes small pictures into a temporary resource folder, and the tests follow the cache
 * through its counters for decodes, textures and pixel bytes. Textures are shared between the
 * cache and the Ptr handles of their users, so several tests depend on who still holds a
 * reference.
 */
#include <gtest/gtest.h>

#include "PictureFolderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
using namespace testpics;

namespace {

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

class TextureCacheTest : public PictureFolderFixture {
protected:
    // The base fixture runs first because the pictures are written through it. With Images as the
    // resource directory, a.png and Images/a.png name the same file.
    void SetUp() override {
        PictureFolderFixture::SetUp();
        FileUtils::getInstance()->setResourceDirectory("Images");
        for (const char* name : {"a.png", "b.png", "c.png"}) writeImage(name, kRed);
    }
    // The cache is a single shared object. Decodes are therefore counted against a value read
    // within the test, while the checks on texture counts expect the cache to start out empty.
    static TextureCache& cache() { return *TextureCache::getInstance(); }
    void writeImage(const std::string& name, Color4B colour) { writePicture("Images/" + name, 8, 4, colour); }
};

TEST_F(TextureCacheTest, EachFileIsDecodedOnceAndShared) {
    unsigned long before = cache().getDecodeCount();
    Texture2D* first = cache().addImage("a.png");
    ASSERT_NE(first, nullptr);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(cache().addImage("a.png"), first);
    // Another name for the same file is the same texture.
    EXPECT_EQ(cache().addImage("Images/a.png"), first);
    EXPECT_EQ(cache().addImage(dir.file("Images/a.png")), first);
    EXPECT_EQ(cache().getDecodeCount(), before + 1);
    EXPECT_EQ(cache().getTextureCount(), 1u);
    // The name is the one used at the first load; the later asks by other paths do not change it.
    EXPECT_EQ(first->getName(), "a.png");
    EXPECT_EQ(first->getPixelsWide(), 8);
    EXPECT_EQ(first->getPixelsHigh(), 4);

    EXPECT_NE(cache().addImage("b.png"), first);
    EXPECT_EQ(cache().getDecodeCount(), before + 2);
}

// Looking up a key does not load anything: b.png lies in the folder and still gives null.
TEST_F(TextureCacheTest, CachedTexturesAreFoundByNameOrPath) {
    Texture2D* a = cache().addImage("a.png");
    EXPECT_EQ(cache().getTextureForKey("a.png"), a);
    EXPECT_EQ(cache().getTextureForKey(dir.file("Images/a.png")), a);
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);  // exists, but never loaded
    EXPECT_EQ(cache().getTextureForKey("missing.png"), nullptr);
}

TEST_F(TextureCacheTest, MissingOrBrokenFilesGiveNullAndNameTheFile) {
    // This file exists but cannot be decoded, so the loop covers a failed search and a failed
    // decode. Both must leave no entry behind.
    writeFile(dir.file("Images/broken.png"), "not a picture");
    for (const char* name : {"missing.png", "broken.png"}) {
        SCOPED_TRACE(name);
        // A fresh capture for each name keeps the message about one file from satisfying the check
        // for the other.
        LogCapture log;
        EXPECT_EQ(cache().addImage(name), nullptr);
        EXPECT_TRUE(log.contains(name));
    }
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, RemoveUnusedFreesOnlyTexturesNobodyHolds) {
    Ptr<Texture2D> held = cache().addImage("a.png");
    cache().addImage("b.png");
    cache().addImage("c.png");
    // Ending a frame drops the references left from creation. Before that, b.png and c.png would
    // still count as held and would not be removed.
    frames(1);  // the creation references are gone
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().getTextureForKey("a.png"), held.get());
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);
    // One reference belongs to the cache and one to the handle. Once the handle lets go, only the
    // cache's is left and the texture counts as unused.
    EXPECT_EQ(held->referenceCount(), 2);

    held.reset();
    cache().removeUnusedTextures();
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, PixelBytesCountEachCachedPictureOnceAndDropWithIt) {
    EXPECT_EQ(cache().getPixelBytes(), 0u);
    writePicture("Images/wide.png", 16, 2, kBlue);
    Ptr<Texture2D> a = cache().addImage("a.png");
    cache().addImage("Images/a.png");  // the same file: not counted twice
    cache().addImage("wide.png");
    // The pictures have 32 pixels each, so at four bytes a pixel the sum is 256 bytes, and 128
    // after wide.png is removed.
    EXPECT_EQ(cache().getPixelBytes(), size_t(8 * 4 + 16 * 2) * 4);
    cache().removeTextureForKey("wide.png");
    EXPECT_EQ(cache().getPixelBytes(), size_t(8 * 4) * 4);
}

// Removing an entry drops only the cache's reference. The holder keeps a working texture, which
// from then on is separate from the one loaded under the same name.
TEST_F(TextureCacheTest, RemovedTextureLivesOnWithItsHolderAndIsDecodedAgainOnNextUse) {
    Ptr<Texture2D> held = cache().addImage("a.png");
    unsigned long decodes = cache().getDecodeCount();
    cache().removeTextureForKey("a.png");
    EXPECT_EQ(cache().getTextureForKey("a.png"), nullptr);
    EXPECT_EQ(held->getPixelsWide(), 8);
    Texture2D* again = cache().addImage("a.png");
    // The old texture is still alive, so its address cannot have been used again and a different
    // pointer proves a new object.
    EXPECT_NE(again, held.get());
    EXPECT_EQ(cache().getDecodeCount(), decodes + 1);

    cache().removeTexture(again);
    EXPECT_EQ(cache().getTextureCount(), 0u);
}

TEST_F(TextureCacheTest, InMemoryPictureIsCachedUnderItsKey) {
    Ptr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithImageData(savePng(solid(3, 5, kBlue), dir.file("m.png"))));
    Texture2D* tex = cache().addImage(image, "icon:promo");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelsWide(), 3);
    EXPECT_TRUE(image->getPixels().empty());  // the pixels moved into the texture
    EXPECT_EQ(cache().getTextureForKey("icon:promo"), tex);
    // The image has been emptied by now, so this works only because the key is looked up before
    // the pixels are needed.
    EXPECT_EQ(cache().addImage(image, "icon:promo"), tex);
    EXPECT_EQ(cache().addImage(nullptr, "icon:other"), nullptr);
}

TEST_F(TextureCacheTest, PictureDecodedAheadIsCachedAsIfItsFileWereLoadedNow) {
    Ptr<Image> ahead = Image::create();
    ASSERT_TRUE(ahead->initWithImageFile("a.png"));
    // Read after the image was decoded, so the one extra decode expected below is counted when the
    // picture is handed to the cache, not when it was read.
    unsigned long decodes = cache().getDecodeCount();
    Ptr<Texture2D> tex = cache().addDecodedImage("a.png", ahead);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(ahead->getPixels().empty());  // the pixels moved into the texture
    EXPECT_EQ(tex->getName(), "a.png");
    EXPECT_EQ(cache().addImage("a.png"), tex.get());
    EXPECT_EQ(cache().addImage("Images/a.png"), tex.get());
    EXPECT_EQ(cache().getDecodeCount(), decodes + 1);

    // File-backed: a reload decodes it again from the file.
    writeImage("a.png", kBlue);
    // The handle is kept across the reload and must show the new blue pixels, since the texture is
    // refilled rather than replaced.
    cache().reloadAllTextures();
    EXPECT_EQ(pixelAt(tex->getPixels(), 0, 0), kBlue);
}

// The picture handed in is blue and 3 by 5, unlike the red 8 by 4 file, and must not displace the
// cached texture.
TEST_F(TextureCacheTest, PictureDecodedAheadGivesWayToACachedOneAndNeedsAFileAndPixels) {
    Texture2D* cached = cache().addImage("a.png");
    Ptr<Image> ahead = Image::create();
    ASSERT_TRUE(ahead->initWithImageData(savePng(solid(3, 5, kBlue), dir.file("m.png"))));
    unsigned long decodes = cache().getDecodeCount();
    EXPECT_EQ(cache().addDecodedImage("a.png", ahead), cached);
    EXPECT_FALSE(ahead->getPixels().empty());  // untouched: the cached one won
    // Valid pixels are not enough without a file of that name. The next two calls have the file
    // but no image, or an image without pixels, and none of the three may add an entry or count a
    // decode.
    EXPECT_EQ(cache().addDecodedImage("missing.png", ahead), nullptr);
    EXPECT_EQ(cache().addDecodedImage("b.png", nullptr), nullptr);
    EXPECT_EQ(cache().addDecodedImage("b.png", Image::create()), nullptr);
    EXPECT_EQ(cache().getTextureForKey("b.png"), nullptr);
    EXPECT_EQ(cache().getTextureCount(), 1u);
    EXPECT_EQ(cache().getDecodeCount(), decodes);
}

TEST_F(TextureCacheTest, ReloadDecodesEveryFileAgainInPlace) {
    Ptr<Texture2D> a = cache().addImage("a.png");
    Ptr<Image> image = Image::create();
    ASSERT_TRUE(image->initWithImageData(savePng(solid(2, 2, kRed), dir.file("m.png"))));
    // This texture has no file behind it, so the reload has to pass over it and leave its red
    // pixels alone.
    Ptr<Texture2D> memory = cache().addImage(image, "memory");
    EXPECT_EQ(pixelAt(a->getPixels(), 0, 0), kRed);

    writeImage("a.png", kBlue);
    unsigned long decodes = cache().getDecodeCount();
    cache().reloadAllTextures();
    EXPECT_EQ(cache().getDecodeCount(), decodes + 1);  // only the file-backed one
    // The same object stays in the cache, so sprites and handles that point to it see the new
    // pixels without being told.
    EXPECT_EQ(cache().getTextureForKey("a.png"), a.get());
    EXPECT_EQ(pixelAt(a->getPixels(), 0, 0), kBlue);
    EXPECT_EQ(pixelAt(memory->getPixels(), 0, 0), kRed);
}

}  // namespace
