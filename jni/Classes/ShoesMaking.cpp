/*
 * Runs the shoe screen on one background: category buttons refill the grid, and a tap on a box
 * either changes the shoe's pictures and the player record or puts down a draggable add-on. init
 * clears the record, then builds the background before the girl, grid and buttons that hang on it.
 * Placed add-ons live in two lists joined by index, adonPictures_ here and placedAdons in the
 * record, so both must grow and shrink together. A drag moves the entry in both, and touching the
 * dustbin removes it from both.
 */
#include "ShoesMaking.h"

#include "ActionsManager.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "SoundManager.h"
#include "StockingScene.h"
#include "engine/action/Actions.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {
GameManager& game() { return *GameManager::sharedGameManager(); }
// Dereferenced without a check, so the game manager must hold a player before this screen is
// created.
Player& player() { return *game().player; }
SoundManager& sounds() { return *SoundManager::sharedSoundManager(); }

// Add-ons can be dragged only below this fraction of the background's height.
constexpr float kDragCeiling = 0.82f;
}  // namespace

Scene* ShoesMaking::scene() { return sceneWith(create()); }

ShoesMaking* ShoesMaking::create() { return createScreen<ShoesMaking>(); }

bool ShoesMaking::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Shoe Screen");

    // Every visit starts the shoe afresh; the later screens show what is chosen here.
    Player& p = player();
    p.placedAdons.clear();
    p.selectedHeel = nullptr;
    p.selectedStrap = nullptr;
    // These two belong to the stocking screen, which shows its next button only when both are set;
    // clearing them makes the player pick them anew there.
    p.selectedStocking = nullptr;
    p.selectedLegDecoration = nullptr;

    draggedIndex_ = -1;
    adonPictures_.clear();
    character_ = p.selectedCharacter;

    setBackground("4_ShoesMaker/bg_shoes_making.png");
    addCharacter();
    setTouchMode(TouchMode::Targeted);
    setTouchPriority(TouchDispatcher::kMenuPriority);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    category_ = kHeels;
    setGridStructure();
    addButtonsOnTop();

    addGridScreenButtons();
    return true;
}

// Without a background or a chosen character nothing is built, and girl_, heelPicture_ and
// strapPicture_ stay null. The part pictures are the girl's children, so they are placed by
// fractions of her picture, not of the background.
void ShoesMaking::addCharacter() {
    if (!background || !character_) return;
    girl_ = Sprite::create(character_->getShoeImageName());
    if (!girl_) return;
    Size b = backgroundSize;
    // Half her height is taken off the top: with a background 1000 high and a picture 400 high,
    // her centre is at 800.
    Size g = girl_->getContentSize();
    // She hangs from the top edge.
    girl_->setPosition(0.5f * b.width, b.height - g.height / 2);
    background->addChild(girl_);

    // The shoe shows the first heel and strap until the player picks her own.
    if (!game().heels.empty()) {
        // Only the picture uses the first heel. selectedHeel stays null, so the next button still
        // waits for a real tap; the strap below works the same way.
        heelPicture_ = Sprite::create(game().heels.front()->getInGameImageName());
        if (heelPicture_) {
            heelPicture_->setPosition(0.535f * g.width, 0.285f * g.height);
            girl_->addChild(heelPicture_);
        }
    }
    if (!game().straps.empty()) {
        strapPicture_ = Sprite::create(game().straps.front()->getInGameImageName());
        if (strapPicture_) {
            strapPicture_->setPosition(0.54f * g.width, 0.285f * g.height);
            girl_->addChild(strapPicture_);
        }
    }
}

void ShoesMaking::setGridStructure() {
    Size b = backgroundSize;
    grid_.build(background, "4_ShoesMaker/grid_items/grid.png", {0.5f * b.width, 0.35f * b.height},
                {GameManager::getWidthAdjustedPoint(14), GameManager::getHeightAdjustedPoint(1)});
    category_ = kHeels;
    sounds().playVoiceOver("Sounds/vo_select_heel.wav");
    populateScrollView(ItemGrid::itemsOf(game().heels));
}

