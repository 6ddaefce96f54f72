#pragma once
// Drives the dressing screens (shoe making, stockings, end scene) headless:
// real touches at node positions through the director's touch dispatcher,
// the player record reset, the catalogue's lock flags as shipped, a fixed
// random sequence, and questions about the scene graph, the audio and the log.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "GameManager.h"
#include "ItemGrid.h"
#include "SoundManager.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/KeypadDispatcher.h"
#include "engine/MenuItem.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"

class DressingSceneFixture : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        game().isSoundMuted = false;
        Player& p = player();
        p.placedAdons.clear();
        p.selectedHeel = nullptr;
        p.selectedStrap = nullptr;
        p.selectedStocking = nullptr;
        p.selectedLegDecoration = nullptr;
        p.showShareButton = false;
        p.selectedCharacter = game().characters[1].get();
        // As shipped: the first six heels, straps and leg decorations are locked.
        locks_.clear();
        for (const auto& list : lockable()) {
            for (size_t i = 0; i < list.size(); ++i) {
                locks_.push_back(list[i]->isLocked);
                list[i]->isLocked = i < 6;
            }
        }
        previousRandom_ = engine::setRandomSource(engine::sequenceSource({0}));
    }
    void TearDown() override {
        director().reset();
        size_t k = 0;
        for (const auto& list : lockable())
            for (BaseItem* item : list) item->isLocked = locks_[k++];
        engine::setRandomSource(previousRandom_);
        game().isSoundMuted = false;
        audio().stopAllEffects();
        audio().stopBackgroundMusic();
        GameFixture::TearDown();
    }

    static GameManager& game() { return *GameManager::sharedGameManager(); }
    static Player& player() { return *game().player; }
    static engine::AudioEngine& audio() { return *engine::AudioEngine::getInstance(); }
    static unsigned voiceId() { return SoundManager::sharedSoundManager()->voiceEffectId; }

    // Runs a freshly built scene and lets its grid slide in.
    template <class Screen>
    Screen* start() {
        engine::Scene* scene = Screen::scene();
        if (!scene) return nullptr;
        if (director().getRunningScene())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        frames(1);
        return screen<Screen>();
    }
    // The running scene's layer of that screen; null while it is not running.
    template <class Screen>
    Screen* screen() {
        engine::Scene* running = director().getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<Screen*>(running->getChildren().front().get());
    }

    // The centre of a node in window points.
    static engine::Vec2 centreOf(const engine::Node* node) {
        engine::Size s = node->getContentSize();
        return node->convertToWorldSpace({s.width / 2, s.height / 2});
    }
    void tapAt(engine::Vec2 p) {
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(1, p);
        touches.touchEnded(1, p);
        frames(1);
    }
    void tap(const engine::Node* node) { tapAt(centreOf(node)); }
    // Down at `from`, then each point in turn, up at the last.
    void drag(engine::Vec2 from, const std::vector<engine::Vec2>& path) {
        auto& touches = director().getTouchDispatcher();
        touches.touchBegan(1, from);
        frames(1);
        for (engine::Vec2 p : path) {
            touches.touchMoved(1, p);
            frames(1);
        }
        touches.touchEnded(1, path.empty() ? from : path.back());
        frames(1);
    }
    void backKey() {
        director().getKeypadDispatcher().dispatch(engine::DeviceKey::Back);
        frames(1);
    }

    // Children of `parent` that show the picture, in drawing order.
    static std::vector<engine::Sprite*> picturesIn(const engine::Node* parent, const std::string& picture) {
        std::vector<engine::Sprite*> found;
        for (const auto& child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getPictureName() == picture) found.push_back(sprite);
        }
        return found;
    }
    // The first menu item in the tree whose normal look shows the picture.
    static engine::MenuItemSprite* buttonShowing(const engine::Node* root, const std::string& picture) {
        for (const auto& child : root->getChildren()) {
            auto* item = dynamic_cast<engine::MenuItemSprite*>(child.get());
            auto* look = item ? dynamic_cast<engine::Sprite*>(item->getNormalImage()) : nullptr;
            if (look && look->getPictureName() == picture) return item;
            if (auto* found = buttonShowing(child.get(), picture)) return found;
        }
        return nullptr;
    }
    // Every sprite child's picture name.
    static std::vector<std::string> pictureNamesIn(const engine::Node* parent) {
        std::vector<std::string> names;
        for (const auto& child : parent->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) names.push_back(sprite->getPictureName());
        return names;
    }
    // The effect now playing under the voice-over id, "" when none.
    static std::string voiceOverPlaying() {
        for (const auto& e : audio().getPlayingEffects())
            if (e.id == voiceId()) return e.file;
        return {};
    }
    // Without a JVM each host call leaves one line naming its method.
    static int hostCalls(const engine::LogCapture& log, const std::string& method) {
        int n = 0;
        for (const auto& line : log.lines())
            if (line.find("AdsHandler." + method) != std::string::npos) ++n;
        return n;
    }

private:
    static std::vector<std::vector<BaseItem*>> lockable() {
        return {ItemGrid::itemsOf(game().heels), ItemGrid::itemsOf(game().straps),
                ItemGrid::itemsOf(game().legDecorations)};
    }

    std::vector<bool> locks_;
    engine::RandomSource previousRandom_;
};
