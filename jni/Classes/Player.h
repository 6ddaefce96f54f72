#pragma once
// The player record: the girl being dressed and what she has been given on
// the way through the play screens. The choices point at catalogue items
// owned by the game manager's lists; placed add-ons are copies it owns.

#include <vector>

#include "Adons.h"
#include "BaseItem.h"
#include "Character.h"
#include "Heel.h"
#include "LegDecoration.h"
#include "Stocking.h"
#include "Strap.h"

class Player : public ItemKind<Player> {
public:
    bool init() override;

    bool showShareButton = false;
    Heel* selectedHeel = nullptr;    // non-owning
    Strap* selectedStrap = nullptr;  // non-owning
    std::vector<engine::Ptr<Adons>> placedAdons;
    LegDecoration* selectedLegDecoration = nullptr;  // non-owning
    Stocking* selectedStocking = nullptr;            // non-owning
    Character* selectedCharacter = nullptr;          // non-owning
};
