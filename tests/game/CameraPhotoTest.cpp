// The camera's photo is the screen as the player saw it at the tap: not the
// flash, not the next screen, whenever the save comes. A tap while a flash
// runs does nothing at all.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "HostRecorder.h"
#include "ScreenFixture.h"
#include "engine/render/Image.h"
#include "engine/render/KeptFrame.h"
#include "engine/render/Renderer.h"
#include "engine/scene/LayerColor.h"

namespace {

class CameraPhotoTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
        renderer_ = engine::Renderer::createHeadless(768, 1024);
        ASSERT_NE(renderer_, nullptr);
        renderer_->attachToDirector();
        engine::KeptFrame::setReader([this] { return renderer_->readPixels(); });
        director().runWithScene(CharacterSelectionScene::scene());
        wait(1.2);  // the girls have come in
        screen_ = first<CharacterSelectionScene>(running());
        ASSERT_NE(screen_, nullptr);
        HostRecorder::drain();
    }
    void TearDown() override {
        engine::KeptFrame::setReader(nullptr);
        engine::KeptFrame::keep();  // lets go of a frame a test left kept
        renderer_->detachFromDirector();
        renderer_.reset();
        ScreenFixture::TearDown();
    }

    // The frame now on screen as a PNG's bytes.
    std::string shownFrame(const std::string& name) {
        engine::Pixels pixels = renderer_->readPixels();
        std::string path = dataDir() + "/" + name + ".png";
        EXPECT_TRUE(!pixels.empty() && engine::Image::savePng(pixels, path, false));
        return bytes(path);
    }
    // The photo the host would write now, as a PNG's bytes ("" when none is kept).
    std::string photo() {
        std::string path = dataDir() + "/photo.png";
        return engine::KeptFrame::save(path) ? bytes(path) : "";
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static int count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    int flashes() {
        return static_cast<int>(
            all<engine::LayerColor>(screen_, [](engine::LayerColor* l) { return l->getZOrder() == 99; }).size());
    }

    std::unique_ptr<engine::Renderer> renderer_;
    CharacterSelectionScene* screen_ = nullptr;
};

TEST_F(CameraPhotoTest, ThePhotoIsTheScreenAsShownAtTheTapNotTheFlashNorTheNextScreen) {
    std::string atTap = shownFrame("at-tap");
    tap(screen_->cameraButton);
    wait(0.3);
    EXPECT_NE(shownFrame("flash"), atTap) << "the flash shows";
    screen_->onRefreshButtonClicked();  // on to a new selection before the flash has faded
    wait(1.0);
    std::vector<std::string> calls = HostRecorder::drain();
    EXPECT_EQ(count(calls, "saveScreenshotToGallery leg_spa"), 1);
    EXPECT_EQ(count(calls, "GASendEvent Engagement|Share|Picture"), 2);
    EXPECT_EQ(photo(), atTap);
}

TEST_F(CameraPhotoTest, TapsWhileTheFlashRunsDoNothingAtAll) {
    std::string atTap = shownFrame("at-tap");
    tap(screen_->cameraButton);
    wait(0.2);
    audio().stopAllEffects();
    tap(screen_->cameraButton);
    wait(0.2);
    tap(screen_->cameraButton);
    EXPECT_EQ(flashes(), 1);
    EXPECT_FALSE(isPlaying("Sounds/camera.wav"));
    EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{"GASendEvent Engagement|Share|Picture"});
    wait(0.7);
    EXPECT_EQ(HostRecorder::drain(),
              (std::vector<std::string>{"GASendEvent Engagement|Share|Picture", "saveScreenshotToGallery leg_spa"}));
    EXPECT_EQ(photo(), atTap);

    // Once the flash is over the camera takes a new photo.
    tap(screen_->cameraButton);
    EXPECT_EQ(flashes(), 2);
    EXPECT_TRUE(isPlaying("Sounds/camera.wav"));
}

TEST_F(CameraPhotoTest, ThePhotoWaitsForTheFlashThroughTheBackground) {
    std::string atTap = shownFrame("at-tap");
    tap(screen_->cameraButton);
    wait(0.5);
    director().pause();
    wait(3.0);
    HostRecorder::drain();
    director().resume();
    wait(0.4);
    EXPECT_EQ(count(HostRecorder::drain(), "saveScreenshotToGallery leg_spa"), 0);
    wait(0.2);
    EXPECT_EQ(count(HostRecorder::drain(), "saveScreenshotToGallery leg_spa"), 1);
    EXPECT_EQ(photo(), atTap);
}

}  // namespace
