#pragma once
// A shoe add-on; a placed one keeps where it sits on the shoe.
#include "BaseItem.h"

class Adons : public PositionedKind<Adons> {
public:
    std::string getGridImageName() const override;
    std::string getInGameImageName() const override;
};
