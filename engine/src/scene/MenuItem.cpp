/*
 * Implements the pressable entries of a menu: a call-back plus selected and enabled flags, with
 * two variants that show these flags on screen. MenuItemSprite switches between up to three child
 * nodes, while MenuItemLabel zooms and recolours a single one. Both override the state setters and
 * call the base version, and the order of the two steps matters. In both, the content size is
 * copied from a child node and is the area that takes touches.
 */
#include "engine/scene/MenuItem.h"

#include "engine/core/Log.h"

namespace engine {

// --- MenuItem

MenuItem* MenuItem::create(Callback callback) { return pooled(new MenuItem(std::move(callback))); }

MenuItem::MenuItem(Callback callback) : callback_(std::move(callback)) { setAnchorPoint({0.5f, 0.5f}); }

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The call-back may drop the last reference to the item or replace itself.
    Ptr<MenuItem> keep(this);
    Callback run = callback_;
    run(this);
}

void MenuItem::selected() { selected_ = true; }
void MenuItem::unselected() { selected_ = false; }
void MenuItem::setEnabled(bool on) { enabled_ = on; }

// Testing in the item's own space follows its rotation and scale, so a zoomed label is also larger
// to touch.
bool MenuItem::containsWorldPoint(Vec2 world) const {
    Size s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

// --- MenuItemSprite

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = pooled(new MenuItemSprite(std::move(callback)));
    item->setNormalImage(normal);
    item->setSelectedImage(selected);
    item->setDisabledImage(disabled);
    return item;
}

MenuItemSprite::MenuItemSprite(Callback callback) : MenuItem(std::move(callback)) { setCascadeOpacityEnabled(true); }

void MenuItemSprite::setNormalImage(Node* look) {
    replaceLook(normalLook_, look);
    // Only the normal look sets the size, and only here; a larger selected look does not widen the
    // touch area.
    setContentSize(normalLook_ ? normalLook_->getContentSize() : Size{});
}

void MenuItemSprite::setSelectedImage(Node* look) { replaceLook(selectedLook_, look); }
void MenuItemSprite::setDisabledImage(Node* look) { replaceLook(disabledLook_, look); }

void MenuItemSprite::replaceLook(Node*& slot, Node* look) {
    if (slot == look) return;
    // The same node may fill several slots of one item, but never belong to another node.
    if (look && look->getParent() && look->getParent() != this) {
        log("MenuItemSprite: ignored a look that already has another parent");
        return;
    }
    Node* old = slot;
    // The slot changes before the test below, so a node still used by another slot stays. With A
    // as both normal and selected look, setting B as selected keeps A as a child.
    slot = look;
    if (old && old != normalLook_ && old != selectedLook_ && old != disabledLook_) removeChild(old, true);
    if (look && look->getParent() != this) {
        look->setAnchorPoint({0, 0});
        look->setPosition(0, 0);
        addChild(look);
    }
    showLookForState();
}

void MenuItemSprite::showLookForState() {
    // Disabled outranks selected, and a missing look falls back to the normal one. Comparing
    // pointers keeps a node that fills several slots visible if any of them is the one shown.
    Node* shown = normalLook_;
    if (!isEnabled() && disabledLook_)
        shown = disabledLook_;
    else if (isEnabled() && isSelected() && selectedLook_)
        shown = selectedLook_;
    for (Node* look : {normalLook_, selectedLook_, disabledLook_})
        if (look) look->setVisible(look == shown);
}

void MenuItemSprite::selected() {
    // The flag goes first, since showLookForState reads it.
    MenuItem::selected();
    showLookForState();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    showLookForState();
}

void MenuItemSprite::setEnabled(bool on) {
    MenuItem::setEnabled(on);
    showLookForState();
}

// --- MenuItemLabel

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    return pooled(new MenuItemLabel(label, std::move(callback)));
}

MenuItemLabel::MenuItemLabel(Node* label, Callback callback) : MenuItem(std::move(callback)) {
    setCascadeOpacityEnabled(true);
    setLabel(label);
}

void MenuItemLabel::setLabel(Node* label) {
    if (label == label_) return;
    if (label && label->getParent()) {
        log("MenuItemLabel: ignored a label that already has a parent");
        return;
    }
    if (label_) removeChild(label_, true);
    label_ = label;
    if (!label_) {
        setContentSize({});
        return;
    }
    label_->setAnchorPoint({0, 0});
    label_->setPosition(0, 0);
    addChild(label_);
    setContentSize(label_->getContentSize());
    // Remembers the new label's own colour, so that enabling the item later restores it and not
    // the previous label's.
    if (!isEnabled()) {
        enabledColor_ = label_->getColor();
        label_->setColor(disabledColor_);
    }
}

void MenuItemLabel::setDisabledColor(Color3B c) {
    disabledColor_ = c;
    if (label_ && !isEnabled()) label_->setColor(c);
}

void MenuItemLabel::selected() {
    // The check stops a repeated call from zooming twice and saving the zoomed scale as the normal
    // one.
    if (!isSelected()) {
        unselectedScaleX_ = getScaleX();
        unselectedScaleY_ = getScaleY();
        setScaleX(unselectedScaleX_ * kSelectedZoom);
        setScaleY(unselectedScaleY_ * kSelectedZoom);
    }
    MenuItem::selected();
}

void MenuItemLabel::unselected() {
    // Brings back the saved scale; a scale set while the item was selected is lost.
    if (isSelected()) {
        setScaleX(unselectedScaleX_);
        setScaleY(unselectedScaleY_);
    }
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool on) {
    // Acts on a change only: a second disable would save disabledColor_ as the enabled colour. The
    // base call comes last because this test needs the old flag.
    if (on != isEnabled() && label_) {
        if (on) {
            label_->setColor(enabledColor_);
        } else {
            enabledColor_ = label_->getColor();
            label_->setColor(disabledColor_);
        }
    }
    MenuItem::setEnabled(on);
}

}  // namespace engine
