#pragma once
// A game fixture for the screens: stand-in assets beside the asset pack, a
// manual clock, a clean audio state, the game manager and the daily bonus as
// a fresh process has them, and helpers to launch the game, relaunch
// it as a new process would, tap nodes and find them by picture or text.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "DailyBonus.h"
#include "GameApplication.h"
#include "GameFixture.h"
#include "GameManager.h"
#include "PlaceholderAssets.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/Settings.h"

class ScreenFixture : public GameFixture {
protected:
    // Some Tuesday afternoon, in milliseconds since the epoch.
    static constexpr int64_t kStartMillis = 1'760'000'000'000;

    void SetUp() override {
        GameFixture::SetUp();
        // As the application object does at launch.
        GameApplication::introduceToEngine();
        placeholder::writePictures(pictures_.path());
        placeholder::writeSounds(sounds_.path());
        auto* files = engine::FileUtils::getInstance();
        std::vector<std::string> roots = files->getSearchPaths();
        roots.insert(roots.begin(), sounds_.path());
        roots.push_back(pictures_.path());
        files->setSearchPaths(roots);
        engine::TextureCache::getInstance()->removeAllTextures();
        clock_.set(kStartMillis);
        engine::setClock(clock_.source());
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        freshProcessState();
    }
    void TearDown() override {
        GameFixture::TearDown();
        engine::setClock({});
        engine::setRandomSource({});
        DailyBonus::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
    }

    // What a new process starts with: the game manager as it starts and no schedule.
    static void freshProcessState() {
        GameManager::sharedGameManager()->reset();
        DailyBonus::destroyInstance();
    }

    // The whole launch sequence, on a clean director, with fixed-step time.
    void launch() {
        director().reset();
        engine::GLView::sharedOpenGLView()->setFrameSize({768, 1024});
        GameApplication app;
        app.applicationDidFinishLaunching();
        director().setFixedStep(true);
    }
    // A new process: the store comes back from disk and nothing else survives.
    void relaunch() {
        director().reset();
        engine::Settings::getInstance()->reload();
        freshProcessState();
        launch();
    }

    engine::Scene* running() { return director().getRunningScene(); }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    static GameManager& game() { return *GameManager::sharedGameManager(); }
    engine::ManualClock& clock() { return clock_; }

    // --- finding nodes

    static void collect(engine::Node* node, const std::function<bool(engine::Node*)>& match,
                        std::vector<engine::Node*>& out) {
        if (!node) return;
        if (match(node)) out.push_back(node);
        for (const auto& child : node->getChildren()) collect(child.get(), match, out);
    }
    template <class T>
    static std::vector<T*> all(engine::Node* root, const std::function<bool(T*)>& match = nullptr) {
        std::vector<engine::Node*> found;
        collect(
            root,
            [&](engine::Node* n) {
                auto* t = dynamic_cast<T*>(n);
                return t && (!match || match(t));
            },
            found);
        std::vector<T*> out;
        for (auto* n : found) out.push_back(static_cast<T*>(n));
        return out;
    }
    template <class T>
    static T* first(engine::Node* root, const std::function<bool(T*)>& match = nullptr) {
        auto found = all<T>(root, match);
        return found.empty() ? nullptr : found.front();
    }
    static std::string pictureOf(const engine::Node* node) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite ? sprite->getPictureName() : "";
    }
    // The sprites showing a picture.
    static std::vector<engine::Sprite*> sprites(engine::Node* root, const std::string& file) {
        return all<engine::Sprite>(root, [&](engine::Sprite* s) { return s->getPictureName() == file; });
    }
    // The menu item whose normal look is the picture.
    static engine::MenuItemSprite* button(engine::Node* root, const std::string& file) {
        return first<engine::MenuItemSprite>(
            root, [&](engine::MenuItemSprite* m) { return pictureOf(m->getNormalImage()) == file; });
    }
    static engine::Label* label(engine::Node* root, const std::string& text) {
        return first<engine::Label>(root, [&](engine::Label* l) { return l->getString() == text; });
    }

    // --- input

    static engine::Vec2 centreOf(const engine::Node* node) {
        engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void tapAt(engine::Vec2 p) {
        director().getTouchDispatcher().touchBegan(1, p);
        director().getTouchDispatcher().touchEnded(1, p);
    }
    void tap(const engine::Node* node) { tapAt(centreOf(node)); }
    void backKey() { director().getKeypadDispatcher().dispatch(engine::DeviceKey::Back); }

    // --- audio

    static std::vector<std::string> playingEffects() {
        std::vector<std::string> files;
        for (const auto& e : audio().getPlayingEffects()) files.push_back(e.file);
        return files;
    }
    static bool isPlaying(const std::string& file) {
        auto files = playingEffects();
        return std::find(files.begin(), files.end(), file) != files.end();
    }

private:
    TempDir pictures_;
    TempDir sounds_;
    engine::ManualClock clock_{kStartMillis};
};
