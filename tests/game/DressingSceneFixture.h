#pragma once
// Drives the dressing screens (shoe making, stockings, end scene) on the
// screen fixture: the recording host in a real JVM, the player record's
// choices cleared, a fixed random sequence, a screen started on its own, and
// questions about its grid, its pictures and the voice-over.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "HostRecorder.h"
#include "ItemGrid.h"
#include "ScreenFixture.h"
#include "SoundManager.h"
#include "engine/core/Random.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"

class DressingSceneFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
        HostRecorder::drain();
        Player& p = player();
        p.placedAdons.clear();
        p.selectedHeel = nullptr;
        p.selectedStrap = nullptr;
        p.selectedStocking = nullptr;
        p.selectedLegDecoration = nullptr;
        p.selectedCharacter = game().characters[1].get();
        engine::setRandomSource(engine::sequenceSource({0}));
    }
    void TearDown() override {
        if (renderer_) renderer_->detachFromDirector();
        ScreenFixture::TearDown();
        renderer_.reset();
    }

    static Player& player() { return *game().player; }
    static unsigned voiceId() { return SoundManager::sharedSoundManager()->voiceEffectId; }

    // Runs a freshly built screen (in place of the one running, if any).
    template <class Screen>
    Screen* start() {
        engine::Scene* scene = Screen::scene();
        if (!scene) return nullptr;
        if (running())
            director().replaceScene(scene);
        else
            director().runWithScene(scene);
        frames(1);
        return screen<Screen>();
    }
    // The running scene's layer when it is that screen.
    template <class Screen>
    Screen* screen() {
        engine::Scene* scene = running();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Screen*>(scene->getChildren().front().get());
    }

    // Scrolls the grid until the box is in view, then taps it.
    void tapBox(const ItemGrid& grid, size_t index) {
        ASSERT_LT(index, grid.boxes().size());
        engine::MenuItem* box = grid.boxes()[index];
        engine::ScrollView* view = grid.scrollView();
        float x = view->getViewSize().width / 2 - box->getPositionX();
        view->setContentOffset({std::clamp(x, view->minContainerOffset().x, 0.0f), 0});
        ASSERT_TRUE(view->isNodeVisible(box)) << "box " << index;
        tap(box);
    }
    static size_t firstUnlocked(const std::vector<BaseItem*>& items) {
        return static_cast<size_t>(std::find_if(items.begin(), items.end(), [](BaseItem* i) { return !i->isLocked; }) -
                                   items.begin());
    }
    static size_t firstLocked(const std::vector<BaseItem*>& items) {
        return static_cast<size_t>(std::find_if(items.begin(), items.end(), [](BaseItem* i) { return i->isLocked; }) -
                                   items.begin());
    }

    // Down at `from`, a frame, each point in turn with a frame, up at the last.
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

    // Children of `parent` (not deeper) that show the picture.
    static std::vector<engine::Sprite*> picturesIn(const engine::Node* parent, const std::string& picture) {
        std::vector<engine::Sprite*> found;
        for (const auto& child : parent->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child.get());
            if (sprite && sprite->getPictureName() == picture) found.push_back(sprite);
        }
        return found;
    }
    // The pictures of the sprite children, in the order they were added.
    static std::vector<std::string> pictureNamesIn(const engine::Node* parent) {
        std::vector<std::string> names;
        for (const auto& child : parent->getChildren())
            if (auto* sprite = dynamic_cast<engine::Sprite*>(child.get())) names.push_back(sprite->getPictureName());
        return names;
    }
    // The particle systems that are children of `parent`.
    static std::vector<engine::ParticleSystem*> particlesIn(const engine::Node* parent) {
        std::vector<engine::ParticleSystem*> found;
        for (const auto& child : parent->getChildren())
            if (auto* ps = dynamic_cast<engine::ParticleSystem*>(child.get())) found.push_back(ps);
        return found;
    }
    // The file of the voice line now sounding, "" when none.
    static std::string voiceOverPlaying() {
        for (const auto& e : audio().getPlayingEffects())
            if (e.id == voiceId()) return e.file;
        return {};
    }
    // --- drawing

    // Draws every following frame headless at the window's size.
    void startRendering() {
        renderer_ = engine::Renderer::createHeadless(768, 1024);
        ASSERT_NE(renderer_, nullptr);
        renderer_->attachToDirector();
    }
    // The last frame's colour (0xRRGGBB) at a window point.
    uint32_t pixelAt(engine::Vec2 p) const { return regionOf({p.x, p.y, 1, 1}).at(0); }
    // The last frame's colours at every other point of a window rectangle,
    // row by row (0 off the frame).
    std::vector<uint32_t> regionOf(const engine::Rect& r) const {
        std::vector<uint32_t> colours;
        engine::Pixels frame = renderer_->readPixels();
        for (float y = r.origin.y; y < r.origin.y + r.size.height; y += 2) {
            for (float x = r.origin.x; x < r.origin.x + r.size.width; x += 2) {
                int px = static_cast<int>(x), py = frame.empty() ? -1 : frame.height() - 1 - static_cast<int>(y);
                bool inside = !frame.empty() && px >= 0 && py >= 0 && px < frame.width() && py < frame.height();
                colours.push_back(inside ? frame.at(px, py) & 0xFFFFFF : 0);
            }
        }
        return colours;
    }
    // How many of the sampled points differ between two takes of one region.
    static size_t changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
        size_t n = 0;
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) n += before[i] != after[i];
        return n;
    }
    // Keeps the last frame as a PNG: in $VELLORIA_SCREENSHOTS when set, else in
    // the test's own data folder.
    bool saveFrame(const std::string& name) const {
        const char* dir = std::getenv("VELLORIA_SCREENSHOTS");
        return renderer_->saveScreenshot((dir ? std::string(dir) : dataDir()) + "/" + name + ".png");
    }

    // The analytics events the host received since the last drain.
    static std::vector<std::string> events() {
        std::vector<std::string> found;
        for (const auto& call : HostRecorder::drain())
            if (call.starts_with("GASendEvent ")) found.push_back(call.substr(12));
        return found;
    }

private:
    std::unique_ptr<engine::Renderer> renderer_;
};
