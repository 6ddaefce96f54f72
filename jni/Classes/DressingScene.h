#pragma once
// What the shoe making, the stockings and the end scene share on top of the
// scene frame: where they put the frame's buttons, the next button's entrance,
// the girl's shoe parts and stocking, the sparkles on her and the delight
// voice-over.

#include <string>

#include "BaseScene.h"
#include "Character.h"
#include "Player.h"
#include "Stocking.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/Sprite.h"

class DressingScene : public BaseScene {
public:
    // The stocking's picture from the set drawn for this girl; "" for a girl
    // that has no stocking set (only the catalogue's two girls have one).
    static std::string stockingPictureFor(const Character* girl, const Stocking& stocking);

protected:
    // An image menu item showing one picture for its normal and its pressed look.
    static engine::MenuItemSprite* imageItem(const std::string& picture, engine::MenuItem::Callback callback);

    // Camera and menu buttons to y = 0.85 bh; home, sound and replay to the
    // menu button's y. Their x stays.
    void raiseBaseButtons();
    // Back button to (0.11 W, 0.8 bh), next button to (0.89 W, 0.8 bh), both hidden.
    void placeNavButtons();
    // The grid screens' closing steps: the common buttons raised, the next and
    // back buttons placed.
    void addGridScreenButtons();
    // Shows the hidden next button swinging between its x and x2 at its height.
    void showNextButton(float x2);
    bool isNextButtonHidden() const;

    // The chosen heel and strap drawn on the standing girl, scaled to 0.63;
    // the heel's height on her differs between the screens.
    static void addShoeParts(engine::Sprite* girl, const Player& player, float heelHeight);
    // The chosen stocking on the girl, under her shoe parts; null when there is none.
    static engine::Sprite* addStocking(engine::Sprite* girl, const Character* character, const Stocking& stocking);
    // A short burst of stars at the girl's feet.
    static void sparkle(engine::Node* girl);
    // One of the three delight voice-overs "Sounds/vo_ah_1.wav" to "_3".
    static void playDelightVoiceOver();
};
