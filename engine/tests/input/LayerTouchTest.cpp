// Touch order between layers and menus, layer registration, device keys and colour layers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"

using namespace engine;

namespace {

// Records what reaches it; claims targeted touches as a plain layer does.
class RecordingLayer : public Layer {
public:
    static RecordingLayer* create(std::string name, std::vector<std::string>* log) {
        return pooled(new RecordingLayer(std::move(name), log));
    }
    bool touchBegan(Touch* t) override {
        // Logged before the base class decides on the claim, so an entry means the touch was
        // offered, not that it was taken.
        log_->push_back(name_ + ":began");
        return Layer::touchBegan(t);
    }
    void touchEnded(Touch*) override { log_->push_back(name_ + ":ended"); }
    void touchesBegan(const TouchSet& set) override {
        // One entry per touch, with its id, so these lines can't be mistaken for the targeted
        // ones.
        for (Touch* t : set) log_->push_back(name_ + ":set-began#" + std::to_string(t->getId()));
    }
    void touchesEnded(const TouchSet& set) override {
        for (Touch* t : set) log_->push_back(name_ + ":set-ended#" + std::to_string(t->getId()));
    }
    void keyBackClicked() override { log_->push_back(name_ + ":back"); }
    void keyMenuClicked() override { log_->push_back(name_ + ":menu"); }

private:
    RecordingLayer(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    std::vector<std::string>* log_;
};

Node* look(float w, float h) {
    Node* n = Node::create();
    n->setContentSize({w, h});
    return n;
}

class TouchOrderTest : public EngineFixture {
protected:
    TouchDispatcher& touches() { return director().getTouchDispatcher(); }
    // Both events use the same id and point, so the touch ends where it began. Different ids let a
    // test keep fingers apart.
    void tap(Vec2 p, int id = 1) {
        touches().touchBegan(id, p);
        touches().touchEnded(id, p);
    }
    // A menu at the origin with one 100×50 item centred on `at`, counting its taps.
    Menu* addMenu(Node* parent, Vec2 at, int* taps) {
        // The counter is reached through a raw pointer, so it must outlive the item.
        auto* item = MenuItemSprite::create(look(100, 50), nullptr, [taps](MenuItem*) { ++*taps; });
        item->setPosition(at);
        auto* menu = Menu::create(item);
        menu->setPosition(0, 0);
        parent->addChild(menu);
        return menu;
    }
    // A targeted layer as a modal gate sets itself up.
    RecordingLayer* addTargeted(Node* parent, const std::string& name, int priority, bool swallows) {
        auto* layer = RecordingLayer::create(name, &log);
        layer->setTouchMode(Layer::TouchMode::Targeted);
        layer->setTouchPriority(priority);
        layer->setSwallowsTouches(swallows);
        // The layer is not on stage yet, so it registers only when its parent is running, with
        // mode, priority and swallowing already set.
        layer->setTouchEnabled(true);
        parent->addChild(layer);
        return layer;
    }
    // Sets no touch mode: by default a layer gets its touches in sets through touchesBegan and
    // touchesEnded.
    RecordingLayer* addStandard(Node* parent, const std::string& name) {
        auto* layer = RecordingLayer::create(name, &log);
        layer->setTouchEnabled(true);
        parent->addChild(layer);
        return layer;
    }
    std::vector<std::string> log;
};

TEST_F(TouchOrderTest, ASwallowingGateAtTheLowestPriorityTakesMenuTouchesUntilSwitchedOff) {
    Scene* scene = runScene();
    int taps = 0;
    addMenu(scene, {200, 300}, &taps);
    addStandard(scene, "screen");
    // Added first, so drawn below the menu: priority alone must put it first.
    auto* gate = addTargeted(scene, "gate", INT_MIN + 1, true);
    // Puts the gate under its siblings, so drawing order can't be the reason it goes first.
    scene->reorderChild(gate, -1);

    tap({200, 300});
    // This point is off the item. The screen layer would log the touch if the gate let it through.
    tap({600, 900});
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"gate:began", "gate:ended", "gate:began", "gate:ended"}));

    log.clear();
    gate->setTouchEnabled(false);
    tap({200, 300});
    // The item spans 150..250 by 275..325, so the tap is on it, and with the gate off the menu is
    // reached.
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(log.empty()) << "the menu swallowed the tap";
}

