#pragma once
// The controller of the maker's other games: the list the server sends, a
// built-in list for when no usable server list exists, and the screens built
// from whichever list is usable (the house icons banner, the play-game page,
// the loading splash). It also remembers whether the host's sign-in has
// answered. One controller for the whole run; it only keeps state.

#include <functional>
#include <optional>
#include <string>

#include "TovlaServiceDelegate.h"
#include "engine/core/Ref.h"

namespace engine {
class Scene;
}
class BaseScene;
class HouseIconsBannerLayer;
class LoadingScene;

class CrossPromoX : public engine::Ref {
public:
    // Answers whether a game is installed on the device, by package name.
    using InstalledCheck = std::function<bool(const std::string& packageName)>;

    static constexpr float kBannerSlideSeconds = 0.3f;
    static constexpr int kBannerAtTop = 1;

    static CrossPromoX* sharedCrossPromoX();

    // The maker's games shipped with the app, a new list on every call.
    static CrossPromoList getGameItemsFromLocal();
    // The server's list once every one of its icons loads from disk; none
    // before any answer and while an icon is missing.
    const CrossPromoList* getGameItemsFromServer() const;

    // Keeps the cross-promotion list of a server answer (on the shared
    // controller) and moves a registered loading scene on. An empty list is
    // the service's failure: it changes nothing, and a loading scene leaves
    // on its own timer.
    static void CPX_setGamesItemsOnResponse(const CrossPromoList& items);

    // A banner over the built-in list, sliding in from the edge the game
    // manager's houseBannerPosition names; the caller adds it to its scene.
    HouseIconsBannerLayer* CPX_showHouseIconsBanner();
    // The same over the server list when it is usable.
    HouseIconsBannerLayer* CPX_showHouseIconsBannerFromServer();
    // Makes the last house banner invisible while the scene may carry one.
    void CPX_hideHouseIconsBanner();

    // A play-game page in front of the next scene, in a scene ready to run.
    engine::Scene* CPX_showPlayGameScene(BaseScene* nextScene);
    engine::Scene* CPX_showPlayGameSceneFromServer(BaseScene* nextScene);

    // A loading splash that leads on to the next scene, registered so that
    // the cross-promotion answer moves it on; returned in a scene ready to run.
    engine::Scene* CPX_showLoadingScene(BaseScene* nextScene);
    void CPX_releaseLoading() { loadingScene_ = nullptr; }
    LoadingScene* getLoadingScene() const { return loadingScene_; }

    // The host's sign-in attempt has answered, connected or failed.
    void CPX_onSignedInResponse() { signInAnswered_ = true; }
    bool isSignInAnswered() const { return signInAnswered_; }

    HouseIconsBannerLayer* getHouseBanner() const { return houseBanner_.get(); }

    // Through the ad service's host query unless replaced; an empty function
    // restores it. Returns the previous check.
    InstalledCheck setInstalledCheck(InstalledCheck check);
    bool isGameInstalled(const std::string& packageName) const;
    // Whether a screen shows the entry: its game is not installed and its link
    // is one the game opens (a refused link would make a tap do nothing).
    bool isEntryShown(const CrossPromo* entry) const;

    // Back to the start of a run: no server list, banner or loading scene,
    // sign-in not answered, the host's installed check.
    void resetForTesting();

private:
    CrossPromoX() = default;
    HouseIconsBannerLayer* showHouseIconsBanner(const CrossPromoList& entries);

    bool signInAnswered_ = false;
    std::optional<CrossPromoList> serverList_;
    LoadingScene* loadingScene_ = nullptr;            // not owned: it tells us when it goes
    engine::Ptr<HouseIconsBannerLayer> houseBanner_;  // the banner built last; none yet
    InstalledCheck installedCheck_;
};
