/*
 * Holds the steps that several screens repeat: placing the frame's buttons, dressing the girl and
 * giving feedback. Positions are fractions of the background, the window or the girl's own size,
 * so they follow whatever size those have. The helpers test the nodes they are given and skip the
 * work when one is missing. Shoe parts, stocking and stars become children of the girl and so move
 * and scale with her.
 */
#include "DressingScene.h"

#include "ActionsManager.h"
#include "SoundManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

std::string DressingScene::stockingPictureFor(const Character* girl, const Stocking& stocking) {
    // The set is picked by the girl's standing picture, compared as a whole path. If that path
    // changes in the character data it must change here too, or the result is empty and
    // addStocking adds nothing.
    if (!girl) return {};
    std::string standing = girl->getStockingGirlImageName();
    if (standing == "Grid/Characters/Character_1/girl.png") return stocking.getGirl_first_InGameImageName();
    if (standing == "Grid/Characters/Character_2/girl.png") return stocking.getGirl_second_InGameImageName();
    return {};
}

MenuItemSprite* DressingScene::imageItem(const std::string& picture, MenuItem::Callback callback) {
    auto* look = Sprite::create(picture);
    // One sprite serves as both looks, so a press does not change the picture.
    return MenuItemSprite::create(look, look, std::move(callback));
}

void DressingScene::raiseBaseButtons() {
    // Without both the camera and the menu button nothing moves, not even the other three, which
    // take their height from the menu button.
    if (!cameraButton || !menuButton) return;
    cameraButton->setPositionY(0.85f * backgroundSize.height);
    menuButton->setPositionY(0.85f * backgroundSize.height);
    for (auto* button : {homeButton, soundButton, replayButton})
        if (button) button->setPositionY(menuButton->getPositionY());
}

void DressingScene::addGridScreenButtons() {
    addBaseButtons();
    // Comes after addBaseButtons because it moves only buttons that already exist; placeNavButtons
    // likewise skips a missing one.
    raiseBaseButtons();
    setNavButtons(true);
    placeNavButtons();
}

void DressingScene::placeNavButtons() {
    float width = Director::getInstance()->getWinSize().width;
    if (backButton) {
        backButton->setPosition(0.11f * width, 0.8f * backgroundSize.height);
        backButton->setVisible(false);
    }
    if (nextButton) {
        nextButton->setPosition(0.89f * width, 0.8f * backgroundSize.height);
        nextButton->setVisible(false);
    }
}

// False for a missing button as well as for a visible one, so true means there is a button to
// show.
bool DressingScene::isNextButtonHidden() const { return nextButton && !nextButton->isVisible(); }

void DressingScene::showNextButton(float x2) {
    if (!nextButton) return;
    // The place the button has now becomes one end of the swing, so it must be placed before this
    // call.
    Vec2 p = nextButton->getPosition();
    nextButton->setVisible(true);
    nextButton->runAction(ActionsManager::getRepeatingToFroAction(p.x, x2, p.y));
}

void DressingScene::addShoeParts(Sprite* girl, const Player& player, float heelHeight) {
    if (!girl) return;
    // Fractions are taken of the unscaled size. On a girl 200 by 400 with heelHeight 0.1255, the
    // heel goes to (62, 50.2) and the strap to (56, 72).
    Size g = girl->getContentSize();
    auto place = [girl](const std::string& picture, Vec2 at) {
        if (auto* part = Sprite::create(picture)) {
            part->setPosition(at);
            part->setScale(0.63f);
            girl->addChild(part, 5);
        }
    };
    if (player.selectedHeel)
        place(player.selectedHeel->getStockingHeelImageName(), {0.31f * g.width, heelHeight * g.height});
    if (player.selectedStrap)
        place(player.selectedStrap->getStockingStrapImageName(), {0.28f * g.width, 0.18f * g.height});
}

Sprite* DressingScene::addStocking(Sprite* girl, const Character* character, const Stocking& stocking) {
    if (!girl) return nullptr;
    std::string picture = stockingPictureFor(character, stocking);
    if (picture.empty()) {
        log("No stocking pictures for the girl %s", character ? character->imageName.c_str() : "(none)");
        return nullptr;
    }
    auto* sprite = Sprite::create(picture);
    if (!sprite) return nullptr;
    Size g = girl->getContentSize();
    sprite->setPosition(g.width / 2, g.height / 2);
    // Order 0 against 5 for the shoe parts keeps the stocking beneath them, whichever is added
    // first.
    girl->addChild(sprite, 0);
    return sprite;
}

void DressingScene::sparkle(Node* girl) {
    if (!girl) return;
    auto* stars = ParticleSystem::create("Particles/ColoredStars.plist");
    if (!stars) return;
    Size g = girl->getContentSize();
    stars->setPosition(0.5f * g.width, 0.1f * g.height);
    // Drawn for the design's scale, as the pictures are.
    stars->setScale(1.0f / Director::getInstance()->getContentScaleFactor());
    stars->setDuration(0.2f);
    // Each tap makes a new burst; spent ones go so they do not pile up on the girl.
    stars->setAutoRemoveOnFinish(true);
    girl->addChild(stars, 15);
}

void DressingScene::playDelightVoiceOver() {
    // The remainder is 0 to 2 and the added one makes it 1 to 3: a draw of 5 gives 5 % 3 + 1 = 3.
    unsigned n = random32() % 3 + 1;
    SoundManager::sharedSoundManager()->playVoiceOver("Sounds/vo_ah_" + std::to_string(n) + ".wav");
}
