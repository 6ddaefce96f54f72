#pragma once
// A full-window node that can take touches and the device keys.
//
// A layer is positioned by its lower-left corner (it ignores its anchor point)
// and sized to the window. Its touch handler is registered with the director's
// touch dispatcher only while the layer is running and touch is enabled; the
// same goes for the device keys.

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchHandler, public KeypadHandler {
public:
    enum class TouchMode {
        Standard,  // all touches nobody swallowed, as sets (touchesBegan...)
        Targeted,  // one touch at a time, claimed in touchBegan
    };

    static Layer* create();
    ~Layer() override;

    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return touchMode_; }
    // Smaller numbers get touches first; 0 by default.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    // Targeted mode: a claimed touch goes to no handler after this one.
    void setSwallowsTouches(bool on);
    bool isSwallowsTouches() const { return swallowsTouches_; }

    // A modal layer (a dialog, a gate, a board) keeps touches and device keys
    // from what lies under it; the rule is in TouchDispatcher.h. Touches are
    // kept inside its modal area: the whole window, or the world bounding box
    // of `area`, one of the layer's descendants (its panel), so that a touch
    // beside the panel still reaches the screen. Device keys are kept
    // wherever the area is. A modal layer that opens (enters the stage, or is
    // made modal while running) cancels the touches in progress under it.
    void setModal(bool on, Node* area = nullptr);
    bool isModal() const { return modal_; }
    // Whether a touch beginning at this window point lies in the modal area.
    bool modalAreaContains(Vec2 world) const;

    void setKeypadEnabled(bool on);
    bool isKeypadEnabled() const { return keypadEnabled_; }

    // Targeted mode. A layer claims every touch it is offered unless it
    // overrides touchBegan; with swallowing on, that makes it modal.
    bool touchBegan(Touch* touch) override;

    Node* touchHandlerNode() override { return this; }
    Node* keypadHandlerNode() override { return this; }

    void onEnter() override;
    void onExit() override;
    const char* kindName() const override { return "Layer"; }

protected:
    Layer();

private:
    bool touchRegistered() const;
    void registerTouch();
    void unregisterTouch();
    // Drops and re-adds the handler so a new mode, priority or swallowing applies.
    void refreshTouchRegistration();
    void registerKeypad();
    void unregisterKeypad();
    void cancelTouchesUnder();

    bool touchEnabled_ = false;
    TouchMode touchMode_ = TouchMode::Standard;
    int touchPriority_ = 0;
    bool swallowsTouches_ = false;
    bool keypadEnabled_ = false;
    bool modal_ = false;
    Ptr<Node> modalArea_;  // null: the whole window
};

}  // namespace engine
