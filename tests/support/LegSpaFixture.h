#pragma once
// The leg spa running on its own, with helpers that choose tools through the
// palette and rub the leg with real touches at window points.

#include <set>
#include <string>
#include <vector>

#include "LegSpaScene.h"
#include "PopupLayer.h"
#include "ScreenFixture.h"
#include "SoundManager.h"
#include "TovlaScrollView.h"

class LegSpaFixture : public ScreenFixture {
protected:
    // Tool indices in the palette, which lists the spa tools in catalogue order.
    enum Tool { kCream, kRazor, kScrub, kShower, kSoap, kSponge };

    // Points on the drawn leg (background space): the knee, the middle of the
    // shin and just above the ankle; and points beside it.
    static constexpr engine::Vec2 kKnee{528, 515};
    static constexpr engine::Vec2 kShin{483, 408};
    static constexpr engine::Vec2 kAnkle{445, 322};
    static constexpr engine::Vec2 kBesideKnee{440, 520};
    static constexpr engine::Vec2 kOtherLeg{618, 380};

    static constexpr int kPaletteFinger = 7;

    void SetUp() override {
        ScreenFixture::SetUp();
        game().player->selectedCharacter = game().characters[1];
        openSpa();
    }

    // A new leg spa, replacing the one running.
    void openSpa() {
        scene_ = LegSpaScene::scene();
        ASSERT_NE(scene_, nullptr);
        director().replaceScene(scene_);
        frames(1);
        spa_ = first<LegSpaScene>(scene_);
        ASSERT_NE(spa_, nullptr);
        wait(0.5);  // the palette's list drops in
    }

    engine::Vec2 world(engine::Vec2 backgroundPoint) const {
        return spa_->background->convertToWorldSpace(backgroundPoint);
    }
    engine::Size bg() const { return spa_->backgroundSize; }

    // Taps the tool's palette button, scrolling it into view first.
    void choose(Tool tool) {
        PopupLayer* palette = spa_->getPalette();
        engine::MenuItem* button = palette->getItemButtons().at(tool);
        TovlaScrollView* view = palette->getScrollView();
        // Up brings later buttons up into view, down earlier ones.
        for (int i = 0; i < 20 && !fullyInView(view, button); ++i)
            tapWithOtherFinger(centreOf(button).y < view->viewRectInWorld().midY() ? palette->getUpButton()
                                                                                   : palette->getDownButton());
        ASSERT_TRUE(fullyInView(view, button)) << "tool " << tool;
        tapWithOtherFinger(button);
        frames(1);
    }
    // Palette taps use a finger of their own, so a tool can stay held meanwhile.
    void tapWithOtherFinger(const engine::Node* node) {
        const engine::Vec2 p = centreOf(node);
        director().getTouchDispatcher().touchBegan(kPaletteFinger, p);
        director().getTouchDispatcher().touchEnded(kPaletteFinger, p);
    }
    // Chooses the tool and waits for it to land.
    void take(Tool tool) {
        choose(tool);
        wait(1.0);
    }

    // A finger on the resting tool, moves, and the finger lifted.
    void press() {
        engine::Sprite* tool = spa_->getTool();
        ASSERT_NE(tool, nullptr);
        finger_ = world(tool->getPosition());
        director().getTouchDispatcher().touchBegan(1, finger_);
    }
    void moveTo(engine::Vec2 backgroundPoint) {
        finger_ = world(backgroundPoint);
        director().getTouchDispatcher().touchMoved(1, finger_);
    }
    void release() { director().getTouchDispatcher().touchEnded(1, finger_); }
    void cancel() { director().getTouchDispatcher().touchCancelled(1, finger_); }
    // `moves` moves over the leg, back and forth between two points.
    void rub(int moves, engine::Vec2 a = kKnee, engine::Vec2 b = kShin) {
        for (int i = 0; i < moves; ++i) moveTo(i % 2 ? b : a);
    }
    // Picks the tool up, rubs and lets go.
    void stroke(Tool tool, int moves) {
        take(tool);
        press();
        rub(moves);
        release();
        frames(1);
    }

    std::vector<engine::Sprite*> hairs() { return sprites(spa_->background, "3_LegSpaScene/hair.png"); }
    // Sparkle bursts hang on the background itself; the tools' jets hang on the tool.
    std::vector<engine::ParticleSystem*> bursts() {
        std::vector<engine::ParticleSystem*> out;
        for (const auto& child : spa_->background->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child.get())) out.push_back(p);
        return out;
    }
    // Ids of the effects now playing that file, gathered across calls.
    void notePlaying(const std::string& file, std::set<unsigned>& ids) {
        for (const auto& e : audio().getPlayingEffects())
            if (e.file == file) ids.insert(e.id);
    }

    // Its middle in the view.
    static bool fullyInView(TovlaScrollView* view, engine::Node* node) {
        return view->viewRectInWorld().containsPoint(centreOf(node));
    }

    engine::Scene* scene_ = nullptr;
    LegSpaScene* spa_ = nullptr;
    engine::Vec2 finger_;
};
