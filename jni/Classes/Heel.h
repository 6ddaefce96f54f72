#pragma once
// A heel of the shoe.
#include "BaseItem.h"

class Heel : public PositionedKind<Heel> {
public:
    std::string getGridImageName() const override;
    std::string getInGameImageName() const override;
    std::string getStockingHeelImageName() const;
};
