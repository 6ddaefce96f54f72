/*
 * Runs the leg treatment: pictures of hair, dirt, scrub, soap, water and cream lie on one spot,
 * and their opacity changes as a tool rubs them. A palette choice sets mode_ and flies in a new
 * tool; a touch on it flips its tag to held, moves are tested against the first hit layer, and
 * applyEffect picks the pictures to change by mode_. Lifting a finger ends in checkAllDone, which
 * reads those opacities plus creamed_ and scrubbed_. Set-up must place the background and then the
 * girl first, since later parts are positioned from both.
 */
#include "LegSpaScene.h"

#include <algorithm>
#include <cmath>

#include "ActionsManager.h"
#include "BaseItem.h"
#include "Character.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "PopupLayer.h"
#include "ShoesMaking.h"
#include "SoundManager.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct ToolRow {
    const char* id;
    int mode;
    const char* voiceOver;
    const char* picture;
    // A fraction of the tool's own size. The shower's 0.8 puts the middle of the unrotated tool
    // 0.3 of its height below the anchor, and that middle is what touches the leg.
    Vec2 anchor;
};

const ToolRow kTools[] = {
    {"1", LegSpaScene::kModeCream, "Sounds/vo_cream.wav", "3_LegSpaScene/Tools/tool_cream.png", {0.5f, 0.5f}},
    {"2", LegSpaScene::kModeRazor, "Sounds/vo_razor.wav", "3_LegSpaScene/Tools/tool_razor.png", {0.5f, 0.5f}},
    {"3", LegSpaScene::kModeScrub, "Sounds/vo_scrub.wav", "3_LegSpaScene/Tools/tool_scrub.png", {0.5f, 0.5f}},
    {"4", LegSpaScene::kModeShower, "Sounds/vo_shower.wav", "3_LegSpaScene/Tools/tool_shower.png", {0.5f, 0.8f}},
    {"5", LegSpaScene::kModeSoap, "Sounds/vo_soap.wav", "3_LegSpaScene/Tools/tool_soap.png", {0.5f, 0.5f}},
    {"6", LegSpaScene::kModeSponge, "Sounds/vo_spunge.wav", "3_LegSpaScene/Tools/tool_sponge.png", {0.5f, 0.5f}},
};

// Guidance: what to do here, and a cheer when the treatment is done.
constexpr const char* kArrivalGuidance = "Sounds/vo_guide_spa.wav";
constexpr const char* kDoneGuidance = "Sounds/vo_guide_spa_done.wav";

const Vec2 kToolTarget{0.5f, 0.15f};
const Vec2 kLegItemPosition{0.645f, 0.455f};

struct HitLayerRow {
    const char* picture;
    Vec2 position;
};

// The order matters: isTouchingLayers reads just the first entry of the list built from these
// rows, so the whole-leg picture has to stay on top.
const HitLayerRow kHitLayers[] = {
    {"3_LegSpaScene/Layers/layer_1.png", {0.75f, 0.44f}},  {"3_LegSpaScene/Layers/layer_2.png", {0.67f, 0.57f}},
    {"3_LegSpaScene/Layers/layer_3.png", {0.65f, 0.475f}}, {"3_LegSpaScene/Layers/layer_4.png", {0.62f, 0.43f}},
    {"3_LegSpaScene/Layers/layer_4.png", {0.58f, 0.37f}},  {"3_LegSpaScene/Layers/layer_5.png", {0.54f, 0.29f}},
};