TEST_F(TouchOrderTest, EqualPrioritiesGoToTheNodeDrawnOnTopFirst) {
    Scene* scene = runScene();
    auto* lower = addTargeted(scene, "lower", 0, true);
    addTargeted(scene, "upper", 0, true);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"upper:began", "upper:ended"}));

    log.clear();
    // Raising a node that is already registered must change the touch order without registering it
    // again.
    scene->reorderChild(lower, 5);
    tap({10, 10});
    EXPECT_EQ(log, (std::vector<std::string>{"lower:began", "lower:ended"}));
}

TEST_F(TouchOrderTest, OfTwoOverlappingMenusTheOneOnTopTakesTheTap) {
    Scene* scene = runScene();
    int below = 0, above = 0;
    Menu* first = addMenu(scene, {300, 300}, &below);
    addMenu(scene, {300, 300}, &above);
    tap({300, 300});
    EXPECT_EQ(below, 0);
    EXPECT_EQ(above, 1);
    // Raises the first menu over the second. The next tap then goes to it alone, so the other
    // count stays at 1.
    scene->reorderChild(first, 1);
    tap({300, 300});
    EXPECT_EQ(below, 1);
    EXPECT_EQ(above, 1);
}

TEST_F(TouchOrderTest, StandardHandlersGetOnlyTheTouchesNobodySwallowed) {
    Scene* scene = runScene();
    int taps = 0;
    addMenu(scene, {200, 300}, &taps);
    // Drawn above the menu, yet it logs only one touch: the menu is asked before priority 0 and
    // swallows finger 1, so the watcher gets finger 2 alone.
    addTargeted(scene, "watcher", 0, false);  // claims without swallowing
    addStandard(scene, "screen");

    // One finger on the item, one beside it, in the same event.
    touches().touchesBegan({{1, {200, 300}}, {2, {600, 600}}});
    touches().touchesEnded({{1, {200, 300}}, {2, {600, 600}}});
    EXPECT_EQ(taps, 1);
    // Finger 2 is claimed by the watcher but not swallowed, so it reaches the screen layer as
    // well. Targeted handlers come before standard ones, both when touches begin and when they
    // end.
    EXPECT_EQ(log,
              (std::vector<std::string>{"watcher:began", "screen:set-began#2", "watcher:ended", "screen:set-ended#2"}));
}

TEST_F(TouchOrderTest, ALayerTakesTouchesOnlyWhileRunningAndEnabled) {
    Scene* scene = runScene();
    // The strong reference keeps the layer alive after it leaves its parent, so the dispatcher can
    // still be asked about it.
    Ptr<RecordingLayer> layer = RecordingLayer::create("layer", &log);
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touches().hasHandler(layer.get())) << "not on stage yet";
    scene->addChild(layer);
    EXPECT_TRUE(touches().hasHandler(layer.get()));
    layer->setTouchEnabled(false);
    EXPECT_FALSE(touches().hasHandler(layer.get()));
    layer->setTouchEnabled(true);
    tap({5, 5});
    layer->removeFromParent();
    EXPECT_FALSE(touches().hasHandler(layer.get()));
    tap({5, 5});
    // Only the first tap is recorded, as the second comes after the layer has left the scene.
    EXPECT_EQ(log, (std::vector<std::string>{"layer:set-began#1", "layer:set-ended#1"}));
}

TEST_F(TouchOrderTest, ChangingPriorityWhileRunningReordersTheHandlers) {
    Scene* scene = runScene();
    auto* early = addTargeted(scene, "early", -10, true);
    auto* late = addTargeted(scene, "late", 10, true);
    tap({1, 1});
    // Lower numbers go first, so -20 moves this layer ahead of the one at -10, which was first
    // until now.
    late->setTouchPriority(-20);
    tap({1, 1});
    // With swallowing off in both layers, the third tap reaches each of them, in priority order
    // for the beginning and again for the end.
    early->setSwallowsTouches(false);
    late->setSwallowsTouches(false);
    tap({1, 1});
    EXPECT_EQ(log, (std::vector<std::string>{"early:began", "early:ended", "late:began", "late:ended", "late:began",
                                             "early:began", "late:ended", "early:ended"}));
    EXPECT_EQ(early->getTouchPriority(), -10);
}

