/*
 * Runs the stocking screen: two category buttons refill the grid, and a tap on a box puts a
 * stocking or a leg decoration on the girl and into the player record. Both tap handlers get their
 * item through chosenItem, which turns away empty and locked boxes, and end in afterChoice, which
 * brings up the next button once both choices are made. init reads the character from the record,
 * so one must have been selected earlier for the girl to appear.
 */
#include "StockingScene.h"

#include "ActionsManager.h"
#include "EndScene.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "ShoesMaking.h"
#include "SoundManager.h"
#include "engine/render/TextureCache.h"

using namespace engine;

namespace {
GameManager& game() { return *GameManager::sharedGameManager(); }
Player& player() { return *game().player; }
SoundManager& sounds() { return *SoundManager::sharedSoundManager(); }
}  // namespace

Scene* StockingScene::scene() { return sceneWith(create()); }

StockingScene* StockingScene::create() { return createScreen<StockingScene>(); }

bool StockingScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Stocking Screen");
    character_ = player().selectedCharacter;

    setBackground("5_StockingScene/bg_stock.png");
    addCharacter();
    // Touches on, though the screen itself answers none.
    setTouchEnabled(true);
    category_ = kStockings;
    setGridStructure();
    addButtonsOnTop();

    addGridScreenButtons();
    return true;
}

void StockingScene::addCharacter() {
    if (!background || !character_) return;
    Size b = backgroundSize;
    girl_ = Sprite::create(character_->getStockingGirlImageName());
    if (!girl_) return;
    Size g = girl_->getContentSize();
    girl_->setPosition(0.62f * b.width, b.height - g.height / 2);
    background->addChild(girl_);

    // Her back layer is drawn over her.
    if (auto* back = Sprite::create(character_->getStockingGirl_Back_ImageName())) {
        // The second value is her centre as it would be with her top at the design's top edge.
        // With a background 1000 high, a design 900 high and a girl 600 high, the first two
        // arguments are 700 and 600.
        float y = besidePart(girl_->getPositionY(), designSize.height - g.height / 2, 0.5f * designSize.height);
        // Sets the picture's right edge on the background's: at widths of 800 and 200 its centre
        // is at x 700.
        back->setPosition(b.width - back->getContentSize().width / 2, y);
        background->addChild(back, 1);
    }

    addShoeParts(girl_, player(), 0.13f);

    // Present from the start, transparent until the first decoration is chosen.
    if (!game().legDecorations.empty()) {
        // The first decoration merely gives the sprite a picture to start with. Nothing is
        // recorded; legDecoItemClick later swaps the texture and makes it opaque.
        decorationPicture_ = Sprite::create(game().legDecorations.front()->getInGameImageName());
        if (decorationPicture_) {
            decorationPicture_->setPosition(0.425f * g.width, 0.57f * g.height);
            decorationPicture_->setOpacity(0);
            girl_->addChild(decorationPicture_, 10);
        }
    }
}

void StockingScene::setGridStructure() {
    Size b = backgroundSize;
    grid_.build(background, "5_StockingScene/grid.png", {0.5f * b.width, 0.3f * b.height},
                {GameManager::getWidthAdjustedPoint(14), GameManager::getHeightAdjustedPoint(-10)});
    category_ = kStockings;
    sounds().playVoiceOver("Sounds/vo_select_stocking.wav");
    populateScrollView(ItemGrid::itemsOf(game().stockings));
}

// category_ picks the layout and the tap handler whatever the list holds, so setGridStructure and
// switchCategory both set it before they call this.
void StockingScene::populateScrollView(const std::vector<BaseItem*>& list) {
    if (category_ == kStockings)
        grid_.populate(list, {1.475f, 1.37f, 1.17f, true}, [this](MenuItem* box) { stockingsItemClick(box); });
    else
        grid_.populate(list, {0.705f, 1.3f, 1.17f, true}, [this](MenuItem* box) { legDecoItemClick(box); });
}