// Whether the picture of `layer` is drawn (alpha above 0) at a point of its
// parent's space. Hit layers are transparent on screen; their pixels keep the
// leg's shape.
bool coversPoint(const Sprite* layer, Vec2 parentPoint) {
    Texture2D* texture = layer->getTexture();
    if (!texture || texture->getPixels().empty()) return false;
    const engine::Pixels& pixels = texture->getPixels();
    const Vec2 local = layer->parentToNodeTransform().apply(parentPoint);
    const Size content = layer->getContentSize();
    // Written so that a point that is no number falls outside too.
    if (!(local.x >= 0 && local.y >= 0 && local.x < content.width && local.y < content.height)) return false;
    const Rect& rect = layer->getTextureRect();
    // Texture pixels per point of the node, taken from the width and used for both axes: a 200
    // pixel wide rect on a 100 point wide layer gives 2, so local.x 30 reads column 60 of the
    // rect.
    const float perPoint = content.width > 0 ? rect.size.width / content.width : 1.0f;
    const int px = static_cast<int>(rect.origin.x + local.x * perPoint);
    // Node space counts y from the bottom, pixel rows from the top, hence the flip: with a content
    // height of 100, one pixel per point and a rect starting at 0, local.y 10 reads row 90.
    const int py = static_cast<int>(rect.origin.y + (content.height - local.y) * perPoint);
    if (px < 0 || py < 0 || px >= pixels.width() || py >= pixels.height()) return false;
    return pixels.alphaAt(px, py) != 0;
}

}  // namespace

Scene* LegSpaScene::scene() { return sceneWith(create()); }

LegSpaScene* LegSpaScene::create() { return createScreen<LegSpaScene>(); }

bool LegSpaScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Washing Screen");

    creamed_ = false;
    scrubbed_ = false;
    const Player* player = GameManager::sharedGameManager()->player.get();
    character_ = player ? player->selectedCharacter : nullptr;

    setBackground("3_LegSpaScene/background.png");
    addCharacter();
    addLayers();
    addDust();
    addTub();
    addGrid();
    setTouchEnabled(true);

    const Size winSize = Director::getInstance()->getWinSize();
    const float bh = backgroundSize.height;
    addBaseButtons();
    if (cameraButton) cameraButton->setPositionY(0.85f * bh);
    if (menuButton) {
        menuButton->setPositionY(0.85f * bh);
        for (MenuItemImage* button : {homeButton, soundButton, replayButton})
            if (button) button->setPositionY(menuButton->getPositionY());
    }
    setNavButtons(true);
    if (backButton) {
        backButton->setPosition(0.11f * winSize.width, 0.8f * bh);
        backButton->setVisible(false);
    }
    if (nextButton) {
        nextButton->setPosition(0.89f * winSize.width, 0.8f * bh);
        // Hidden until checkAllDone succeeds; showNextScene also takes this hidden state as the
        // sign that it has not run yet.
        nextButton->setVisible(false);
    }
    SoundManager::sharedSoundManager()->playGuidance(kArrivalGuidance);
    return true;
}

// --- set-up

void LegSpaScene::addCharacter() {
    if (!character_ || !background) return;
    girl_ = Sprite::create(character_->getLegSpaImageName());
    if (!girl_) return;
    girl_->setPosition(backgroundSize.width - girl_->getContentSize().width * 0.5f, 0.5f * backgroundSize.height);
    background->addChild(girl_);
}

// Turns a design fraction into a vertical position: 0.15 becomes 0.15 of the design height, which
// besidePart then adjusts by the girl's actual position against her design middle of 0.5. With no
// girl the design height is returned as it is.
float LegSpaScene::onGirl(float designFraction) const {
    float designY = designFraction * designSize.height;
    if (!girl_) return designY;
    return besidePart(girl_->getPositionY(), 0.5f * designSize.height, designY);
}

void LegSpaScene::addLayers() {
    if (!background) return;
    for (const HitLayerRow& row : kHitLayers) {
        Sprite* layer = Sprite::create(row.picture);
        if (!layer) continue;
        layer->setPosition(row.position.x * backgroundSize.width, onGirl(row.position.y));
        background->addChild(layer, 15);
        // Hides the layer from view but not from coversPoint, which reads the texture's own alpha
        // rather than the node's opacity.
        layer->setOpacity(0);
        hitLayers_.push_back(layer);
    }
}

// Hair and dirt start visible and are rubbed away; the other four start transparent and are rubbed
// on. The z-orders 4 to 9 stack dirt lowest, then scrub, cream, hair, water and soap, all below
// the tool at 11.
void LegSpaScene::addDust() {
    hairLeg_ = addLegItems("3_LegSpaScene/hair_leg.png", 7, true);
    dropLeg_ = addLegItems("3_LegSpaScene/drop_leg.png", 8, false);
    scrubLeg_ = addLegItems("3_LegSpaScene/scrub_leg.png", 5, false);
    soapLeg_ = addLegItems("3_LegSpaScene/soap_leg.png", 9, false);
    dirtLeg_ = addLegItems("3_LegSpaScene/dirt_leg.png", 4, true);
    creamLeg_ = addLegItems("3_LegSpaScene/cream_leg.png", 6, false);
}

