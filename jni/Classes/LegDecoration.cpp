/*
 * Builds a leg decoration's grid and in-game picture paths from two fixed patterns.
 */
#include "LegDecoration.h"

std::string LegDecoration::getGridImageName() const { return picture("5_StockingScene/leg_decorations/%s_grid.png"); }
std::string LegDecoration::getInGameImageName() const { return picture("5_StockingScene/leg_decorations/%s.png"); }
