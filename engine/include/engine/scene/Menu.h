#pragma once
// A layer of menu items that turns taps into item call-backs.
//
// A menu is a targeted touch handler at TouchDispatcher::kMenuPriority that
// swallows what it claims. It claims a touch only when the touch begins on an
// enabled, visible item of an enabled menu that is shown (visible through
// every ancestor), on a part of the item the player can see: inside the
// window and every scroll view above it. The item looks selected while the
// finger is on it; the call-back runs when the touch ends on that same item.
// Ending elsewhere, or a cancel, runs nothing.
//
// Inside a ScrollView, a touch on an item that moves past the scroll view's
// drag slop is handed to the nearest enclosing scroll view as a drag: the item
// is unselected, its tap is off, and the menu forwards the rest of the touch.
//
// A new menu sits at the window's centre: items at (0, 0) show there.

#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class ScrollView;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    static Menu* create() { return createWithArray(std::vector<MenuItem*>{}); }
    template <class... Items>
    static Menu* create(Items*... items) {
        return createWithArray(std::vector<MenuItem*>{items...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithArray(const std::vector<Ptr<MenuItem>>& items);

    // A disabled menu claims no touches.
    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }

    // Lines the items up, centred on the menu's origin, in drawing order.
    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    void onExit() override;
    const char* kindName() const override { return "Menu"; }

protected:
    Menu();

private:
    // The topmost enabled, visible item under a window point.
    MenuItem* itemAt(Vec2 world);
    // On the item's box and on a part of it the player can see (not clipped away).
    bool isOnItem(const MenuItem* item, Vec2 world) const;
    std::vector<MenuItem*> itemsInDrawingOrder();
    void stopTracking();

    bool enabled_ = true;
    bool tracking_ = false;
    int touchId_ = 0;             // the touch being tracked, while tracking
    Ptr<MenuItem> tracked_;       // the item the touch began on
    Ptr<ScrollView> scrollView_;  // the enclosing scroll view, for the touch's length
    bool handedOver_ = false;     // the touch is now the scroll view's drag
};

}  // namespace engine