Sprite* LegSpaScene::addLegItems(const std::string& picture, int zOrder, bool visible) {
    if (!background) return nullptr;
    Sprite* item = Sprite::create(picture);
    if (!item) return nullptr;
    item->setPosition(kLegItemPosition.x * backgroundSize.width, onGirl(kLegItemPosition.y));
    background->addChild(item, zOrder);
    if (!visible) item->setOpacity(0);
    return item;
}

void LegSpaScene::addTub() {
    if (!background) return;
    Sprite* tub = Sprite::create("3_LegSpaScene/tub.png");
    if (!tub) return;
    // Her foot stands in it.
    tub->setPosition(0.6f * backgroundSize.width, onGirl(0.15f));
    background->addChild(tub, 0);
}

void LegSpaScene::addGrid() {
    const auto& tools = GameManager::sharedGameManager()->spaButtons;
    palette_ = PopupLayer::create(this, &LegSpaScene::gridItemSelectedCallBack, nullptr,
                                  PopupLayer::Items(tools.begin(), tools.end()));
    const Size winSize = Director::getInstance()->getWinSize();
    palette_->setPosition(palette_->getContentSize().width * 0.5f, winSize.height * 0.5f);
    addChild(palette_, 250);
}

// --- tools

void LegSpaScene::gridItemSelectedCallBack(BaseItem* item) {
    if (!item) return;
    SoundManager* sounds = SoundManager::sharedSoundManager();
    for (const ToolRow& row : kTools) {
        if (item->name != row.id) continue;
        sounds->playVoiceOver(row.voiceOver);
        mode_ = row.mode;
        setSelectedTool(row.picture, row.anchor, kToolTarget);
        break;
    }
    // Runs after the switch, so a loop started by the tool just replaced falls silent even if a
    // finger was still holding it.
    hideWaterAndCream();
    sounds->stopShower();
    sounds->stopCream();
    sounds->stopRazor();
}

void LegSpaScene::setSelectedTool(const std::string& picture, Vec2 anchorPoint, Vec2 target) {
    if (!background) return;
    if (tool_) {
        // The jets hang on the tool and go with it.
        showerParticles_.reset();
        creamParticles_.reset();
        background->removeChild(tool_, true);
        tool_ = nullptr;
    }
    tool_ = Sprite::create(picture);
    if (!tool_) return;
    const Size bg = backgroundSize;
    tool_->setAnchorPoint(anchorPoint);
    tool_->setPosition(0.5f * bg.width, -0.5f * bg.height);
    // A new tool comes resting, so a finger that held the old one holds nothing now and has to
    // pick this one up.
    tool_->setTag(kToolResting);
    background->addChild(tool_, 11);
    tool_->runAction(EaseBackInOut::create(MoveTo::create(1.0f, {target.x * bg.width, target.y * bg.height})));
    tool_->runAction(ActionsManager::getRepeatingRotateAction(0.5f, 6));
}

// Fades from whatever opacity the pictures have to 0 over two seconds. Cream can thus vanish
// before the treatment ends, so checkAllDone goes by creamed_ and not by the cream's opacity.
void LegSpaScene::hideWaterAndCream() {
    if (dropLeg_) dropLeg_->runAction(FadeTo::create(2.0f, 0));
    if (creamLeg_) creamLeg_->runAction(FadeTo::create(2.0f, 0));
}

void LegSpaScene::nextBtnPressed() {
    replaceSceneWithFade(ShoesMaking::scene());
    SoundManager::sharedSoundManager()->playButtonClick();
}

// The back button is never shown here; the device's back key only clicks.
void LegSpaScene::prevBtnPressed() { SoundManager::sharedSoundManager()->playButtonClick(); }

// --- treatment

