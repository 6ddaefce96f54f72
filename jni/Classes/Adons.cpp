/*
 * Fills the add-on's image name into its grid and in-game picture paths.
 */
#include "Adons.h"

std::string Adons::getGridImageName() const { return picture("4_ShoesMaker/grid_items/adons/%s_grid.png"); }
std::string Adons::getInGameImageName() const { return picture("4_ShoesMaker/grid_items/adons/%s.png"); }
