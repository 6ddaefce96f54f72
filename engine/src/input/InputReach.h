#pragma once
// The running scene in drawing order, and the modal layers that are up in it:
// what decides whether a touch or a device key may still reach a handler.
//
// Two rules decide it:
// - Clip and modal, when a touch begins: a handler whose node lies under a
//   modal layer whose area holds the point is kept from the touch for its
//   whole length (isUnderAny).
// - A touch ends with its screen: a touch in progress is cancelled, its
//   handlers get a cancel and never an end, when a screen change starts, when
//   the game goes to the background, and when a modal layer opens whose area
//   holds the touch's point and is drawn above a node that owns the touch
//   (cancelsTouch). The touch whose own dispatch started the change or opened
//   the layer is not cancelled: its step, and its end, finish as they would.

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
    // Whether a modal layer opening now cancels a touch at `point` owned by
    // the handlers on these nodes.
    bool cancelsTouch(const Layer* modal, Vec2 point, const std::vector<const Node*>& ownerNodes) const;

private:
    std::unordered_map<const Node*, long> index_;
    std::vector<const Layer*> modals_;  // running, shown modal layers, in drawing order
};

}  // namespace engine
