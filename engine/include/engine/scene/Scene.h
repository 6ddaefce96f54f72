#pragma once
// The root of what the director runs. Positioned by its lower-left corner and
// sized to the window.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    const char* kindName() const override { return "Scene"; }

protected:
    Scene();
};

}  // namespace engine
