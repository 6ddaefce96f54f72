#pragma once
// The shoe making: the girl's shoe at the top, a grid of heels, straps or
// add-ons below it. Heels and straps go onto the shoe and into the player
// record; add-ons drop in the middle of the screen, can be dragged about and
// thrown into the dustbin. With a heel and a strap chosen the next button
// leads to the stockings.

#include <vector>

#include "DressingScene.h"
#include "ItemGrid.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class ShoesMaking : public DressingScene {
public:
    enum Category { kAdons = 1, kHeels = 2, kStraps = 3 };

    // A new scene holding one ShoesMaking layer; null when the set-up fails.
    static engine::Scene* scene();
    static ShoesMaking* create();
    bool init() override;
    const char* kindName() const override { return "ShoesMaking"; }

    void addCharacter();
    void setGridStructure();
    void addButtonsOnTop();
    // Fills the grid with a catalogue list, laid out for the current category.
    void populateScrollView(const std::vector<BaseItem*>& list);

    // The category buttons.
    void onHeelsItemClick();
    void onStarpsItemClick();
    void onAdonsItemClick();
    // Taps on the grid's boxes.
    void heelsItemClick(engine::MenuItem* box);
    void starpsItemClick(engine::MenuItem* box);
    void adonsItemClick(engine::MenuItem* box);

    void playRandomSound();
    void nextBtnPressed() override;
    void prevBtnPressed() override;

    // Dragging the placed add-ons. The layer takes one touch at a time, one
    // that begins on a placed add-on where it shows, and keeps it from
    // everything else: the add-on follows that finger alone, and the grid
    // does not scroll with it. The layer stands where the add-ons are drawn,
    // so a menu drawn over them (the grid, the frame's buttons) comes first
    // and a category button under one comes after it.
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    engine::Node* touchHandlerNode() override;
    // A screen that leaves lets go of the add-on.
    void onExit() override;

    int getCategory() const { return category_; }
    engine::Sprite* getGirl() const { return girl_; }
    engine::Sprite* getHeelPicture() const { return heelPicture_; }
    engine::Sprite* getStrapPicture() const { return strapPicture_; }
    engine::Sprite* getDustbin() const { return dustbin_; }
    const ItemGrid& getGrid() const { return grid_; }
    // One picture per placed add-on, index for index with the player's list.
    const std::vector<engine::Ptr<engine::Sprite>>& getPlacedAdonPictures() const { return adonPictures_; }
    int getDraggedIndex() const { return draggedIndex_; }

private:
    friend class BaseScene;
    ShoesMaking() = default;
    void switchCategory(Category category, const char* voiceOver);
    // A heel or strap tap (`part` kHeels or kStraps): the chosen part goes onto the shoe.
    void partItemClick(engine::MenuItem* box, Category part);
    void throwAwayDragged();
    engine::Vec2 inBackground(const engine::Touch* touch) const;

    Character* character_ = nullptr;  // non-owning: a catalogue item
    engine::Sprite* girl_ = nullptr;  // non-owning: these nodes live in the scene's tree
    engine::Sprite* heelPicture_ = nullptr;
    engine::Sprite* strapPicture_ = nullptr;
    engine::Sprite* dustbin_ = nullptr;
    engine::Menu* categoryMenu_ = nullptr;
    int category_ = kHeels;
    ItemGrid grid_;
    std::vector<engine::Ptr<engine::Sprite>> adonPictures_;
    bool dragging_ = false;
    int draggedIndex_ = -1;
};
