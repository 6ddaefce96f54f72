/*
 * Builds the page in one pass from init: the background goes in first, because the title panel and
 * the icon strip are sized from it and attached to it. The entry list and the next screen are held
 * from construction on. Icon buttons carry an index into that list as their tag, which the tap
 * handler turns back into an entry and its store link. The play button leads through
 * moveToNextScene, which works once per page.
 */
#include "PlayGameScene.h"

#include <algorithm>

#include "CrossPromo.h"
#include "CrossPromoX.h"
#include "ExitGate.h"
#include "GameManager.h"
#include "GoogleAnalyticsX.h"
#include "Picture.h"
#include "StoreLink.h"
#include "engine/platform/OpenURL.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"

using namespace engine;

namespace {

constexpr const char* kCategory = "CrossPromoX";
constexpr int kMakerBrand = 1;
constexpr int kLandscape = 2;
// Zero alpha: the panels draw nothing themselves and only group and place their children.
constexpr Color4B kClear{255, 255, 255, 0};

float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

}  // namespace

PlayGameScene::PlayGameScene(BaseScene* nextScene, const CrossPromoList& entries)
    : nextScene_(nextScene), entries_(entries) {}

PlayGameScene* PlayGameScene::create(BaseScene* nextScene, const CrossPromoList& entries) {
    auto* page = new PlayGameScene(nextScene, entries);
    // The page is not pooled yet at this point, so a failed init has to release the creating
    // reference by hand.
    if (!page->init()) {
        page->release();
        return nullptr;
    }
    return pooled(page);
}

Scene* PlayGameScene::scene(BaseScene* nextScene, const CrossPromoList& entries) {
    return sceneWith(create(nextScene, entries));
}

bool PlayGameScene::init() {
    if (!BaseScene::init()) return false;
    setContents();
    return true;
}

void PlayGameScene::setContents() {
    GameManager* game = GameManager::sharedGameManager();
    // Nothing in this class sets the switch back, so it stays off after the page is left.
    game->mayShowHouseBanner = false;
    GoogleAnalyticsX::GA_sendScreenMeasurement(kScreenName);
    setBackground(backgroundPicture(game->brand, game->orientation));
    setPlayGame();
    setIconScroll();
}

std::string PlayGameScene::backgroundPicture(int brand, int orientation) {
    std::string publisher = brand == kMakerBrand ? "tovla" : "zundrova";
    std::string shape = orientation == kLandscape ? "landscape" : "portrait";
    return "CrossPromoX/cpx_scene_" + publisher + "_" + shape + ".png";
}

void PlayGameScene::setPlayGame() {
    float bw = backgroundSize.width, bh = backgroundSize.height;
    // A fifth of the width stays free on either side: on a background 1000 wide the panel runs
    // from 200 to 800.
    auto* panel = LayerColor::create(kClear, bw * 0.6f, bh * 0.2f);
    panel->setPosition(bw * 0.2f, bh * 0.535f);
    background->addChild(panel);
    Size p = panel->getContentSize();

    Sprite* icon = Picture::create("Icon-144.png");
    icon->setPosition(p.width * 0.2f, p.height * 0.5f);
    panel->addChild(icon);

    auto* title =
        Label::create(kTitle, kTitleFont, 28 / contentScale(), {p.width * 0.5f, p.height * 0.7f}, TextAlign::Center);
    title->setColor(Color3B::black());
    title->setAnchorPoint({0, 0});
    title->setPosition(p.width * 0.425f, p.height * 0.185f);
    panel->addChild(title);

    playButton_ = imageButton("CrossPromoX/cpx_scene_play_button.png", [this](MenuItem*) { moveToNextScene(); });
    playButton_->setPosition(p.width * 0.68f, p.height * 0.25f);
    // The menu sits at the panel's origin, so the button's position is read directly in panel
    // coordinates.
    Menu* menu = Menu::create(playButton_);
    menu->setPosition(0, 0);
    panel->addChild(menu);
}

