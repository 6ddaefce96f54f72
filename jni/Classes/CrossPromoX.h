#pragma once
// The controller of the maker's other games: the built-in list, the list the
// server sends, and the house banner built from them.

#include "TovlaServiceDelegate.h"

class CrossPromoX {
public:
    // Takes the cross-promotion list of a server answer.
    static void CPX_setGamesItemsOnResponse(const CrossPromoList& items);
};
