#pragma once
// A clean director on a 768×1024 view in fixed-step time, with the asset pack
// as the search root, the resource directory the game sets at start, and a
// fresh writable directory.

#include <filesystem>
#include <string>

#include "EngineFixture.h"
#include "TempDir.h"
#include "TovlaHTTPServiceX.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/BackgroundWriter.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

class GameFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto* files = engine::FileUtils::getInstance();
        files->reset();
#ifdef VELLORIA_ASSETS_DIR
        files->setSearchPaths({VELLORIA_ASSETS_DIR});
#endif
        files->setResourceDirectory("Images");
        files->setWritablePath(data_.path());
        engine::Settings::getInstance()->reload();
        // Sounds last their length in game time, so what plays is the same on every run.
        engine::AudioEngine::getInstance()->setTimeSource(
            [] { return engine::Director::getInstance()->getTotalTime(); });
    }
    void TearDown() override {
        // A write still queued would land in the writable directory while it
        // is removed, and keep it.
        TovlaHTTPServiceX::waitForIconSaves();
        engine::BackgroundWriter::getInstance()->waitForPending();
        engine::AudioEngine::getInstance()->setTimeSource(nullptr);
        EngineFixture::TearDown();
        engine::FileUtils::getInstance()->reset();
    }
    const std::string& dataDir() const { return data_.path(); }

private:
    TempDir data_;
};
