#pragma once
// Delivers touches to handlers.
//
// Targeted (single-touch) handlers get each touch first, in priority order
// (smaller first; equal priorities: the handler whose node is drawn on top
// first). A targeted handler claims a touch by returning true from touchBegan;
// a claiming handler that swallows keeps the touch from every later handler.
// Standard (multi-touch) handlers then get the touches nobody swallowed, in
// the same order, as a set.
//
// A touch reaches only what the player sees on top at its point:
// - A touch that begins outside the window reaches no handler. Menus and
//   scroll views hit a node only where the point is inside the window and
//   inside the clip of every ancestor (Node::isWorldPointVisible): the part
//   of an item scrolled out of a scroll view's view cannot be tapped.
// - Modal layers (Layer::setModal). While a modal layer is running and shown,
//   a touch that begins inside its modal area reaches no handler whose node
//   lies under it: outside the layer and drawn before it. Handlers on the
//   layer or inside it (its menus, its scroll views), and anything drawn
//   above it, get the touch as usual; a touch outside the area is not
//   affected. Whether a handler is kept from a touch is decided when the
//   touch begins and holds for the touch's whole length. The device keys go
//   to no handler under any modal layer that is up (KeypadDispatcher).
//
// A touch ends with its screen. A touch in progress is cancelled (its
// handlers get a cancel, never an end) when a screen change starts
// (Director::replaceScene), when the game goes to the background
// (Director::pause) and when a modal layer opens (enters the stage modal and
// shown, or is made modal while running) whose area holds the touch's point
// and is drawn above a node that owns the touch. The touch whose own step
// started the change or opened the layer finishes that step and its end as
// usual; the cancels of the others are delivered right after that step. A
// cancelled finger taps nothing when it lifts: only a new touch counts.
//
// Example: a dialog whose panel alone is modal, so taps beside it still reach
// the screen, and whose buttons are the only thing on the panel that answers:
//
//   dialog->setModal(true, panel);   // when it opens
//   dialog->setModal(false);         // when it starts to leave

#include <memory>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Layer;
class Node;

class Touch : public Ref {
public:
    static Touch* create(int id, Vec2 location);
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }  // window points
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

private:
    Touch(int id, Vec2 p) : id_(id), location_(p), previous_(p), start_(p) {}
    int id_;
    Vec2 location_, previous_, start_;
};

using TouchSet = std::vector<Touch*>;

// Implemented by whatever handles touches (layers, menus, scroll views).
class TouchHandler {
public:
    virtual ~TouchHandler() = default;
    // The node whose drawing order breaks ties between equal priorities.
    virtual Node* touchHandlerNode() = 0;

    // Targeted handlers.
    virtual bool touchBegan(Touch*) { return false; }
    virtual void touchMoved(Touch*) {}
    virtual void touchEnded(Touch*) {}
    virtual void touchCancelled(Touch*) {}

    // Standard handlers.
    virtual void touchesBegan(const TouchSet&) {}
    virtual void touchesMoved(const TouchSet&) {}
    virtual void touchesEnded(const TouchSet&) {}
    virtual void touchesCancelled(const TouchSet&) {}
};

class TouchDispatcher {
public:
    static constexpr int kMenuPriority = -128;

    TouchDispatcher();
    ~TouchDispatcher();

    void addTargetedHandler(TouchHandler* handler, int priority, bool swallows);
    void addStandardHandler(TouchHandler* handler, int priority);
    void removeHandler(TouchHandler* handler);
    bool hasHandler(const TouchHandler* handler) const;

    // Input from the platform, in window points. Ids identify fingers.
    void touchesBegan(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesMoved(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesEnded(const std::vector<std::pair<int, Vec2>>& touches);
    void touchesCancelled(const std::vector<std::pair<int, Vec2>>& touches);
    // One finger, for scripts and tests.
    void touchBegan(int id, Vec2 p) { touchesBegan({{id, p}}); }
    void touchMoved(int id, Vec2 p) { touchesMoved({{id, p}}); }
    void touchEnded(int id, Vec2 p) { touchesEnded({{id, p}}); }
    void touchCancelled(int id, Vec2 p) { touchesCancelled({{id, p}}); }

    // Ends every touch in progress with a cancel (a screen change, the
    // background), but the touches whose step is being delivered now.
    void cancelAll();
    // The same for the touches a modal layer opening now covers (see above).
    void cancelUnder(const Layer& modal);

    struct Impl;

private:
    // Cancels these touches, or, during a step, once it is delivered.
    void cancel(const std::vector<int>& ids);

    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
