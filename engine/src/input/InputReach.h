#pragma once
// The running scene in drawing order, and the modal layers that are up in it:
// what decides whether a touch or a device key may still reach a handler.

#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class Layer;
class Node;

class InputReach {
public:
    // A snapshot of the running scene as it stands.
    InputReach();

    // Position in drawing order (later draws on top); -1 outside the running scene.
    long indexOf(const Node* node) const;
    // The modal layers that keep a touch beginning at `point` from what lies
    // under them; without a point, those that keep the device keys (all of them).
    std::vector<const Layer*> modalsKeeping(std::optional<Vec2> point) const;
    // A handler's node is under a modal layer when it lies outside the layer
    // and is drawn before it.
    bool isUnder(const Node* handlerNode, const Layer* modal) const;
    bool isUnderAny(const Node* handlerNode, const std::vector<const Layer*>& modals) const;

private:
    std::unordered_map<const Node*, long> index_;
    std::vector<const Layer*> modals_;  // running, shown modal layers, in drawing order
};

}  // namespace engine