Vec2 LegSpaScene::backgroundPoint(const Touch* touch) const {
    const Vec2 window = touch->getLocation();
    return background ? background->convertToNodeSpace(window) : window;
}

const Touch* LegSpaScene::holdingTouch(const TouchSet& touches) const {
    // toolTouchId_ keeps its last value after a release, so the tag has to be checked before the
    // id means anything.
    if (!tool_ || tool_->getTag() != kToolHeld) return nullptr;
    for (const Touch* t : touches)
        if (t->getId() == toolTouchId_) return t;
    return nullptr;
}

void LegSpaScene::touchesBegan(const TouchSet& touches) {
    if (!tool_ || tool_->getTag() != kToolResting) return;
    auto onTool = std::find_if(touches.begin(), touches.end(), [this](const Touch* t) {
        return tool_->boundingBox().containsPoint(backgroundPoint(t));
    });
    if (onTool == touches.end()) return;
    toolTouchId_ = (*onTool)->getId();
    tool_->setTag(kToolHeld);
    SoundManager* sounds = SoundManager::sharedSoundManager();
    // Only the razor, shower and cream start a sound here, and touchesEnded stops the same three;
    // the other tools sound through playThrottled while they rub.
    switch (mode_) {
        case kModeRazor:
            sounds->playRazor();
            break;
        case kModeShower:
            showerParticles_ = attachJet("Particles/showerParticle.plist");
            sounds->playShower();
            break;
        case kModeCream:
            creamParticles_ = attachJet("Particles/right_spray.plist");
            sounds->playCream();
            break;
        default:
            break;
    }
}

ParticleSystem* LegSpaScene::attachJet(const std::string& plist) {
    ParticleSystem* jet = ParticleSystem::create(plist);
    if (!jet) return nullptr;
    const Size tool = tool_->getContentSize();
    jet->setPosition(0.85f * tool.width, 0.9f * tool.height);
    jet->setScale(1.0f / Director::getInstance()->getContentScaleFactor());
    tool_->addChild(jet, -1);
    return jet;
}

// Takes the member by reference so that it ends up empty; a second call, or one after a failed
// attachJet, then does nothing.
void LegSpaScene::dropJet(Ptr<ParticleSystem>& jet) {
    if (!jet) return;
    jet->stopSystem();
    jet->removeFromParent();
    jet.reset();
}

void LegSpaScene::touchesMoved(const TouchSet& touches) {
    const Touch* holding = holdingTouch(touches);
    if (!holding) return;
    const Vec2 point = backgroundPoint(holding);
    // A finger in the top 18 percent of the background neither moves the tool nor rubs. The
    // negated test also turns away a point that is no number.
    if (!(point.y < 0.82f * backgroundSize.height)) return;
    moveInBound(tool_, point);
    // Contact is judged by the tool's box after the move, not by the finger; the finger's point
    // only tells applyEffect where a hair falls from.
    if (!isTouchingLayers(tool_->boundingBox())) return;
    applyEffect(point);
}

void LegSpaScene::applyEffect(Vec2 touchPoint) {
    switch (mode_) {
        case kModeCream:
            increaseOpticity(creamLeg_);
            creamed_ = true;
            break;
        case kModeRazor:
            decreaseOpticity(hairLeg_);
            // Hairs fall as long as some hair is left; the step that snaps the picture to 0 drops
            // none.
            if (hairLeg_ && hairLeg_->getOpacity() != 0) dropHair(touchPoint);
            break;
        case kModeScrub:
            increaseOpticity(scrubLeg_);
            // Checked after the step, so the sound ends once the picture passes 200, one step
            // before it snaps to 255.
            if (scrubLeg_ && scrubLeg_->getOpacity() <= 200) playThrottled(kScrubSound);
            // The scrub picture starts at 0, which is also its finished state; this flag tells a
            // washed leg from an untouched one.
            scrubbed_ = true;
            break;
        case kModeShower:
            increaseOpticity(dropLeg_);
            decreaseOpticity(soapLeg_);
            break;
        case kModeSoap:
            increaseOpticity(soapLeg_);
            decreaseOpticity(dirtLeg_);
            if (soapLeg_ && soapLeg_->getOpacity() <= 200) playThrottled(kSoapSound);
            break;
        case kModeSponge:
            decreaseOpticity(scrubLeg_);
            decreaseOpticity(soapLeg_);
            // A downward step leaves 53 or more until the snap, so 50 keeps the sound going until
            // the scrub is gone: 255 steps down to 53 and then to 0.
            if (scrubLeg_ && scrubLeg_->getOpacity() >= 50) playThrottled(kSpongeSound);
            break;
        default:
            break;
    }
}

