#pragma once
// The horizontal item grid of the shoe making and the stockings scene: a panel
// picture holding a bouncing scroll view, and in it one row of boxes laid from
// right to left, so the first item of a list sits at the right end of the row.
//
// The grid keeps its box menu items in the order of the list it shows; a box
// tapped is turned back into its item by its index.

#include <functional>
#include <string>
#include <vector>

#include "BaseItem.h"
#include "engine/core/Geometry.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

class ItemGrid {
public:
    // How a category lays out its row; n items, w0 the width of the first
    // item's grid picture.
    struct Layout {
        float startFactor;      // starting x: whole part of w0 × startFactor × n
        float containerFactor;  // container width: starting x × containerFactor
        float stepFactor;       // next x: whole part of (x − stepFactor × box width)
        bool lockBadge;         // locked items carry the lock badge
    };
    using Tap = std::function<void(engine::MenuItem* box)>;

    static constexpr const char* kBoxPicture = "4_ShoesMaker/grid_items/box.png";
    static constexpr const char* kLockPicture = "Grid/lock.png";
    // The row slides in from this far left (design points).
    static constexpr float kSlideInDistance = 1500;
    static constexpr float kSlideInSeconds = 1.5f;

    template <class T>
    static std::vector<BaseItem*> itemsOf(const std::vector<engine::Ptr<T>>& list) {
        std::vector<BaseItem*> items;
        items.reserve(list.size());
        for (const auto& item : list) items.push_back(item.get());
        return items;
    }

    // The panel on `parent` at z-order 10 and the scroll view inside it, with
    // its lower-left corner at `scrollOrigin` in the panel's space. False when
    // the panel picture cannot be loaded.
    bool build(engine::Node* parent, const std::string& panelPicture, engine::Vec2 panelPosition,
               engine::Vec2 scrollOrigin);
    // Fills the grid with the list: a new box menu in the scroll view, offset
    // (0, 0), the row sliding in from the left.
    void populate(const std::vector<BaseItem*>& items, const Layout& layout, const Tap& tap);
    // Empties the grid items and takes every box out of the box menu.
    void clear();
    // The shown list's item of a box; null for a box not in this grid.
    BaseItem* itemFor(const engine::MenuItem* box) const;

    engine::Sprite* panel() const { return panel_; }
    engine::ScrollView* scrollView() const { return scrollView_; }
    engine::Menu* menu() const { return menu_; }
    const std::vector<engine::Ptr<engine::MenuItem>>& boxes() const { return boxes_; }
    const std::vector<BaseItem*>& items() const { return items_; }

private:
    engine::MenuItem* makeBox(const BaseItem& item, bool lockBadge, const Tap& tap) const;

    // Non-owning: nodes of the scene's tree.
    engine::Sprite* panel_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Menu* menu_ = nullptr;
    std::vector<BaseItem*> items_;  // non-owning: the catalogue list shown
    std::vector<engine::Ptr<engine::MenuItem>> boxes_;
};
