#pragma once
// A decoration drawn on the leg.
#include "BaseItem.h"

class LegDecoration : public PositionedKind<LegDecoration> {
public:
    std::string getGridImageName() const override;
    std::string getInGameImageName() const override;
};
