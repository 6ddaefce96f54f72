#pragma once
// The first screen of the play loop: the two girls slide in and breathe; a tap
// on one makes her the player's girl and opens the leg spa.

#include <vector>

#include "BaseScene.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"

class CharacterSelectionScene : public BaseScene {
public:
    static constexpr float kAdDelaySeconds = 1.5f;
    static constexpr float kSpringDelaySeconds = 0.8f;

    static engine::Scene* scene();
    static CharacterSelectionScene* create();

    bool init() override;
    void init_helper();
    void setContent();
    void selectCharacter(engine::MenuItem* item);
    void blinkItem(engine::MenuItem* item);
    void endScene();
    void AdsDelayCallback();

    const char* kindName() const override { return "CharacterSelectionScene"; }

    // One item a girl, in the order of the game manager's character list.
    std::vector<engine::Ptr<engine::MenuItemImage>> items;
    engine::Menu* girlsMenu = nullptr;  // non-owning: on the background

private:
    friend class BaseScene;
    CharacterSelectionScene() = default;
};