void LegSpaScene::playThrottled(int soundId) {
    bool* busy = soundBusyFlag(soundId);
    if (!busy || *busy) return;
    SoundManager* sounds = SoundManager::sharedSoundManager();
    if (soundId == kSoapSound)
        sounds->playSoap();
    else if (soundId == kSpongeSound)
        sounds->playSpong();
    else
        sounds->playScrub();
    isSoundPlayingCallBack(soundId);
}

// Lets one loose hair fall from the finger, at random straight below it or 4 percent of the
// background's width to either side. It spins once and sinks below the lower edge in a second,
// then goes through removeHair.
void LegSpaScene::dropHair(Vec2 touchPoint) {
    Sprite* hair = Sprite::create("3_LegSpaScene/hair.png");
    if (!hair || !background) return;
    const float shift = 0.04f * backgroundSize.width;
    switch (random32() % 3) {
        case 0:
            touchPoint.x += shift;
            break;
        case 1:
            touchPoint.x -= shift;
            break;
        default:
            break;
    }
    hair->setPosition(touchPoint);
    background->addChild(hair, 0);
    hair->runAction(Sequence::create(
        Spawn::create(RotateBy::create(1.0f, 360), MoveTo::create(1.0f, {touchPoint.x, -0.2f * backgroundSize.height})),
        CallFuncN::create([this](Node* fallen) { removeHair(fallen); })));
}

void LegSpaScene::removeHair(Node* hair) {
    if (hair && background && hair->getParent() == background) background->removeChild(hair, true);
}

// The tool works with its middle, and the first hit layer is drawn in the
// shape of the whole bare leg: the tool rubs the leg exactly when the middle of
// its box lies on that shape. The other hit layers are parts of the same leg,
// and the second copy of layer_4 sits partly beside the shin, so they add no
// contact of their own.
bool LegSpaScene::isTouchingLayers(const Rect& box) const {
    if (hitLayers_.empty()) return false;
    return coversPoint(hitLayers_.front().get(), {box.midX(), box.midY()});
}

void LegSpaScene::increaseOpticity(Sprite* picture) {
    if (!picture) return;
    const int o = picture->getOpacity();
    // From 0 the steps run 2, 4 and on to 202, the 102nd jumps to 255 with the sparkle, and later
    // ones change nothing. Plain steps of 2 to the end would go from 254 to 256, which wraps to 0
    // in a uint8_t.
    if (o <= 200) {
        picture->setOpacity(static_cast<uint8_t>(o + 2));
    } else if (o != 255) {
        if (dirtLeg_) runParticles(background, dirtLeg_->getPosition());
        picture->setOpacity(255);
    }
}

void LegSpaScene::decreaseOpticity(Sprite* picture) {
    if (!picture) return;
    const int o = picture->getOpacity();
    // From 255 the steps run down to 53, and the 102nd jumps to 0 with the sparkle. The exact 0
    // matters, since checkAllDone compares with it.
    if (o > 54) {
        picture->setOpacity(static_cast<uint8_t>(o - 2));
    } else if (o != 0) {
        if (dirtLeg_) runParticles(background, dirtLeg_->getPosition());
        picture->setOpacity(0);
    }
}

void LegSpaScene::runParticles(Node* parent, Vec2 point) {
    SoundManager::sharedSoundManager()->playShimmerSound();
    if (!parent) return;
    ParticleSystem* stars = ParticleSystem::create("Particles/ColoredStars.plist");
    if (!stars) return;
    stars->setPosition(point);
    stars->setScale(1.0f / Director::getInstance()->getContentScaleFactor());
    // A finished burst leaves the tree instead of piling up behind the leg.
    stars->setAutoRemoveOnFinish(true);
    parent->addChild(stars, 20);
    stars->setDuration(0.2f);
}

