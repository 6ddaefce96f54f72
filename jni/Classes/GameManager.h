#pragma once
// The game-wide state: the catalogue lists, the player record and the
// switches screens read. Created on first use, never destroyed.

#include "Adons.h"
#include "Button.h"
#include "Character.h"
#include "DataProvider.h"
#include "Heel.h"
#include "LegDecoration.h"
#include "Player.h"
#include "Stocking.h"
#include "Strap.h"
#include "TovlaServiceDelegate.h"
#include "engine/core/Ref.h"

namespace engine {
class Menu;
}
class TovlaGRPServer;

class GameManager : public engine::Ref, public TovlaServiceDelegate {
public:
    static GameManager* sharedGameManager();

    bool init();
    // Back to what a new process starts with: every switch at its start value,
    // the catalogue's lock flags as built (its items stay the same objects) and
    // a new player record. A field added below gets its start value here.
    void reset();
    // False only for the very first call of the very first launch.
    bool checkAfterFisrtSession();
    // Starts the game-implementation request, at most once, while isRequestPending is set.
    void initiateTovlaGRPSDK();

    // Design points (768 × 1024) to window points.
    static float getHeightAdjustedPoint(float y);
    static float getWidthAdjustedPoint(float x);

    void onCrossPromoResponse(const CrossPromoList* array, bool superCrossPromo) override;
    void onAdMediationResponse(AdPlacementDictionary* dictionary) override;

    bool isSoundMuted = false;
    int brand = 2;
    int orientation = 1;
    int houseBannerPosition = 1;
    bool isSignInDisabled = true;
    bool showPlayGameScene = false;
    bool isHouseBannerOn = false;
    bool mayShowHouseBanner = false;
    bool isRequestPending = false;
    // Every way out of the game waits for the parental gate (ExitGate).
    bool gateLinks = false;
    engine::Menu* mainMenuButtons = nullptr;  // non-owning: the main menu's button menu
    ItemList<Character> characters;
    ItemList<Button> spaButtons;
    ItemList<Adons> adons;
    ItemList<Heel> heels;
    ItemList<Strap> straps;
    ItemList<LegDecoration> legDecorations;
    ItemList<Stocking> stockings;
    engine::Ptr<Player> player;
    TovlaGRPServer* server = nullptr;  // non-owning: the service facade lives for the whole run

private:
    GameManager() = default;
};
