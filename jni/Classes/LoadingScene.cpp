/*
 * Shows the splash and decides when to leave it. setContents starts a three-second wait that ends
 * in moveWithoutLoadComplete, while onSignedInResponse is the entry for an earlier answer; both
 * have the game manager start the request and meet in moveToNextScene, where hasLeft_ lets just
 * the first one through. The background must be set before the circle, which is placed by its size
 * and hung on it.
 */
#include "LoadingScene.h"

#include "CrossPromoX.h"
#include "GameManager.h"
#include "Picture.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

constexpr int kMakerBrand = 1;
constexpr int kLandscape = 2;

GameManager& game() { return *GameManager::sharedGameManager(); }

}  // namespace

LoadingScene* LoadingScene::create(BaseScene* nextScene) {
    auto* loading = new LoadingScene(nextScene);
    // A failed init gives up the reference from new here; pooled takes over only a scene that is
    // fully set up.
    if (!loading->init()) {
        loading->release();
        return nullptr;
    }
    return pooled(loading);
}

Scene* LoadingScene::scene() { return sceneWith(create()); }

LoadingScene::~LoadingScene() {
    // Only our own registration: a newer loading scene may have taken the place.
    CrossPromoX* controller = CrossPromoX::sharedCrossPromoX();
    if (controller->getLoadingScene() == this) controller->CPX_releaseLoading();
}

bool LoadingScene::init() {
    if (!BaseScene::init()) return false;
    setContents();
    return true;
}

void LoadingScene::setContents() {
    game().mayShowHouseBanner = false;
    setBackground(backgroundPicture(game().brand, game().orientation));
    setLoadingSprite();
    // The wait: a fade to full opacity changes nothing visible.
    runAction(
        Sequence::create(FadeTo::create(kWaitSeconds, 255), CallFunc::create([this] { moveWithoutLoadComplete(); })));
}

std::string LoadingScene::backgroundPicture(int brand, int orientation) {
    std::string publisher = brand == kMakerBrand ? "tovlasoft" : "zundrova";
    std::string shape = orientation == kLandscape ? "landscape" : "portrait";
    return "CrossPromoX/splash-" + publisher + "-" + shape + ".png";
}

void LoadingScene::setLoadingSprite() {
    loadingCircle_ = Picture::create("CrossPromoX/loading_circle.png");
    loadingCircle_->setPosition(backgroundSize.width * 0.5f, backgroundSize.height * 0.225f);
    loadingCircle_->setScale(kCircleScale);
    loadingCircle_->runAction(RepeatForever::create(RotateBy::create(kCircleTurnSeconds, 360)));
    background->addChild(loadingCircle_);
}

void LoadingScene::moveWithoutLoadComplete() {
    // Without a request to start, the cross-promotion answer moves the scene on.
    if (!game().isRequestPending) return;
    // With the sign-in already answered, the end of the wait takes the same path as the answer
    // itself; otherwise the request is started without it.
    if (CrossPromoX::sharedCrossPromoX()->isSignInAnswered()) {
        onSignedInResponse();
        return;
    }
    game().initiateTovlaGRPSDK();
    moveToNextScene();
    log("GPS>> moveWithoutLoadComplete");
}

void LoadingScene::onSignedInResponse() {
    game().initiateTovlaGRPSDK();
    moveToNextScene();
    log("GPS>> onSignedInResponse");
}

void LoadingScene::moveToNextScene() {
    // The timer and the answer can both arrive; without this the later one would replace the scene
    // a second time.
    if (hasLeft_) return;
    hasLeft_ = true;
    Scene* target = game().showPlayGameScene
                        ? CrossPromoX::sharedCrossPromoX()->CPX_showPlayGameSceneFromServer(nextScene_.get())
                        : sceneWith(nextScene_.get());
    replaceSceneWithFade(target);
}