bool* LegSpaScene::soundBusyFlag(int soundId) {
    switch (soundId) {
        case kSoapSound:
            return &soapSoundBusy_;
        case kSpongeSound:
            return &spongeSoundBusy_;
        case kScrubSound:
            return &scrubSoundBusy_;
        default:
            return nullptr;
    }
}

bool LegSpaScene::isSoundBusy(int soundId) const {
    switch (soundId) {
        case kSoapSound:
            return soapSoundBusy_;
        case kSpongeSound:
            return spongeSoundBusy_;
        case kScrubSound:
            return scrubSoundBusy_;
        default:
            return false;
    }
}

void LegSpaScene::isSoundPlayingCallBack(int soundId) {
    bool* busy = soundBusyFlag(soundId);
    // Without a background no timer could run to clear the flag, so it stays unset.
    if (!busy || !background) return;
    *busy = true;
    // The scale action serves as the half-second wait before the flag is cleared.
    background->runAction(Sequence::create(ScaleTo::create(0.5f, 1.0f),
                                           CallFunc::create([this, soundId] { enablePlayingSoundCallBack(soundId); })));
}

void LegSpaScene::enablePlayingSoundCallBack(int soundId) {
    if (bool* busy = soundBusyFlag(soundId)) *busy = false;
}

void LegSpaScene::touchesEnded(const TouchSet& touches) {
    // Asked before the tag changes, since holdingTouch finds nobody once the tool rests. Lifting
    // another finger skips this block but still runs the check below.
    if (holdingTouch(touches)) {
        tool_->setTag(kToolResting);
        SoundManager* sounds = SoundManager::sharedSoundManager();
        switch (mode_) {
            case kModeRazor:
                sounds->stopRazor();
                break;
            case kModeShower:
                dropJet(showerParticles_);
                sounds->stopShower();
                break;
            case kModeCream:
                dropJet(creamParticles_);
                sounds->stopCream();
                break;
            default:
                break;
        }
    }
    checkAllDone();
}

// Another finger's cancel leaves the held tool alone.
void LegSpaScene::touchesCancelled(const TouchSet& touches) {
    if (tool_ && tool_->getTag() == kToolHeld && !holdingTouch(touches)) return;
    letGoOfTool();
}

void LegSpaScene::onExit() {
    letGoOfTool();
    BaseScene::onExit();
}

// Shared by cancel and exit. It stops all three loops whatever the mode, and unlike touchesEnded
// it does not run checkAllDone, so a cancelled stroke does not bring up the next button.
void LegSpaScene::letGoOfTool() {
    if (tool_) {
        tool_->setTag(kToolResting);
        if (mode_ == kModeCream) dropJet(creamParticles_);
        if (mode_ == kModeShower) dropJet(showerParticles_);
    }
    SoundManager* sounds = SoundManager::sharedSoundManager();
    sounds->stopShower();
    sounds->stopCream();
    sounds->stopRazor();
}

void LegSpaScene::checkAllDone() {
    // Soap and water are not part of the test. A hair, dirt or scrub picture that is null counts
    // as not done.
    const bool done = hairLeg_ && hairLeg_->getOpacity() == 0 && dirtLeg_ && dirtLeg_->getOpacity() == 0 && creamed_ &&
                      scrubbed_ && scrubLeg_ && scrubLeg_->getOpacity() == 0;
    if (!done) return;
    hideWaterAndCream();
    showNextScene();
}

void LegSpaScene::showNextScene() {
    // After the first success each later lift gets here again; the visible button ends the call,
    // so the swing, sparkle and voice line start once.
    if (!nextButton || nextButton->isVisible()) return;
    nextButton->setVisible(true);
    const Vec2 at = nextButton->getPosition();
    nextButton->runAction(
        ActionsManager::getRepeatingToFroAction(at.x, at.x + GameManager::getWidthAdjustedPoint(20), at.y));
    runParticles(background, at);
    SoundManager::sharedSoundManager()->playGuidance(kDoneGuidance);
}
