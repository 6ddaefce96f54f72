/*
 * Turns a window-sized node's stored touch and key settings into registrations with the Director's
 * dispatchers. The settings can change at any time, but handlers are added only while the layer
 * runs: onEnter applies the stored flags, and onExit drops both handlers but leaves the flags for
 * the next entry. Modality works beside this: opening it cancels touches underneath, and
 * modalAreaContains tells which points belong to the modal area.
 */
#include "engine/scene/Layer.h"

#include <cassert>

#include "engine/scene/Director.h"

namespace engine {
namespace {
TouchDispatcher& touches() { return Director::getInstance()->getTouchDispatcher(); }
KeypadDispatcher& keys() { return Director::getInstance()->getKeypadDispatcher(); }
// Starts at the parent, so a node is not its own descendant. Its sole use is in an assert, which
// NDEBUG removes, hence maybe_unused.
[[maybe_unused]] bool isDescendant(const Node* node, const Node* ancestor) {
    for (const Node* n = node ? node->getParent() : nullptr; n; n = n->getParent())
        if (n == ancestor) return true;
    return false;
}
}  // namespace

Layer* Layer::create() { return pooled(new Layer()); }

Layer::Layer() {
    // Position places the lower-left corner, while scaling and rotation still pivot on the centre.
    ignoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
}

Layer::~Layer() {
    // Normally gone already through onExit; never leave a dangling handler behind.
    touches().removeHandler(this);
    keys().removeHandler(this);
}

bool Layer::touchBegan(Touch*) { return true; }

void Layer::setTouchEnabled(bool on) {
    if (touchEnabled_ == on) return;
    touchEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        registerTouch();
    else
        unregisterTouch();
}

void Layer::setTouchMode(TouchMode mode) {
    if (touchMode_ == mode) return;
    touchMode_ = mode;
    refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool on) {
    if (swallowsTouches_ == on) return;
    swallowsTouches_ = on;
    refreshTouchRegistration();
}

void Layer::setModal(bool on, Node* area) {
    assert(area != this && "setModal: pass no area for the whole window");
    assert((!on || !area || area == this || isDescendant(area, this)) &&
           "setModal: the modal area must be one of the layer's descendants (add the panel first)");
    // Only the switch from off to on cancels touches; giving an already modal layer another area
    // does not.
    bool opens = on && !modal_;
    modal_ = on;
    modalArea_ = on && area != this ? area : nullptr;
    if (opens && isRunning()) cancelTouchesUnder();
}

void Layer::cancelTouchesUnder() {
    if (isShownInTree()) touches().cancelUnder(*this);
}

bool Layer::modalAreaContains(Vec2 world) const {
    if (!modalArea_) {
        Size win = Director::getInstance()->getWinSize();
        return Rect{0, 0, win.width, win.height}.containsPoint(world);
    }
    // A rotated area counts with its whole upright bounding box, corners included.
    return modalArea_->worldBoundingBox().containsPoint(world);
}

void Layer::setKeypadEnabled(bool on) {
    if (keypadEnabled_ == on) return;
    keypadEnabled_ = on;
    if (!isRunning()) return;
    if (on)
        registerKeypad();
    else
        unregisterKeypad();
}

void Layer::onEnter() {
    // Children enter first, so their handlers are added before this layer's.
    Node::onEnter();
    if (touchEnabled_) registerTouch();
    if (keypadEnabled_) registerKeypad();
    if (modal_) cancelTouchesUnder();
}

void Layer::onExit() {
    unregisterTouch();
    unregisterKeypad();
    Node::onExit();
}

bool Layer::touchRegistered() const { return touches().hasHandler(this); }

void Layer::registerTouch() {
    if (touchMode_ == TouchMode::Targeted)
        touches().addTargetedHandler(this, touchPriority_, swallowsTouches_);
    else
        touches().addStandardHandler(this, touchPriority_);
}

void Layer::unregisterTouch() { touches().removeHandler(this); }

// Mode, priority and swallowing are handed over at registration, so a change needs the handler
// removed and added again. Unregistered layers just keep the new values for later.
void Layer::refreshTouchRegistration() {
    if (!touchRegistered()) return;
    unregisterTouch();
    registerTouch();
}

void Layer::registerKeypad() { keys().addHandler(this); }
void Layer::unregisterKeypad() { keys().removeHandler(this); }

}  // namespace engine