void StockingScene::addButtonsOnTop() {
    if (!background) return;
    auto* panel = Sprite::create("5_StockingScene/buttons/grid.png");
    // Without the panel there are no category buttons, and the grid stays on the stockings.
    if (!panel) return;
    Size b = backgroundSize;
    panel->setPosition(0.51f * b.width, 0.13f * b.height);
    background->addChild(panel);
    Size p = panel->getContentSize();

    auto* stockings =
        imageButton("5_StockingScene/buttons/button_stocking.png", [this](MenuItem*) { onStockingsItemClick(); });
    auto* decorations =
        imageButton("5_StockingScene/buttons/button_adons.png", [this](MenuItem*) { onLegDecoItemClick(); });
    stockings->setPosition(0.25f * p.width, 0.51f * p.height);
    decorations->setPosition(0.75f * p.width, 0.51f * p.height);
    categoryMenu_ = Menu::create(stockings, decorations);
    // The menu sits at the panel's corner, so the buttons' positions count from the panel: at a
    // width of 400 they are at 100 and 300.
    categoryMenu_->setPosition(0, 0);
    panel->addChild(categoryMenu_, 5);

    stockings->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 0.95f, 1.0f));
    decorations->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 1.0f, 0.95f));
}

void StockingScene::switchCategory(Category category, const char* voiceOver) {
    sounds().playButtonClick();
    // The old boxes are cleared before category_ changes, and the new ones are made after it, so
    // that they get the handler of the new category.
    grid_.clear();
    category_ = category;
    sounds().playVoiceOver(voiceOver);
    if (category == kStockings)
        populateScrollView(ItemGrid::itemsOf(game().stockings));
    else
        populateScrollView(ItemGrid::itemsOf(game().legDecorations));
}

void StockingScene::onStockingsItemClick() { switchCategory(kStockings, "Sounds/vo_select_stocking.wav"); }
void StockingScene::onLegDecoItemClick() { switchCategory(kLegDecorations, "Sounds/vo_select_lase.wav"); }

// A null result means the tap ends here: the box has no item, the item has no type name, or it is
// locked, in which case the daily bonus message is shown. The event and the sparkle come only
// after these checks.
BaseItem* StockingScene::chosenItem(MenuItem* box) {
    BaseItem* item = grid_.itemFor(box);
    if (!item || item->typeName.empty()) return nullptr;
    if (item->isLocked) {
        showPlayDailyBonusMessage();
        return nullptr;
    }
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", item->typeName);
    sparkle(girl_);
    return item;
}

void StockingScene::stockingsItemClick(MenuItem* box) {
    // The cast passes a null on as null, so the one test below covers a refused tap and an item of
    // another kind alike.
    auto* stocking = dynamic_cast<Stocking*>(chosenItem(box));
    if (!stocking) return;
    player().selectedStocking = stocking;
    // The stocking's picture is made anew for each choice, unlike the decoration's, so the old one
    // must leave the girl first or both would show.
    if (stockingPicture_) stockingPicture_->removeFromParentAndCleanup(true);
    stockingPicture_ = addStocking(girl_, character_, *stocking);
    afterChoice();
}

void StockingScene::legDecoItemClick(MenuItem* box) {
    auto* decoration = dynamic_cast<LegDecoration*>(chosenItem(box));
    if (!decoration) return;
    player().selectedLegDecoration = decoration;
    // The choice is already recorded above, so it counts towards the next button even when there
    // is no picture to change.
    if (decorationPicture_) {
        if (auto* texture = TextureCache::getInstance()->addImage(decoration->getInGameImageName()))
            decorationPicture_->setTexture(texture);
        // Lifts the transparency set in addCharacter. The first choice needs it; for later ones
        // the picture is already opaque.
        decorationPicture_->setOpacity(255);
    }
    afterChoice();
}

void StockingScene::afterChoice() {
    Player& p = player();
    // The two choices may come in either order: a stocking alone shows nothing, and the decoration
    // tapped after it brings up the button. Once it is shown, further taps leave it alone.
    if (p.selectedStocking && p.selectedLegDecoration && isNextButtonHidden())
        showNextButton(nextButton->getPositionX() + GameManager::getWidthAdjustedPoint(10));
    playRandomSound();
}

void StockingScene::playRandomSound() { playDelightVoiceOver(); }

void StockingScene::nextBtnPressed() {
    replaceSceneWithFade(EndScene::scene());
    sounds().playButtonClick();
}

// The back button is hidden; the device's back key lands here and returns to
// the shoe making, which starts the shoe afresh.
void StockingScene::prevBtnPressed() {
    sounds().playButtonClick();
    // Building that scene runs its init, which clears the heel, strap, stocking, decoration and
    // placed add-ons from the record, so no choice made on this screen survives going back.
    replaceSceneWithFade(ShoesMaking::scene());
    sounds().playButtonClick();
}
