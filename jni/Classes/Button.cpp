/*
 * Supplies the palette picture's path, its %s left for picture().
 */
#include "Button.h"

std::string Button::getGridImageName() const { return picture("Grid/GridButtons/button_%s.png"); }
