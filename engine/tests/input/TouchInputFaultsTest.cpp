// Touches a platform should never send, and the dispatcher must survive:
// points that are no number or infinite, and a finger that begins twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Transitions.h"

using namespace engine;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// A standard layer that notes every phase with the touch's location.
class PhaseLog : public Layer {
public:
    static PhaseLog* create() { return pooled(new PhaseLog()); }
    void touchesBegan(const TouchSet& s) override { note("began", s); }
    void touchesMoved(const TouchSet& s) override { note("moved", s); }
    void touchesEnded(const TouchSet& s) override { note("ended", s); }
    void touchesCancelled(const TouchSet& s) override { note("cancelled", s); }
    void keyBackClicked() override { lines.push_back("back"); }
    std::vector<std::string> lines;

private:
    void note(const char* phase, const TouchSet& s) {
        for (Touch* t : s) {
            char line[96];
            std::snprintf(line, sizeof line, "%s %d %g,%g", phase, t->getId(), t->getLocation().x, t->getLocation().y);
            lines.push_back(line);
        }
    }
};

class TouchInputFaultsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene_ = runScene();
        layer_ = PhaseLog::create();
        layer_->setTouchEnabled(true);
        scene_->addChild(layer_);
        auto* look = Node::create();
        look->setContentSize({100, 50});
        auto* item = MenuItemSprite::create(look, nullptr, [this](MenuItem*) { ++taps_; });
        item->setPosition(kButton);
        menu_ = Menu::create(item);
        menu_->setPosition(0, 0);
        scene_->addChild(menu_);
    }
    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    void tap(Vec2 p, int id = 1) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }

    static constexpr Vec2 kButton{200, 300};
    Scene* scene_ = nullptr;
    PhaseLog* layer_ = nullptr;
    Menu* menu_ = nullptr;
    int taps_ = 0;
};

TEST_F(TouchInputFaultsTest, ATouchCannotBeginAtAPointThatIsNoPlace) {
    const Vec2 bad[] = {{kNaN, 10}, {10, kNaN}, {kInf, 10}, {10, -kInf}, {kNaN, kNaN}};
    for (Vec2 p : bad) {
        touches().touchBegan(4, p);
        touches().touchMoved(4, {20, 20});
        touches().touchEnded(4, {20, 20});
    }
    EXPECT_EQ(layer_->lines, std::vector<std::string>{});
    tap(kButton);
    EXPECT_EQ(taps_, 1);
}

TEST_F(TouchInputFaultsTest, AMoveToNoPlaceIsDroppedAndAnEndThereCancelsWhereTheTouchWas) {
    touches().touchBegan(2, {10, 20});
    touches().touchesMoved({{2, {kNaN, 5}}, {3, {1, 1}}});
    touches().touchMoved(2, {30, 40});
    touches().touchEnded(2, {kInf, kNaN});
    EXPECT_EQ(layer_->lines, (std::vector<std::string>{"began 2 10,20", "moved 2 30,40", "cancelled 2 30,40"}));

    // On a button: an end at no place is no tap, and the button is free again.
    touches().touchBegan(1, kButton);
    touches().touchEnded(1, {kNaN, kNaN});
    EXPECT_EQ(taps_, 0);
    touches().touchCancelled(1, kButton);  // already gone: nothing more
    tap(kButton);
    EXPECT_EQ(taps_, 1);
}

TEST_F(TouchInputFaultsTest, AFingerThatBeginsAgainCancelsItsFirstTouchSoTheMenuLetsGo) {
    touches().touchBegan(1, kButton);
    touches().touchBegan(1, {600, 600});
    touches().touchEnded(1, {600, 600});
    EXPECT_EQ(taps_, 0) << "the first touch was never lifted on the button";
    EXPECT_EQ(layer_->lines, (std::vector<std::string>{"began 1 600,600", "ended 1 600,600"}))
        << "the menu swallows the touch on its button and its cancel";
    tap(kButton);
    EXPECT_EQ(taps_, 1) << "the menu no longer tracks the lost touch";
}

TEST_F(TouchInputFaultsTest, ACancelWithNoPlaceStillCancelsTheTouch) {
    touches().touchBegan(5, {50, 60});
    touches().touchCancelled(5, {kNaN, kInf});
    touches().touchCancelled(6, {kNaN, kInf});  // never began
    EXPECT_EQ(layer_->lines, (std::vector<std::string>{"began 5 50,60", "cancelled 5 50,60"}));
}

// While one scene gives way to another, from the replace call to the end of
// the transition, neither scene takes a new touch or a key; a touch already
// down still ends.
TEST_F(TouchInputFaultsTest, NoNewTouchOrKeyWhileTheSceneIsBeingReplaced) {
    layer_->setKeypadEnabled(true);
    touches().touchBegan(2, {10, 10});
    director().replaceScene(TransitionFade::create(0.5f, Scene::create()));
    tap(kButton);
    director().getKeypadDispatcher().dispatch(DeviceKey::Back);
    for (int frame = 0; frame < 29; ++frame) {
        director().mainLoop();
        ASSERT_NE(dynamic_cast<TransitionScene*>(director().getRunningScene()), nullptr) << frame;
        tap(kButton);
        touches().touchBegan(3, {20, 20});
    }
    touches().touchEnded(2, {12, 12});
    EXPECT_EQ(taps_, 0);
    // The touch already down when the change started was cancelled then: its lift ends nothing.
    EXPECT_EQ(layer_->lines, (std::vector<std::string>{"began 2 10,10", "cancelled 2 10,10"}));
    frames(2);
    EXPECT_EQ(dynamic_cast<TransitionScene*>(director().getRunningScene()), nullptr) << "the fade is over";
    // The new scene takes touches as soon as it runs on its own.
    auto* after = PhaseLog::create();
    after->setTouchEnabled(true);
    director().getRunningScene()->addChild(after);
    touches().touchBegan(4, {30, 30});
    EXPECT_EQ(after->lines, std::vector<std::string>{"began 4 30,30"});
}

}  // namespace
