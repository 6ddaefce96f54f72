#pragma once
// An engine fixture whose files come from a temporary folder of pictures made
// by the test, with the texture cache and the file search paths clean on
// both sides of each test.

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "TestPictures.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/FileUtils.h"

class PictureFolderFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({dir.path()});
    }
    void TearDown() override {
        EngineFixture::TearDown();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->reset();
    }
    // A w×h PNG of one colour at `relative` inside the folder, folders made as needed.
    void writePicture(const std::string& relative, int w, int h, engine::Color4B colour) {
        std::filesystem::create_directories(std::filesystem::path(dir.file(relative)).parent_path());
        testpics::savePng(testpics::solid(w, h, colour), dir.file(relative));
    }

    TempDir dir;
};
