/*
 * Gets each picture's file name by handing a path pattern to picture(): one for the grid, one per
 * girl.
 */
#include "Stocking.h"

std::string Stocking::getGridImageName() const { return picture("5_StockingScene/stockings/%s_grid.png"); }
std::string Stocking::getGirl_first_InGameImageName() const {
    return picture("5_StockingScene/stockings/girl_1/%s.png");
}
std::string Stocking::getGirl_second_InGameImageName() const {
    return picture("5_StockingScene/stockings/girl_2/%s.png");
}
