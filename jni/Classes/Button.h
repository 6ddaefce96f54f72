#pragma once
// A spa tool of the leg spa's palette.
#include "BaseItem.h"

class Button : public PositionedKind<Button> {
public:
    std::string getGridImageName() const override;
};
