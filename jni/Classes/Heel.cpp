#include "Heel.h"

std::string Heel::getGridImageName() const { return picture("4_ShoesMaker/grid_items/heels/%s_grid.png"); }
std::string Heel::getInGameImageName() const { return picture("4_ShoesMaker/grid_items/heels/%s.png"); }
std::string Heel::getStockingHeelImageName() const { return picture("4_ShoesMaker/grid_items/heels/%s_stocking.png"); }
