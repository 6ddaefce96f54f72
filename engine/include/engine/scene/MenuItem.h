#pragma once
// Items a Menu holds: a tappable node with an enabled flag, a selected look
// while a finger is on it, and a call-back that receives the item.

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem* sender)>;

    static MenuItem* create(Callback callback = nullptr);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    // Runs the call-back when the item is enabled.
    virtual void activate();

    // The menu calls these as a finger comes onto the item and leaves it.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }

    virtual void setEnabled(bool on);
    bool isEnabled() const { return enabled_; }

    // Whether a window point lies on the item's content rectangle.
    bool containsWorldPoint(Vec2 world) const;

    const char* kindName() const override { return "MenuItem"; }

protected:
    explicit MenuItem(Callback callback = nullptr);

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// An item shown by nodes of any kind: a normal look, an optional selected look
// (shown while selected) and an optional disabled look (shown while disabled).
// The looks are children placed over the item's content, which takes the
// normal look's size; one node may serve as several looks. The item cascades
// its opacity to them.
class MenuItemSprite : public MenuItem {
public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);

    // Replacing a look removes the old one from the item.
    void setNormalImage(Node* look);
    void setSelectedImage(Node* look);
    void setDisabledImage(Node* look);
    Node* getNormalImage() const { return normalLook_; }
    Node* getSelectedImage() const { return selectedLook_; }
    Node* getDisabledImage() const { return disabledLook_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

protected:
    // Subclasses that build their looks from other sources (picture files)
    // construct empty and then set the looks.
    explicit MenuItemSprite(Callback callback);

private:
    void replaceLook(Node*& slot, Node* look);
    void showLookForState();

    // Non-owning: the looks are children of the item.
    Node* normalLook_ = nullptr;
    Node* selectedLook_ = nullptr;
    Node* disabledLook_ = nullptr;
};

// An item shown by one node, its label, which it wraps as a child. The item
// takes the label's content size when the label is set. While selected it
// grows to kSelectedZoom times its scale; while disabled the label takes the
// disabled colour.
class MenuItemLabel : public MenuItem {
public:
    static constexpr float kSelectedZoom = 1.2f;

    static MenuItemLabel* create(Node* label, Callback callback = nullptr);

    void setLabel(Node* label);
    Node* getLabel() const { return label_; }
    void setDisabledColor(Color3B c);
    Color3B getDisabledColor() const { return disabledColor_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool on) override;

protected:
    MenuItemLabel(Node* label, Callback callback);

private:
    Node* label_ = nullptr;  // non-owning: a child of the item
    Color3B disabledColor_{126, 126, 126};
    Color3B enabledColor_;
    float unselectedScaleX_ = 1, unselectedScaleY_ = 1;
};

}  // namespace engine
