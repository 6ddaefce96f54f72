#include "EndScene.h"

#include "ActionsManager.h"
#include "CharacterSelectionScene.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "SoundManager.h"
#include "TovlaAdServiceX.h"
#include "engine/action/Actions.h"
#include "engine/core/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/ParticleSystem.h"

using namespace engine;

namespace {
GameManager& game() { return *GameManager::sharedGameManager(); }
Player& player() { return *game().player; }
SoundManager& sounds() { return *SoundManager::sharedSoundManager(); }

// Starts a music track and, for a player who switched sound off, pauses it at once.
void startMusic(void (SoundManager::*play)()) {
    (sounds().*play)();
    if (game().isSoundMuted) sounds().pauseBackgroundMusic();
}
}  // namespace

Scene* EndScene::scene() { return sceneWith(create()); }

EndScene* EndScene::create() { return createScreen<EndScene>(); }

EndScene::~EndScene() {
    player().showShareButton = false;
    startMusic(&SoundManager::playBackgroundMusic);
}

bool EndScene::init() {
    if (!BaseScene::init()) return false;
    GoogleAnalyticsX::GA_sendScreenMeasurement("Final Screen");
    character_ = player().selectedCharacter;
    // Before the button row is built, so that it carries the share button.
    player().showShareButton = true;
    startMusic(&SoundManager::playEndSceneMusic);

    Size win = Director::getInstance()->getWinSize();
    auto* flash = LayerColor::create({255, 255, 255, 255}, win.width, win.height);
    flash->setPosition(0, 0);
    addChild(flash, 99);
    flash->runAction(FadeOut::create(1.0f));

    setBackground("8_EndScene/background.png");
    setContent();

    addBaseButtons();
    raiseBaseButtons();

    playRandomSound();
    schedule([this](float) { playRandomSound(); }, "endVoiceOver", kVoiceOverInterval);
    // A fade to full opacity changes nothing on the layer: it is the ad's timer.
    runAction(Sequence::create(FadeTo::create(kAdDelay, 255), CallFunc::create([this] { AdDelayCallback(); })));
    return true;
}

void EndScene::setContent() {
    if (!background) return;
    addCharacter();
    addFrame();

    spreadOverBackground(ParticleSystem::create("Particles/endgameParticle.plist"), 50);

    Size b = backgroundSize;
    auto* next = imageButton("Images/8_EndScene/nxt_character.png", [this](MenuItem*) { nextCharaBtnPressed(); });
    // Inside the frame's bottom right corner, however far the background is stretched.
    next->setPosition(0.75f * b.width, inFrame(0.18f));
    auto* menu = Menu::create(next);
    menu->setPosition(0, 0);
    background->addChild(menu, 100);
    next->runAction(ActionsManager::getRepeatingScaleAction(0.5f, 0.9f, 1.0f));
}

float EndScene::inFrame(float designFraction) const {
    // The frame stands in the middle of the background, stretched or not.
    return besidePart(0.5f * backgroundSize.height, 0.5f * designSize.height, designFraction * designSize.height);
}

void EndScene::addCharacter() {
    if (!background || !character_) return;
    Size b = backgroundSize;
    // The girl in her chair is one picture in the frame: her parts keep to it.
    if (auto* chair = Sprite::create("8_EndScene/chair.png")) {
        chair->setPosition(b.width - chair->getContentSize().width / 2, inFrame(0.52f));
        background->addChild(chair, 1);
    }
    if (auto* body = Sprite::create(character_->getEndBodyImageName())) {
        body->setPosition(0.71f * b.width, inFrame(0.57f));
        background->addChild(body, 3);
    }

    girl_ = Sprite::create(character_->getStockingGirlImageName());
    if (!girl_) return;
    girl_->setPosition(0.54f * b.width, inFrame(0.26f));
    background->addChild(girl_, 2);

    Player& p = player();
    addShoeParts(girl_, p, 0.1255f);
    // Her children are placed by her unscaled size and shrink with her.
    girl_->setScale(0.7f);
    if (p.selectedStocking) addStocking(girl_, character_, *p.selectedStocking);
    if (p.selectedLegDecoration) {
        if (auto* decoration = Sprite::create(p.selectedLegDecoration->getInGameImageName())) {
            Size g = girl_->getContentSize();
            decoration->setPosition(0.425f * g.width, 0.57f * g.height);
            girl_->addChild(decoration, 10);
        }
    }
}

void EndScene::addFrame() {
    auto* frame = Sprite::create("8_EndScene/frame.png");
    if (!frame || !background) return;
    frame->setPosition(0.5f * backgroundSize.width, 0.5f * backgroundSize.height);
    frame->setScale(0);
    background->addChild(frame, 0);
    frame->runAction(Sequence::create(ScaleTo::create(1.0f, 1.0f), CallFunc::create([] { sounds().playCamera(); })));
}

void EndScene::playRandomSound() {
    unsigned n = (random32() & 1) + 1;
    sounds().playVoiceOver("Sounds/vo_end_" + std::to_string(n) + ".wav");
}

void EndScene::AdDelayCallback() { TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_ShowInterstitial("game_end"); }

void EndScene::nextCharaBtnPressed() {
    replaceSceneWithFade(CharacterSelectionScene::scene());
    sounds().playButtonClick();
}
