/*
 * Names the pictures of one girl, a path pattern for each use handed to picture(), so that callers
 * ask by use and spell no path.
 */
#include "Character.h"

std::string Character::getGridImageName() const { return picture("Grid/Characters/Character_%s/selection.png"); }
// Calls the virtual getter, so a subclass that overrides the grid picture changes this one too.
std::string Character::getInGameImageName() const { return getGridImageName(); }
std::string Character::getLegSpaImageName() const { return picture("Grid/Characters/Character_%s/leg_spa.png"); }
std::string Character::getShoeImageName() const { return picture("Grid/Characters/Character_%s/shoe.png"); }
std::string Character::getStockingGirlImageName() const { return picture("Grid/Characters/Character_%s/girl.png"); }
std::string Character::getEndImageName() const { return picture("Grid/Characters/Character_%s/end.png"); }
std::string Character::getEndBodyImageName() const { return picture("Grid/Characters/Character_%s/end_body.png"); }
std::string Character::getStockingGirl_Back_ImageName() const {
    return picture("Grid/Characters/Character_%s/girl_back.png");
}