using KeypadTest = TouchOrderTest;

TEST_F(KeypadTest, DeviceKeysReachOnlyLayersOfTheRunningSceneThatEnabledThem) {
    Scene* scene = runScene();
    auto* listening = RecordingLayer::create("listening", &log);
    listening->setKeypadEnabled(true);
    scene->addChild(listening);
    scene->addChild(RecordingLayer::create("deaf", &log));
    Ptr<RecordingLayer> removed = RecordingLayer::create("removed", &log);
    // Enabled before it joins the scene and never switched off: leaving the scene alone must end
    // its registration.
    removed->setKeypadEnabled(true);
    scene->addChild(removed);
    removed->removeFromParent();
    Ptr<Scene> offStage = Scene::create();
    auto* outside = RecordingLayer::create("outside", &log);
    // Enabling keys in a scene that is not running registers nothing yet; the wish is kept until
    // that scene runs.
    outside->setKeypadEnabled(true);
    offStage->addChild(outside);

    auto& keys = director().getKeypadDispatcher();
    keys.dispatch(DeviceKey::Back);
    keys.dispatch(DeviceKey::Menu);
    EXPECT_EQ(log, (std::vector<std::string>{"listening:back", "listening:menu"}));
    EXPECT_FALSE(keys.hasHandler(removed.get()));
    EXPECT_FALSE(keys.hasHandler(outside));

    // Once the scene is replaced its layers hear nothing.
    log.clear();
    director().replaceScene(offStage);
    // Runs a frame before the next key, so the check does not rely on the scene changing at once.
    frames(1);
    keys.dispatch(DeviceKey::Back);
    // The layer enabled earlier off stage now hears the key, and the old scene's layer is silent.
    EXPECT_EQ(log, (std::vector<std::string>{"outside:back"}));
}

using LayerColorTest = EngineFixture;

// The result points into the list's own commands, so fetch it again after each drawn frame and do
// not keep the old pointers.
std::vector<const DrawCommand*> quads(const DrawList& list) {
    std::vector<const DrawCommand*> out;
    for (auto& c : list.commands())
        if (c.kind == DrawCommand::Kind::Quad) out.push_back(&c);
    return out;
}

TEST_F(LayerColorTest, FillsItsContentSizeWithItsColourAndOpacity) {
    Scene* scene = runScene();
    auto* layer = LayerColor::create({10, 20, 30, 128}, 300, 200);
    layer->setPosition(40, 50);
    scene->addChild(layer);
    frames(1);
    auto q = quads(director().getDrawList());
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->texture, nullptr);
    EXPECT_EQ(q[0]->size, Size(300, 200));
    EXPECT_EQ(q[0]->color, Color4B(10, 20, 30, 128));
    // The quad keeps its local size; the position comes from the transform, which moves the
    // rectangle to 40, 50.
    EXPECT_EQ(q[0]->transform.applyToRect({0, 0, 300, 200}), Rect(40, 50, 300, 200));
    // Without a given size the layer takes 768 by 1024.
    EXPECT_EQ(LayerColor::create({0, 0, 0, 255})->getContentSize(), Size(768, 1024));
}

TEST_F(LayerColorTest, AtOpacityZeroItDrawsNothingButItsChildrenStillDraw) {
    Scene* scene = runScene();
    auto* clear = LayerColor::create({0, 0, 0, 0});
    auto* child = LayerColor::create({255, 0, 0, 255}, 20, 10);
    clear->addChild(child);
    scene->addChild(clear);
    frames(1);
    auto q = quads(director().getDrawList());
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0]->size, Size(20, 10));
    // The child keeps full opacity under a parent at zero, so a layer's opacity is not passed down
    // to its children.
    EXPECT_EQ(q[0]->color, Color4B(255, 0, 0, 255));

    // Fading the layer in brings its own fill back, under the child.
    clear->setOpacity(1);
    frames(1);
    q = quads(director().getDrawList());
    // An opacity of 1 is the smallest that is not zero, and it is enough for the fill to be drawn.
    ASSERT_EQ(q.size(), 2u);
    // The list is in drawing order, so the parent's fill comes first and lies under the child.
    EXPECT_EQ(q[0]->size, Size(768, 1024));
    EXPECT_EQ(q[1]->size, Size(20, 10));
}

}  // namespace
