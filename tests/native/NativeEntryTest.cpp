// The native library as a host sees it: linked as the shared library and
// driven through its exported entry points.

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdlib>
#include <string>

#include "GameApplication.h"
#include "GameManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"

extern "C" {
void Java_com_velloria_game_VelloriaRenderer_nativeInit(JNIEnv*, jclass, jint, jint);
jboolean Java_com_velloria_game_VelloriaRenderer_nativeRender(JNIEnv*, jclass);
void Java_com_velloria_game_VelloriaRenderer_nativeOnPause(JNIEnv*, jclass);
void Java_com_velloria_game_VelloriaRenderer_nativeOnResume(JNIEnv*, jclass);
}

namespace {

engine::Director& director() { return *engine::Director::getInstance(); }

class NativeEntryTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        engine::FileUtils::getInstance()->setSearchPaths({VELLORIA_ASSETS_DIR});
        engine::Director::getInstance()->setFixedStep(true);
        Java_com_velloria_game_VelloriaRenderer_nativeInit(nullptr, nullptr, 768, 1024);
    }
    // One frame, as the host runs after each call: it also drains the autorelease pool.
    void TearDown() override { Java_com_velloria_game_VelloriaRenderer_nativeRender(nullptr, nullptr); }
};

TEST_F(NativeEntryTest, FirstSurfaceCreationLaunchesTheGame) {
    ASSERT_NE(engine::Application::getInstance(), nullptr);
    EXPECT_TRUE(engine::Application::getInstance()->hasLaunched());
    EXPECT_EQ(engine::FileUtils::getInstance()->getResourceDirectory(), "Images");
    EXPECT_EQ(director().getWinSize(), engine::Size(768, 1024));
    EXPECT_FLOAT_EQ(director().getContentScaleFactor(), 1.0f);
    EXPECT_DOUBLE_EQ(director().getAnimationInterval(), 0.016666666666666666);
    EXPECT_FALSE(director().isDisplayStats());
    EXPECT_FALSE(GameManager::sharedGameManager()->isSoundMuted);
}

// SDL2_image, for JPEG and TIFF pictures, and the font libraries wait for
// their first use: the launch and the menu's first frame load none of them.
TEST_F(NativeEntryTest, TheFirstFrameLoadsNoLibraryItDoesNotUse) {
    ASSERT_TRUE(Java_com_velloria_game_VelloriaRenderer_nativeRender(nullptr, nullptr));
    for (const char* soname : {"libSDL2_image-2.0.so.0", "libjpeg.so.62", "libtiff.so.6", "libSDL2_ttf-2.0.so.0"}) {
        void* loaded = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
        EXPECT_EQ(loaded, nullptr) << soname << " is loaded";
        if (loaded) dlclose(loaded);
    }
}

// 3:4 and wider: the frame's height alone, so tablets and landscape frames
// look as they always did; narrower: the design's 768 points fill the width.
TEST_F(NativeEntryTest, ContentScaleFitsTheDesignToTheFrame) {
    struct Case {
        float width, height, scale;
    } cases[] = {
        {1536, 2048, 0.5f},
        {768, 1024, 1.0f},
        {768, 800, 1.28f},
        {1024, 768, 1024 / 768.f},
        {2048, 2732, 0.375f},
        // Narrower than 3:4: the width decides.
        {768, 2048, 1.0f},
        {480, 800, 1.6f},
        {576, 1024, 768 / 576.f},
        {1080, 2340, 768 / 1080.f},
        {1440, 3200, 0.5333333f},
    };
    auto* view = engine::GLView::sharedOpenGLView();
    engine::Size original = view->getFrameSize();
    for (const auto& c : cases) {
        view->setFrameSize({c.width, c.height});
        GameApplication probe;  // the launch sequence alone, on the same shared view
        probe.applicationDidFinishLaunching();
        EXPECT_FLOAT_EQ(director().getContentScaleFactor(), c.scale) << c.width << "x" << c.height;
    }
    view->setFrameSize(original);
    director().setContentScaleFactor(1.0f);
}

TEST_F(NativeEntryTest, ASecondSurfaceCreationOnlyRestoresDrawingState) {
    engine::Application* app = engine::Application::getInstance();
    engine::Scene* scene = director().getRunningScene();
    auto* cache = engine::TextureCache::getInstance();
    cache->addImage("BaseScene/button_home.png");
    unsigned long decodedBefore = cache->getDecodeCount();
    int posted = 0;
    int observer = 0;
    engine::NotificationCenter::getInstance()->addObserver(&observer, "event_come_to_foreground",
                                                           [&](engine::Ref*) { ++posted; });

    Java_com_velloria_game_VelloriaRenderer_nativeInit(nullptr, nullptr, 768, 1024);

    EXPECT_EQ(posted, 1);
    EXPECT_GT(cache->getDecodeCount(), decodedBefore) << "every cached texture is reloaded";
    EXPECT_EQ(engine::Application::getInstance(), app);
    EXPECT_EQ(director().getRunningScene(), scene);
    engine::NotificationCenter::getInstance()->removeAllObservers(&observer);
}

TEST_F(NativeEntryTest, BackgroundPausesMusicAndDirectorAndTheReturnResumesTheMusicOnlyWhenNotMuted) {
    using State = engine::AudioEngine::MusicState;
    const struct {
        bool muted;
        State afterReturn;
    } cases[] = {{false, State::Playing}, {true, State::Paused}};
    auto* audio = engine::AudioEngine::getInstance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.muted ? "muted" : "sound on");
        audio->playBackgroundMusic("Sounds/background_loop.wav", true);
        GameManager::sharedGameManager()->isSoundMuted = c.muted;

        Java_com_velloria_game_VelloriaRenderer_nativeOnPause(nullptr, nullptr);
        EXPECT_EQ(audio->getMusicState(), State::Paused);
        EXPECT_TRUE(director().isPaused());

        Java_com_velloria_game_VelloriaRenderer_nativeOnResume(nullptr, nullptr);
        EXPECT_FALSE(director().isPaused());
        EXPECT_EQ(audio->getMusicState(), c.afterReturn);
        // A second trip away and back keeps the choice.
        Java_com_velloria_game_VelloriaRenderer_nativeOnPause(nullptr, nullptr);
        Java_com_velloria_game_VelloriaRenderer_nativeOnResume(nullptr, nullptr);
        EXPECT_EQ(audio->getMusicState(), c.afterReturn);
    }
    GameManager::sharedGameManager()->isSoundMuted = false;
}

}  // namespace