// The layout figures and the tap handler follow category_, not the list handed in, so callers set
// category_ first. With kAdons still set, a list of heels would be laid out as add-ons and its
// taps would go to adonsItemClick.
void ShoesMaking::populateScrollView(const std::vector<BaseItem*>& list) {
    switch (category_) {
        case kHeels:
            grid_.populate(list, {1.0f, 1.2f, 1.17f, true}, [this](MenuItem* box) { heelsItemClick(box); });
            break;
        case kStraps:
            grid_.populate(list, {1.37f, 1.3f, 1.17f, true}, [this](MenuItem* box) { starpsItemClick(box); });
            break;
        case kAdons:
            grid_.populate(list, {1.22f, 1.08f, 1.185f, false}, [this](MenuItem* box) { adonsItemClick(box); });
            break;
    }
}

void ShoesMaking::addButtonsOnTop() {
    if (!background) return;
    Size b = backgroundSize;
    if (auto* panel = Sprite::create("4_ShoesMaker/buttons/grid.png")) {
        panel->setPosition(0.5f * b.width, 0.18f * b.height);
        background->addChild(panel);
        Size p = panel->getContentSize();

        auto* heels = imageButton("4_ShoesMaker/buttons/button_heel.png", [this](MenuItem*) { onHeelsItemClick(); });
        auto* straps = imageButton("4_ShoesMaker/buttons/button_strap.png", [this](MenuItem*) { onStarpsItemClick(); });
        auto* adons = imageButton("4_ShoesMaker/buttons/button_adons.png", [this](MenuItem*) { onAdonsItemClick(); });
        heels->setPosition(0.2f * p.width, 0.5f * p.height);
        straps->setPosition(0.5f * p.width, 0.5f * p.height);
        adons->setPosition(0.8f * p.width, 0.5f * p.height);
        categoryMenu_ = Menu::create(heels, straps, adons);
        // With the menu at the panel's corner, the positions above count from the panel itself: on
        // a panel 600 wide the buttons stand at 120, 300 and 480.
        categoryMenu_->setPosition(0, 0);
        panel->addChild(categoryMenu_, 5);

        // The middle button breathes against the other two.
        heels->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 0.95f, 1.0f));
        straps->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 1.0f, 0.95f));
        adons->runAction(ActionsManager::getRepeatingScaleAction(0.7f, 0.95f, 1.0f));
    }

    // A child of the background, as the add-on pictures are, so touchMoved can compare their boxes
    // directly. If it is null, add-ons can still be dragged but not thrown away.
    dustbin_ = Sprite::create("4_ShoesMaker/buttons/button_dustbin.png");
    if (dustbin_) {
        dustbin_->setPosition(0.8f * b.width, 0.48f * b.height);
        background->addChild(dustbin_);
    }
}

void ShoesMaking::switchCategory(Category category, const char* voiceOver) {
    sounds().playButtonClick();
    // The old boxes go first, then category_ changes, and only then is the grid filled, because
    // populateScrollView reads category_. Tapping the current category rebuilds its grid too; the
    // shoe and the placed add-ons are not touched.
    grid_.clear();
    category_ = category;
    sounds().playVoiceOver(voiceOver);
    switch (category) {
        case kHeels:
            populateScrollView(ItemGrid::itemsOf(game().heels));
            break;
        case kStraps:
            populateScrollView(ItemGrid::itemsOf(game().straps));
            break;
        case kAdons:
            populateScrollView(ItemGrid::itemsOf(game().adons));
            break;
    }
}

void ShoesMaking::onHeelsItemClick() { switchCategory(kHeels, "Sounds/vo_select_heel.wav"); }
void ShoesMaking::onStarpsItemClick() { switchCategory(kStraps, "Sounds/vo_select_strap.wav"); }
void ShoesMaking::onAdonsItemClick() { switchCategory(kAdons, "Sounds/vo_select_addon.wav"); }

void ShoesMaking::heelsItemClick(MenuItem* box) { partItemClick(box, kHeels); }
void ShoesMaking::starpsItemClick(MenuItem* box) { partItemClick(box, kStraps); }

