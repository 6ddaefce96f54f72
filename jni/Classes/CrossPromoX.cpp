#include "CrossPromoX.h"

#include "CrossPromo.h"
#include "GameManager.h"

CrossPromoX* CrossPromoX::sharedCrossPromoX() {
    static CrossPromoX* instance = new CrossPromoX();
    return instance;
}

void CrossPromoX::CPX_setGamesItemsOnResponse(const CrossPromoList& items) { sharedCrossPromoX()->serverList_ = items; }

void CrossPromoX::CPX_hideHouseIconsBanner() {
    if (!GameManager::sharedGameManager()->mayShowHouseBanner || !houseBanner_) return;
    houseBanner_->setVisible(false);
}
