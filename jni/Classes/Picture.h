#pragma once
// Sprites of the game's pictures that are never null: a picture that cannot be
// loaded (the engine logs which) gives an empty sprite, so a screen still
// builds, with a hole where the picture should be.

#include <string>

#include "engine/scene/Sprite.h"

class Picture {
public:
    static engine::Sprite* create(const std::string& file);
};