void ShoesMaking::partItemClick(MenuItem* box, Category part) {
    BaseItem* item = grid_.itemFor(box);
    if (!item || item->typeName.empty()) return;
    // A locked item stops here, before the event, the sparkle, the record and the picture, so the
    // earlier choice stands.
    if (item->isLocked) {
        showPlayDailyBonusMessage();
        return;
    }
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", item->typeName);
    sparkle(girl_);

    Player& p = player();
    Sprite* picture = part == kHeels ? heelPicture_ : strapPicture_;
    // The cast fits the item to its typed slot; an item of another kind would leave the slot null,
    // and a null slot counts as not chosen in the test for the next button.
    if (part == kHeels)
        p.selectedHeel = dynamic_cast<Heel*>(item);
    else
        p.selectedStrap = dynamic_cast<Strap*>(item);
    // Only the texture is swapped, so the picture keeps the place addCharacter gave it. With no
    // picture the choice is still recorded.
    if (picture) {
        if (auto* texture = TextureCache::getInstance()->addImage(item->getInGameImageName()))
            picture->setTexture(texture);
        picture->setOpacity(255);
    }

    // The target x is reckoned from where the button stands now, so it is worked out only while
    // the button is hidden; later changes of heel or strap leave it alone.
    if (isNextButtonHidden() && p.selectedHeel && p.selectedStrap)
        showNextButton(nextButton->getPositionX() + GameManager::getWidthAdjustedPoint(10));
    playRandomSound();
}

void ShoesMaking::adonsItemClick(MenuItem* box) {
    auto* item = dynamic_cast<Adons*>(grid_.itemFor(box));
    if (!item || item->typeName.empty() || !background) return;

    // The record gets a copy of its own, because dragging changes its position and the catalogue
    // item must keep its own. Two taps on one box give two independent add-ons.
    auto* placed = Adons::create(item->name, item->typeName, item->imageName, item->isLocked, item->extraValue,
                                 item->extraText, item->extraIntA, item->extraIntB, item->getPosition());
    // Put down in the middle of the design, where her shoe is, to be dragged where it should go.
    float designTop = designSize.height - (girl_ ? girl_->getContentSize().height / 2 : 0);
    // designTop is addCharacter's sum with the design height in place of the background's. With a
    // background 1000 high, a design 900 high and a girl 400 high, girlY is 800 and designTop 700.
    // With no girl both are the design height.
    float girlY = girl_ ? girl_->getPositionY() : designTop;
    Vec2 middle{0.5f * backgroundSize.width, besidePart(girlY, designTop, 0.5f * designSize.height)};
    auto* picture = Sprite::create(item->getInGameImageName());
    // Tested before either list is touched: a picture without a record entry, or the reverse,
    // would shift every later index.
    if (!placed || !picture) return;
    picture->setPosition(middle);
    background->addChild(picture);
    adonPictures_.emplace_back(picture);

    sparkle(girl_);
    Player& p = player();
    placed->setPosition(middle);
    // init empties both lists and each add-on joins both, so this entry gets the same index as the
    // picture just added.
    p.placedAdons.emplace_back(placed);

    if (isNextButtonHidden() && p.selectedHeel && p.selectedStrap) showNextButton(nextButton->getPositionX() * 1.1f);
    playRandomSound();
}

void ShoesMaking::playRandomSound() { playDelightVoiceOver(); }

void ShoesMaking::nextBtnPressed() {
    // The argument is evaluated first, so the stocking screen's set-up, which reads the player
    // record and starts a voice line, has run before the fade is asked for.
    replaceSceneWithFade(StockingScene::scene());
    sounds().playButtonClick();
}

// The back button is hidden; the device's back key lands here.
void ShoesMaking::prevBtnPressed() { sounds().playButtonClick(); }

// --- dragging the placed add-ons

Vec2 ShoesMaking::inBackground(const Touch* touch) const {
    // The add-ons' boxes are in the background's space, so a touch has to be converted to it
    // before it is compared with them or given to them as a position.
    Vec2 location = touch->getLocation();
    return background ? background->convertToNodeSpace(location) : location;
}

// The add-on placed last is drawn over the others: the handler stands there.
Node* ShoesMaking::touchHandlerNode() {
    // With nothing placed the layer stands for itself, and touchBegan then finds no add-on to
    // claim.
    return adonPictures_.empty() ? static_cast<Node*>(this) : adonPictures_.back().get();
}

