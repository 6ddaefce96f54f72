// A touch ends with its screen: a screen change, the background and a modal
// layer opening over it cancel a touch in progress; its handlers get one
// cancel and never an end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

using namespace engine;

namespace {

// Writes every step it gets into a shared log, as "<name> <step> <finger>".
class Owner : public Layer {
public:
    static Owner* create(std::string name, std::vector<std::string>* log, TouchMode mode) {
        return pooled(new Owner(std::move(name), log, mode));
    }
    // A targeted owner claims the touches that begin in this window rectangle.
    Rect claimed{0, 0, 768, 1024};
    bool touchBegan(Touch* t) override {
        if (!claimed.containsPoint(t->getLocation())) return false;
        note("began", t);
        return true;
    }
    void touchMoved(Touch* t) override { note("moved", t); }
    void touchEnded(Touch* t) override { note("ended", t); }
    void touchCancelled(Touch* t) override { note("cancelled", t); }
    void touchesBegan(const TouchSet& s) override { noteAll("began", s); }
    void touchesMoved(const TouchSet& s) override { noteAll("moved", s); }
    void touchesEnded(const TouchSet& s) override { noteAll("ended", s); }
    void touchesCancelled(const TouchSet& s) override { noteAll("cancelled", s); }

private:
    Owner(std::string name, std::vector<std::string>* log, TouchMode mode) : name_(std::move(name)), log_(log) {
        setTouchMode(mode);
        setTouchEnabled(true);
    }
    void note(const char* step, Touch* t) { log_->push_back(name_ + " " + step + " " + std::to_string(t->getId())); }
    void noteAll(const char* step, const TouchSet& s) {
        for (Touch* t : s) note(step, t);
    }
    std::string name_;
    std::vector<std::string>* log_;
};

class TouchEndsWithScreenTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }
    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    Owner* addOwner(const char* name, Layer::TouchMode mode, int z = 0) {
        Owner* owner = Owner::create(name, &log, mode);
        scene->addChild(owner, z);
        return owner;
    }
    // A modal layer whose area is a 200×200 panel at `origin`, opened at z-order 10.
    Layer* openModal(Vec2 origin = {0, 0}) {
        auto* popup = Layer::create();
        auto* panel = Node::create();
        panel->setContentSize({200, 200});
        panel->setPosition(origin);
        popup->addChild(panel);
        popup->setModal(true, panel);
        scene->addChild(popup, 10);
        return popup;
    }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

using M = Layer::TouchMode;

enum class Event { ScreenChange, Background, ModalOpened };

struct EndsCase {
    const char* name;
    Event event;
    bool moved;  // the finger moved before the event
    Layer::TouchMode mode;
};

void PrintTo(const EndsCase& c, std::ostream* os) { *os << c.name; }

class TouchEndsCaseTest : public TouchEndsWithScreenTest, public ::testing::WithParamInterface<EndsCase> {};

TEST_P(TouchEndsCaseTest, TheOwnerGetsOneCancelAndNoEnd) {
    const EndsCase& c = GetParam();
    addOwner("owner", c.mode);
    touches().touchBegan(1, {100, 100});
    if (c.moved) touches().touchMoved(1, {120, 110});
    log.clear();

    switch (c.event) {
        case Event::ScreenChange:
            director().replaceScene(Scene::create());
            break;
        case Event::Background:
            director().pause();
            break;
        case Event::ModalOpened:
            openModal();
            break;
    }
    EXPECT_EQ(log, (std::vector<std::string>{"owner cancelled 1"}));
    // The finger lifts, or goes on moving: nothing of the touch is left.
    touches().touchMoved(1, {130, 110});
    touches().touchEnded(1, {130, 110});
    EXPECT_EQ(log, (std::vector<std::string>{"owner cancelled 1"}));
}

// Only a new touch counts after a cancel.
TEST_F(TouchEndsWithScreenTest, ACancelledFingerTapsNothingUntilItTouchesAgain) {
    addOwner("owner", M::Standard);
    touches().touchBegan(1, {100, 100});
    director().pause();
    director().resume();
    touches().touchEnded(1, {100, 100});
    touches().touchBegan(1, {200, 200});
    touches().touchEnded(1, {200, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"owner began 1", "owner cancelled 1", "owner began 1", "owner ended 1"}));
}

INSTANTIATE_TEST_SUITE_P(Events, TouchEndsCaseTest,
                         ::testing::Values(EndsCase{"ScreenChangeAfterBegan", Event::ScreenChange, false, M::Targeted},
                                           EndsCase{"ScreenChangeAfterMoved", Event::ScreenChange, true, M::Standard},
                                           EndsCase{"ScreenChangeStandardAfterBegan", Event::ScreenChange, false,
                                                    M::Standard},
                                           EndsCase{"BackgroundAfterBegan", Event::Background, false, M::Standard},
                                           EndsCase{"BackgroundAfterMoved", Event::Background, true, M::Targeted},
                                           EndsCase{"ModalOpenedAfterBegan", Event::ModalOpened, false, M::Standard},
                                           EndsCase{"ModalOpenedAfterMoved", Event::ModalOpened, true, M::Targeted}),
                         [](const auto& info) { return std::string(info.param.name); });

// The button's own touch ends as always and runs the tap; the other finger's
// touch is cancelled once that end is through.
TEST_F(TouchEndsWithScreenTest, TheTouchWhoseEndStartsTheChangeFinishesItAndTheOthersAreCancelled) {
    addOwner("screen", M::Standard);
    auto* look = Node::create();
    look->setContentSize({100, 100});
    auto* button = MenuItemSprite::create(look, nullptr, [this](MenuItem*) {
        log.push_back("tap");
        director().replaceScene(Scene::create());
    });
    button->setPosition(600, 600);
    auto* menu = Menu::create(button);
    menu->setPosition(0, 0);
    scene->addChild(menu, 5);

    touches().touchBegan(2, {100, 100});
    touches().touchBegan(1, {600, 600});
    touches().touchEnded(1, {600, 600});
    touches().touchEnded(2, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"screen began 2", "tap", "screen cancelled 2"}));
}

TEST_F(TouchEndsWithScreenTest, AModalLayerCancelsOnlyWhatItCoversAndLiesAbove) {
    addOwner("under", M::Standard, 0);
    addOwner("above", M::Targeted, 20);
    Owner* top = addOwner("top", M::Targeted, 30);
    top->setSwallowsTouches(true);
    top->claimed = {0, 0, 50, 50};
    touches().touchBegan(3, {20, 20});    // the top layer swallows it: it lies above the popup
    touches().touchBegan(1, {100, 100});  // the above layer claims it, and it does not swallow
    touches().touchBegan(2, {500, 500});  // beside the panel
    log.clear();
    openModal({0, 0});
    // Finger 1 also reaches the handler under the popup: its whole touch is cancelled.
    EXPECT_EQ(log, (std::vector<std::string>{"above cancelled 1", "under cancelled 1"}));
    log.clear();
    touches().touchMoved(2, {510, 500});
    touches().touchEnded(3, {20, 20});
    EXPECT_EQ(log, (std::vector<std::string>{"above moved 2", "under moved 2", "top ended 3"}));
}

}  // namespace
