#pragma once
// A stocking; each girl has her own picture of it.
#include "BaseItem.h"

class Stocking : public PositionedKind<Stocking> {
public:
    std::string getGridImageName() const override;
    std::string getGirl_first_InGameImageName() const;
    std::string getGirl_second_InGameImageName() const;
};
