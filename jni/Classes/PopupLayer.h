#pragma once
// The leg spa's tool palette: a panel at the left of the screen with a
// vertical scrolling list of item buttons and an up and a down arrow that
// step the list. A tap on a button in view reports its item to the opener.
// Locked items carry a lock badge; what a tap on one means is the opener's
// business.

#include <functional>
#include <type_traits>
#include <vector>

#include "BaseItem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {
class Menu;
class Sprite;
}  // namespace engine
class TovlaScrollView;

class PopupLayer : public engine::Layer {
public:
    using Items = std::vector<engine::Ptr<BaseItem>>;

    // The opener `target` (not owned) and two of its member operations: the
    // one told the chosen item, and a close call-back the palette keeps but
    // never calls. Either may be null. The list is built on entering the stage.
    template <class T>
    static PopupLayer* create(T* target, std::type_identity_t<void (T::*)(BaseItem*)> itemCallback,
                              std::type_identity_t<void (T::*)()> closeCallback, Items items) {
        ItemCallback onItem;
        if (target && itemCallback) onItem = [target, itemCallback](BaseItem* item) { (target->*itemCallback)(item); };
        std::function<void()> onClose;
        if (target && closeCallback) onClose = [target, closeCallback] { (target->*closeCallback)(); };
        return create(target, std::move(onItem), std::move(onClose), std::move(items));
    }

    ~PopupLayer() override;

    void setBackground();
    void setScrollView();
    // Builds a fresh list of buttons, drops it in and scrolls to its top.
    void populateScrollView();

    // The arrows: the content up (towards the later items) or down by 100
    // design units.
    void upButtonClicked(engine::MenuItem* sender);
    void downButtonClicked(engine::MenuItem* sender);
    // A tap on an item button.
    void menuItemCallback(engine::MenuItem* sender);

    void onEnter() override;
    const char* kindName() const override { return "PopupLayer"; }

    engine::Sprite* getGridBackground() const { return gridBackground_; }
    TovlaScrollView* getScrollView() const { return scrollView_; }
    engine::Menu* getListMenu() const { return listMenu_; }
    engine::Menu* getArrowMenu() const { return arrowMenu_; }
    engine::MenuItem* getUpButton() const { return upButton_; }
    engine::MenuItem* getDownButton() const { return downButton_; }
    const std::vector<engine::Ptr<engine::MenuItem>>& getItemButtons() const { return itemButtons_; }
    const Items& getItems() const { return items_; }
    engine::Ref* getTarget() const { return target_; }

private:
    using ItemCallback = std::function<void(BaseItem*)>;

    static PopupLayer* create(engine::Ref* target, ItemCallback itemCallback, std::function<void()> closeCallback,
                              Items items);
    PopupLayer(engine::Ref* target, ItemCallback itemCallback, std::function<void()> closeCallback, Items items);

    engine::Size windowSize_;
    // Non-owning: children of the popup's tree.
    engine::Sprite* gridBackground_ = nullptr;
    TovlaScrollView* scrollView_ = nullptr;
    engine::Menu* listMenu_ = nullptr;
    engine::Menu* arrowMenu_ = nullptr;
    engine::MenuItem* upButton_ = nullptr;
    engine::MenuItem* downButton_ = nullptr;
    std::vector<engine::Ptr<engine::MenuItem>> itemButtons_;
    engine::Ref* target_ = nullptr;  // non-owning: the opener
    ItemCallback itemCallback_;
    std::function<void()> closeCallback_;
    Items items_;
};
