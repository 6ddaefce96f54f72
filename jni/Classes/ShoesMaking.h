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

    // Dragging the placed add-ons.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    void touchesCancelled(const engine::TouchSet& touches) override;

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
    engine::Vec2 inBackground(const engine::TouchSet& touches) const;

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
