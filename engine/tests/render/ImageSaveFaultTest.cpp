// Saving a PNG onto a disk that fills up: the save reports the failure with a
// log line naming the file, and leaves no cut-short picture behind. Saving it
// where a link was planted: the link is replaced, never written through.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"
#include "WritableFaults.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"

using namespace engine;

namespace {

TEST(ImageSaveFaultTest, ADiskThatFillsUpFailsTheSaveAndLeavesNoPartOfThePicture) {
    Pixels picture(64, 64);
    ASSERT_FALSE(picture.empty());
    for (int y = 0; y < 64; ++y)  // stripes, so the PNG is larger than the limits below
        std::fill_n(picture.row(y), 64, 0xFF000000u | uint32_t(y * 4) << 16 | uint32_t(255 - y) << 8 | 9u);
    for (bool withAlpha : {false, true}) {
        TempDir reference;
        ASSERT_TRUE(Image::savePng(picture, reference.file("whole.png"), withAlpha));
        const std::string whole = reference.read("whole.png");
        ASSERT_GT(whole.size(), 100u);
        for (rlim_t limit : {rlim_t{0}, rlim_t{whole.size() / 2}, rlim_t{whole.size() - 1}}) {
            SCOPED_TRACE("limit " + std::to_string(limit) + (withAlpha ? " RGBA" : " RGB"));
            TempDir dir;
            const std::string path = dir.file("shot.png");
            LogCapture log;
            {
                DiskFull full(limit);
                ASSERT_TRUE(full.active());
                EXPECT_FALSE(Image::savePng(picture, path, withAlpha));
            }
            EXPECT_TRUE(log.contains("Image: cannot write " + path)) << ::testing::PrintToString(log.lines());
            EXPECT_EQ(dir.list(), std::vector<std::string>{});

            // With room again the same save writes the whole picture.
            ASSERT_TRUE(Image::savePng(picture, path, withAlpha));
            EXPECT_EQ(dir.read("shot.png"), whole);
            Ptr<Image> image = Image::create();
            EXPECT_TRUE(image->initWithImageFile(path));
            EXPECT_EQ(image->getWidth(), 64);
        }
    }
}

// A link planted at the picture's name, pointing out of the folder (at
// nothing yet, or at a file that is there): the save replaces the link with a
// picture of its own and writes nothing where it pointed.
TEST(ImageSaveFaultTest, APictureSavedOverAPlantedLinkReplacesTheLinkNotWhatItPointsAt) {
    Pixels picture(8, 8);
    ASSERT_FALSE(picture.empty());
    for (bool targetExists : {false, true}) {
        SCOPED_TRACE(targetExists ? "link to a file" : "dangling link");
        TempDir folder, outside;
        if (targetExists) outside.write("else.png", "someone else's");
        const std::string path = folder.file("leg_spa-1.png");
        std::filesystem::create_symlink(outside.file("else.png"), path);

        ASSERT_TRUE(Image::savePng(picture, path, false));

        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(outside.list(), targetExists ? std::vector<std::string>{"else.png"} : std::vector<std::string>{});
        if (targetExists) {
            EXPECT_EQ(outside.read("else.png"), "someone else's");
        }
        EXPECT_EQ(folder.list(), std::vector<std::string>{"leg_spa-1.png"});
        Ptr<Image> image = Image::create();
        EXPECT_TRUE(image->initWithImageFile(path));
    }
}

}  // namespace
