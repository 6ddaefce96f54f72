/*
 * Builds the screen where a girl is picked and leads on to the leg spa. The background is laid
 * first, because the girls and the title are placed from its size. Each button stands in items at
 * the same index as its character in the game manager's list, and a tap is resolved through that
 * shared index. The choice goes into the player record before the next scene is built.
 */
#include "CharacterSelectionScene.h"

#include <algorithm>

#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "HouseIconsBannerLayer.h"
#include "LegSpaScene.h"
#include "Picture.h"
#include "SoundManager.h"
#include "TovlaAdServiceX.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {
GameManager& game() { return *GameManager::sharedGameManager(); }
}  // namespace

Scene* CharacterSelectionScene::scene() { return sceneWith(create()); }

CharacterSelectionScene* CharacterSelectionScene::create() { return createScreen<CharacterSelectionScene>(); }

bool CharacterSelectionScene::init() {
    if (!BaseScene::init()) return false;
    init_helper();
    return true;
}

void CharacterSelectionScene::init_helper() {
    GoogleAnalyticsX::GA_sendScreenMeasurement("Character Selection");
    // Before the button row is built, so no share button is offered here.
    if (game().player) game().player->showShareButton = false;
    setBackground("1_CharacterSelectionScene/background.png");
    setContent();
    // Must run before the placing below, which uses the corner buttons unchecked; they start out
    // null.
    addBaseButtons();

    float bh = backgroundSize.height, bw = backgroundSize.width;
    auto* titlePicture = Picture::create("1_CharacterSelectionScene/title.png");
    // It hangs under the top strip the house banner takes (a tenth of the
    // window's height): on a stretched background it keeps under that strip.
    float strip = 1.0f - HouseIconsBannerLayer::kHeightOfWindow;
    // With a 100-point title on a 1024-point design this gives 864. If the background is stretched
    // to 1200, the strip's edge moves from 921.6 to 1080, and the title rises by the same 158.4 to
    // 1022.4.
    float designY = designSize.height - 1.6f * titlePicture->getContentSize().height;
    titlePicture->setPosition(0.5f * bw, besidePart(strip * bh, strip * designSize.height, designY));
    background->addChild(titlePicture);

    SoundManager::sharedSoundManager()->playSelect();

    // The corner buttons sit lower on this screen; the folded ones open from the menu button.
    Size win = Director::getInstance()->getWinSize();
    float cameraHalf = cameraButton->getContentSize().width * 0.5f;
    cameraButton->setPosition(cameraHalf, win.height / 1.32f);
    menuButton->setPosition(cameraHalf + menuButton->getContentSize().width, cameraButton->getPositionY());
    for (MenuItemImage* folded : {homeButton, soundButton, replayButton})
        folded->setPosition(menuButton->getPosition());

    // The fade to full opacity serves as the 1.5-second wait before the ad call.
    runAction(Sequence::create(FadeTo::create(kAdDelaySeconds, 255), CallFunc::create([this] { AdsDelayCallback(); })));
}

void CharacterSelectionScene::setContent() {
    float bw = backgroundSize.width, bh = backgroundSize.height;
    float row = 0.83f;
    const auto& characters = game().characters;
    for (size_t i = 0; i < characters.size(); ++i) {
        std::string picture = characters[i]->getGridImageName();
        auto* item = MenuItemImage::create(picture, picture, [this](MenuItem* tapped) { selectCharacter(tapped); });
        item->setScale(0.7f);
        row -= 0.35f;
        // The first girl lands at 0.83 - 0.35 + 0.05 = 0.53 of the height and the second at 0.18;
        // a third would fall below the bottom edge, at -0.17.
        float y = bh * (row + 0.05f);
        item->setPosition(-0.5f * bw, y);
        float x = i % 2 == 0 ? 0.63f * bw : 0.35f * bw;
        item->runAction(EaseBackInOut::create(MoveTo::create(1.0f, {x, y})));
        // The first breath grows her from 0.7 to full size.
        item->runAction(RepeatForever::create(
            Sequence::create(ScaleTo::create(0.75f, 1.03f, 0.98f), ScaleTo::create(0.75f, 0.97f, 1.02f))));
        items.emplace_back(item);
    }
    // A vector of derived pointers does not convert to one of base pointers, so the items are
    // copied across.
    girlsMenu = Menu::createWithArray(std::vector<Ptr<MenuItem>>(items.begin(), items.end()));
    girlsMenu->setPosition(0, 0);
    background->addChild(girlsMenu, 20);
    // The scaling acts as a 0.8-second timer, so the sound starts while the one-second slide is
    // still running.
    background->runAction(Sequence::create(ScaleTo::create(kSpringDelaySeconds, 1.0f),
                                           CallFunc::create([] { SoundManager::sharedSoundManager()->playSpring(); })));
}

void CharacterSelectionScene::selectCharacter(MenuItem* item) {
    if (!item) return;
    blinkItem(item);
    auto found =
        std::find_if(items.begin(), items.end(), [item](const Ptr<MenuItemImage>& i) { return i.get() == item; });
    if (found == items.end()) return;
    size_t index = static_cast<size_t>(found - items.begin());
    const auto& characters = game().characters;
    // Guards the lookup in case the character list is now shorter than the row of buttons.
    if (index >= characters.size()) return;
    // The label depends on list position alone, so reordering the characters would change what is
    // reported.
    GoogleAnalyticsX::GA_sendEvent("Game_Play", "Selection", index == 0 ? "WhiteGirl" : "BlackGirl");
    // Has to precede endScene(), which builds the leg spa at once.
    if (game().player) game().player->selectedCharacter = characters[index].get();
    endScene();
}

void CharacterSelectionScene::blinkItem(MenuItem* item) {
    item->runAction(Sequence::create(ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f)));
}

void CharacterSelectionScene::endScene() {
    SoundManager::sharedSoundManager()->playButtonClick();
    replaceSceneWithFade(LegSpaScene::scene());
}

void CharacterSelectionScene::AdsDelayCallback() {
    TovlaAdServiceX::sharedTovlaAdServiceX()->NAS_ShowInterstitial("game_start");
}
