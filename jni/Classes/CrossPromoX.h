#pragma once
// The controller of the maker's other games: the list the server sends, the
// house banner built from it, and whether the host's sign-in has answered.
// One controller for the whole run; it only keeps state.

#include "TovlaServiceDelegate.h"
#include "engine/Node.h"
#include "engine/Ref.h"

class CrossPromoX : public engine::Ref {
public:
    static CrossPromoX* sharedCrossPromoX();

    // Keeps the cross-promotion list of a server answer (on the shared controller).
    static void CPX_setGamesItemsOnResponse(const CrossPromoList& items);
    // Makes the last house banner invisible while the scene may carry one.
    void CPX_hideHouseIconsBanner();
    // The host's sign-in attempt has answered, connected or failed.
    void CPX_onSignedInResponse() { signInAnswered_ = true; }

    bool isSignInAnswered() const { return signInAnswered_; }

private:
    CrossPromoX() = default;

    bool signInAnswered_ = false;
    CrossPromoList serverList_;
    engine::Ptr<engine::Node> houseBanner_;  // the banner built last; none yet
};
