#pragma once
// The built-in catalogue: one builder per kind, each a new list of new items
// in the order the grids show them.

#include <vector>

#include "Adons.h"
#include "Button.h"
#include "Character.h"
#include "Heel.h"
#include "LegDecoration.h"
#include "Stocking.h"
#include "Strap.h"

template <class T>
using ItemList = std::vector<engine::Ptr<T>>;

class DataProvider {
public:
    static ItemList<Character> getCharactersData();
    static ItemList<Button> getSpaButtonsData();
    static ItemList<Heel> getHeelsData();
    static ItemList<Strap> getStrapsData();
    static ItemList<LegDecoration> getLegDecorationData();
    static ItemList<Stocking> getStockingsData();
    static ItemList<Adons> getAdonsData();
};