void PlayGameScene::setIconScroll() {
    float bw = backgroundSize.width, bh = backgroundSize.height;
    auto* strip = LayerColor::create(kClear, bw * 0.6f, bh * 0.18f);
    strip->setPosition(bw * 0.2f, bh * 0.225f);
    Size s = strip->getContentSize();

    CrossPromoX* controller = CrossPromoX::sharedCrossPromoX();
    float x = getContentSize().width * 0.05f;
    for (size_t i = 0; i < entries_.size(); ++i) {
        const CrossPromo* entry = entries_[i].get();
        // A skipped entry leaves no gap, since x moves on only after a button has been made.
        if (!controller->isEntryShown(entry)) continue;
        const std::string& picture = entry->getLocalImagePath();
        auto* button = MenuItemImage::create(picture, picture, [this](MenuItem* sender) { gameItemCallBack(sender); });
        button->setAnchorPoint({0, 0});
        button->setPosition(x, s.height * 0.35f);
        // The tag is the index in the full list, not among the buttons: if entries 0 and 2 are
        // shown, the second button carries 2.
        button->setTag(static_cast<int>(i));
        Size iconSize = button->getContentSize();

        auto* name = Label::create(entry->getName(), kNameFont, 15 / contentScale(),
                                   {iconSize.width, iconSize.height * 2}, TextAlign::Center, TextVAlign::Top);
        name->setColor(Color3B::black());
        name->setAnchorPoint({0, 0});
        // The label box is two icon heights tall. For an icon 100 high it spans -205 to -5, so the
        // top-aligned name starts just under the picture.
        name->setPosition(0, -2.05f * iconSize.height);
        button->addChild(name);

        iconButtons_.emplace_back(button);
        x += kIconPlace * iconSize.width;
    }
    // Without a missing game the page has only its title panel.
    if (iconButtons_.empty()) return;

    iconScroll_ = ScrollView::create(s);
    iconScroll_->setDirection(ScrollView::Direction::Horizontal);
    iconScroll_->setBounceable(false);
    iconScroll_->setPosition(0, 0);
    Menu* menu = Menu::createWithArray(std::vector<Ptr<MenuItem>>(iconButtons_.begin(), iconButtons_.end()));
    menu->setPosition(0, 0);
    iconScroll_->addChild(menu, 2);
    // With icons 100 wide, two buttons still give a content width of 700 (five places of 140),
    // while seven give 980. The first icon's width stands for all.
    int places = std::max(kMinIconPlaces, static_cast<int>(iconButtons_.size()));
    float width = kIconPlace * iconButtons_.front()->getContentSize().width * static_cast<float>(places);
    iconScroll_->setContentSize({width, s.height});
    strip->addChild(iconScroll_);
    background->addChild(strip);
}

void PlayGameScene::gameItemCallBack(MenuItem* sender) {
    // The tag is checked for a negative value before the cast, which would turn it into a huge
    // index.
    if (!sender || sender->getTag() < 0 || static_cast<size_t>(sender->getTag()) >= entries_.size()) return;
    const CrossPromo* entry = entries_[static_cast<size_t>(sender->getTag())].get();
    // These checks come before the event, so a tap is reported only when its link may be opened.
    if (!entry || entry->getMarketUrl().empty() || !StoreLink::mayOpen(entry->getMarketUrl())) return;
    GoogleAnalyticsX::GA_sendEvent(kCategory, "Scene>MarketAppURL", entry->getPackageName());
    // The address is copied into the callback, which therefore needs neither the entry nor the
    // page when it runs.
    ExitGate::leaveThrough(this, [url = entry->getMarketUrl()] { openURL(url); });
}

void PlayGameScene::moveToNextScene() {
    // A second tap while the page fades out would put the next screen in a second scene.
    if (!nextScene_ || hasLeft_) return;
    hasLeft_ = true;
    GoogleAnalyticsX::GA_sendEvent(kCategory, "Scene>PlayNow", "Clicked");
    // The page's own reference has kept the next screen alive since construction; here it is put
    // into a scene.
    replaceSceneWithFade(sceneWith(nextScene_.get()));
}