bool ShoesMaking::touchBegan(Touch* touch) {
    if (dragging_) return false;  // the add-on being dragged is the other finger's
    Vec2 point = inBackground(touch);
    // The grid's panel is drawn over the add-ons: where it lies, none shows.
    if (Sprite* panel = grid_.panel(); panel && panel->boundingBox().containsPoint(point)) return false;
    // The one placed last lies on top, so it is the one picked up.
    for (int i = static_cast<int>(adonPictures_.size()) - 1; i >= 0; --i) {
        // The test uses the whole bounding box, so a touch on a transparent corner of a picture
        // picks it up as well.
        if (adonPictures_[i]->boundingBox().containsPoint(point)) {
            dragging_ = true;
            draggedIndex_ = i;
            return true;
        }
    }
    return false;
}

void ShoesMaking::touchMoved(Touch* touch) {
    // After a throw the finger may still be down: dragging_ stays true, which keeps other touches
    // out, while the index of -1 makes the remaining moves do nothing.
    if (!dragging_ || draggedIndex_ == -1) return;
    Vec2 point = inBackground(touch);
    // A point above the ceiling is ignored, not clamped: with a background 1000 high, 810 moves
    // the add-on, while 830 leaves it at its last place.
    if (point.y >= kDragCeiling * backgroundSize.height) return;
    size_t index = static_cast<size_t>(draggedIndex_);
    // The record is shared through the game manager, so the index is checked against both lists
    // and not just the pictures.
    if (index >= adonPictures_.size() || index >= player().placedAdons.size()) return;

    Sprite* picture = adonPictures_[index];
    picture->setPosition(point);
    // The record follows every move, so the end of a touch has nothing left to save.
    player().placedAdons[index]->setPosition(point);
    // The throw happens as soon as the boxes meet, without waiting for the finger to lift. It has
    // to come last, since the picture and the index are no longer valid after it.
    if (dustbin_ && picture->boundingBox().intersectsRect(dustbin_->boundingBox())) throwAwayDragged();
}

// draggedIndex_ keeps its value; touchMoved ignores it until touchBegan sets both fields again.
void ShoesMaking::touchEnded(Touch*) { dragging_ = false; }

// A cancelled touch ends the drag too, leaving the add-on where it was last moved.
void ShoesMaking::touchCancelled(Touch*) { dragging_ = false; }

void ShoesMaking::onExit() {
    // Left true, this would make touchBegan refuse every touch if the layer came on stage again.
    dragging_ = false;
    DressingScene::onExit();
}

// Relies on touchMoved, its only caller, having checked that the index is within both lists and
// that dustbin_ exists.
void ShoesMaking::throwAwayDragged() {
    size_t index = static_cast<size_t>(draggedIndex_);
    // Taken out of the tree while the index still finds it; after the erase the same index means
    // the next add-on.
    adonPictures_[index]->removeFromParentAndCleanup(true);
    adonPictures_.erase(adonPictures_.begin() + draggedIndex_);
    auto& placed = player().placedAdons;
    // The same index goes from the record to keep the lists in step: of entries 0, 1 and 2,
    // throwing 1 turns the old 2 into 1 in both.
    placed.erase(placed.begin() + draggedIndex_);
    // Without this, further moves of the same finger would drag the add-on that slid into the
    // freed index.
    draggedIndex_ = -1;

    // The steps take 0.7 seconds in all (0.2 + 3 × 0.1 + 0.2) and end at angle 0 and scale 1, so
    // the bin is left upright and at normal size.
    dustbin_->runAction(
        Sequence::create({ScaleTo::create(0.2f, 1.5f), RotateTo::create(0.1f, 20), RotateTo::create(0.1f, -20),
                          RotateTo::create(0.1f, 0), ScaleTo::create(0.2f, 1.0f)}));
    if (auto* burst = ParticleSystem::create("Particles/blue_particle.plist")) {
        Size d = dustbin_->getContentSize();
        burst->setPosition(d.width / 2, d.height / 2);
        // Divides out the content scale factor: at a factor of 2 the burst is drawn at scale 0.5.
        burst->setScale(1.0f / Director::getInstance()->getContentScaleFactor());
        burst->setDuration(0.5f);
        // Each throw adds a new burst to the bin, so finished ones must remove themselves or they
        // would pile up.
        burst->setAutoRemoveOnFinish(true);
        dustbin_->addChild(burst, 50);
    }
}
