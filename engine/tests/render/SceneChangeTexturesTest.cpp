// A finished scene change frees the pictures only the old scene used; the new
// scene's, and any texture held elsewhere, stay cached.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "PictureFolderFixture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transitions.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

class SceneChangeTexturesTest : public PictureFolderFixture {
protected:
    void SetUp() override {
        PictureFolderFixture::SetUp();
        for (const char* name : {"old.png", "new.png", "kept.png"}) writePicture(name, 8, 8, {255, 0, 0, 255});
    }
    static TextureCache& cache() { return *TextureCache::getInstance(); }
    static Scene* sceneShowing(const char* picture) {
        Scene* scene = Scene::create();
        scene->addChild(Sprite::create(picture));
        return scene;
    }
    bool cached(const char* picture) const { return cache().getTextureForKey(picture) != nullptr; }
};

struct Change {
    const char* name;
    std::function<Scene*(Scene*)> wrap;  // the new scene as replaceScene gets it
    double seconds;                      // until the change is done
};

TEST_F(SceneChangeTexturesTest, TheOldScenesPicturesGoOnceTheChangeIsDone) {
    const Change changes[] = {
        {"plain", [](Scene* s) { return s; }, 1.0 / 60},
        {"fade", [](Scene* s) { return TransitionFade::create(0.5f, s); }, 0.5},
        {"roto-zoom", [](Scene* s) { return TransitionRotoZoom::create(0.5f, s); }, 0.5},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        director().reset();
        cache().removeAllTextures();
        director().runWithScene(sceneShowing("old.png"));
        Ptr<Texture2D> held = cache().addImage("kept.png");  // used outside any scene
        frames(1);
        director().replaceScene(change.wrap(sceneShowing("new.png")));
        if (change.seconds > 0.1) {
            wait(change.seconds / 2);
            EXPECT_TRUE(cached("old.png")) << "still drawn while the transition runs";
        }
        wait(change.seconds);
        frames(1);
        EXPECT_FALSE(cached("old.png"));
        EXPECT_TRUE(cached("new.png"));
        EXPECT_TRUE(cached("kept.png"));
        EXPECT_EQ(cache().getTextureCount(), 2u);
    }
}

TEST_F(SceneChangeTexturesTest, FramesWithoutASceneChangeKeepUnusedTextures) {
    runScene();
    cache().addImage("old.png");  // nobody holds it, but no scene changed
    frames(10);
    EXPECT_TRUE(cached("old.png"));
}

}  // namespace
