/*
 * Gives each use of a girl's picture its own getter; two override getters of the base item, and
 * the others are introduced here.
 */
#pragma once
// A girl the player can dress.
#include "BaseItem.h"

class Character : public ItemKind<Character> {
public:
    std::string getGridImageName() const override;
    std::string getInGameImageName() const override;
    virtual std::string getLegSpaImageName() const;
    virtual std::string getShoeImageName() const;
    virtual std::string getStockingGirlImageName() const;
    virtual std::string getEndImageName() const;
    virtual std::string getEndBodyImageName() const;
    std::string getStockingGirl_Back_ImageName() const;
};
