#pragma once
// The stockings and leg decorations: the girl stands in the heel and strap of
// the shoe making, a grid below her shows stockings or leg decorations. A tap
// dresses her leg; with a stocking and a decoration chosen the next button
// leads to the end scene.

#include <vector>

#include "DressingScene.h"
#include "ItemGrid.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class StockingScene : public DressingScene {
public:
    enum Category { kStockings = 1, kLegDecorations = 2 };

    // A new scene holding one StockingScene layer; null when the set-up fails.
    static engine::Scene* scene();
    static StockingScene* create();
    bool init() override;
    const char* kindName() const override { return "StockingScene"; }

    void addCharacter();
    void setGridStructure();
    void addButtonsOnTop();
    // Fills the grid with a catalogue list, laid out for the current category.
    void populateScrollView(const std::vector<BaseItem*>& list);

    // The category buttons.
    void onStockingsItemClick();
    void onLegDecoItemClick();
    // Taps on the grid's boxes.
    void stockingsItemClick(engine::MenuItem* box);
    void legDecoItemClick(engine::MenuItem* box);

    void playRandomSound();
    void nextBtnPressed() override;
    void prevBtnPressed() override;

    int getCategory() const { return category_; }
    engine::Sprite* getGirl() const { return girl_; }
    // Null until the first stocking is chosen.
    engine::Sprite* getStockingPicture() const { return stockingPicture_; }
    engine::Sprite* getDecorationPicture() const { return decorationPicture_; }
    const ItemGrid& getGrid() const { return grid_; }

private:
    friend class BaseScene;
    StockingScene() = default;
    void switchCategory(Category category, const char* voiceOver);
    // Steps shared by both taps: the tapped item, unlocked, after its event and
    // the sparkles; null when the tap changes nothing.
    BaseItem* chosenItem(engine::MenuItem* box);
    void afterChoice();

    Character* character_ = nullptr;  // non-owning: a catalogue item
    engine::Sprite* girl_ = nullptr;  // non-owning: these nodes live in the scene's tree
    engine::Sprite* stockingPicture_ = nullptr;
    engine::Sprite* decorationPicture_ = nullptr;
    engine::Menu* categoryMenu_ = nullptr;
    int category_ = kStockings;
    ItemGrid grid_;
};
