/*
 * Forms the scene tree, in which a node holds its children through Ptr. Running state spreads down
 * through onEnter and onExit, which also resume and pause the actions and timers kept by the
 * Director's managers; cleanup removes those. Transforms are built from a node's own fields and
 * chained through its parents, for drawing as well as for bounds. Sorting is lazy: inserting or
 * reordering clears a flag, and visit sorts before it draws.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/action/Action.h"
#include "engine/scene/Director.h"

namespace engine {
namespace {
unsigned long nextArrival() {
    static unsigned long counter = 0;
    return ++counter;
}
Director& director() { return *Director::getInstance(); }
}  // namespace

Node* Node::create() { return pooled(new Node()); }

Node::Node() = default;

Node::~Node() {
    // Actions and timers die with their node.
    director().getActionManager().forgetTarget(this);
    director().getScheduler().unscheduleAllForTarget(this);
    // A child held elsewhere outlives this node and must not keep a pointer to it.
    for (auto& c : children_) c->setParent(nullptr);
}

void Node::setPosition(Vec2 p) { position_ = p; }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; }
Vec2 Node::getAnchorPointInPoints() const { return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height}; }
void Node::ignoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
void Node::setContentSize(Size s) { contentSize_ = s; }
void Node::setScaleX(float s) { scaleX_ = s; }
void Node::setScaleY(float s) { scaleY_ = s; }
void Node::setRotation(float degrees) { rotation_ = degrees; }
void Node::setOpacity(uint8_t o) { opacity_ = o; }

// Multiplies up the chain until a parent does not cascade. Opacity 128 under a cascading parent
// shown at 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->isCascadeOpacityEnabled())
        return static_cast<uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

bool Node::isShownInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- what a player can see and touch

namespace {
Rect windowRect() {
    Size win = Director::getInstance()->getWinSize();
    return {0, 0, win.width, win.height};
}
}  // namespace

bool Node::isWorldPointVisible(Vec2 world) const {
    if (!windowRect().containsPoint(world)) return false;
    // Starts at the parent: a node's clip applies to its children, not to itself.
    for (const Node* p = parent_; p; p = p->parent_)
        if (auto clip = p->childClipInWorld(); clip && !clip->containsPoint(world)) return false;
    return true;
}

std::optional<Rect> Node::visibleBoundsInWorld() const {
    Rect box = worldBoundingBox();
    // Shrinks the box and reports whether any area is left; mere edge contact counts as nothing. A
    // box spanning x 0 to 100 cut by 80 to 200 keeps 80 to 100.
    auto cut = [&box](const Rect& r) {
        if (!box.intersectsRect(r)) return false;
        box = box.intersection(r);
        return box.size.width > 0 && box.size.height > 0;
    };
    if (!cut(windowRect())) return std::nullopt;
    for (const Node* p = parent_; p; p = p->parent_)
        if (auto clip = p->childClipInWorld(); clip && !cut(*clip)) return std::nullopt;
    return box;
}

// --- tree

void Node::addChild(Node* child) { addChild(child, child ? child->zOrder_ : 0); }
// The null check comes later, in the full overload, so child must be tested before its tag is
// read.
void Node::addChild(Node* child, int zOrder) { addChild(child, zOrder, child ? child->tag_ : -1); }

void Node::addChild(Node* child, int zOrder, int tag) {
    // Misuse is caught in debug builds; release builds ignore it as before.
    assert(!(child && child->parent_) && "addChild: the child already has a parent");
    assert(child != this && "addChild: a node cannot be its own child");
    if (!child || child->parent_ || child == this) return;
    child->tag_ = tag;
    insertChild(child, zOrder);
    // The child is already linked here, so its hooks can reach the parent. Under a node that is
    // not running it enters later, with the parent's onEnter.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->zOrder_ = z;
    child->orderOfArrival_ = nextArrival();
    child->parent_ = this;
    children_.emplace_back(child);
    childrenSorted_ = false;
}

void Node::detachChild(size_t index, bool cleanup) {
    Ptr<Node> child = children_[index];  // keeps it alive through its exit hooks
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, the actions and timers paused by onExit stay with the node and go on when
    // it enters again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // The exit hooks may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) {
            detachChild(i, cleanup);
            return;
        }
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildren(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // May destroy this node if the parent held the last reference, so callers must not touch it
    // afterwards without a Ptr of their own.
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->parent_ != this) return;
    child->zOrder_ = zOrder;
    // A fresh number puts the child in front of siblings with the same zOrder, even if its own did
    // not change.
    child->orderOfArrival_ = nextArrival();
    childrenSorted_ = false;
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

void Node::sortAllChildren() {
    if (childrenSorted_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Ptr<Node>& a, const Ptr<Node>& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

// --- space

AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchorPts = getAnchorPointInPoints();
    Vec2 pos = position_;
    // Offsets the anchor term subtracted below: unscaled and unrotated, the node's origin lands
    // exactly on position_.
    if (ignoreAnchor_) pos = pos + anchorPts;
    // Clockwise on screen with y up: a positive angle turns x towards -y.
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    // The matrix maps x' = a*x + c*y + tx and y' = b*x + d*y + ty. An unrotated 100 by 50 node
    // with a centred anchor, position (200, 100) and scale 2 gets tx 100 and ty 50, so its centre
    // (50, 25) lands on (200, 100).
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The anchor point maps onto the position.
    t.tx = pos.x - (t.a * anchorPts.x + t.c * anchorPts.y);
    t.ty = pos.y - (t.b * anchorPts.x + t.d * anchorPts.y);
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent goes on the left, so the node's own transform is applied to a point first and
    // the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

Rect Node::worldBoundingBox() const {
    return nodeToWorldTransform().applyToRect({0, 0, contentSize_.width, contentSize_.height});
}

// --- running state

void Node::onEnter() {
    // Set before the children enter, so a child added by one of their hooks enters at once through
    // addChild; the running_ check below then skips it.
    running_ = true;
    // Hooks may add or remove children: an index survives a growing list, and the Ptr keeps the
    // current child alive.
    for (size_t i = 0; i < children_.size(); ++i) {
        Ptr<Node> c = children_[i];
        if (!c->running_) c->onEnter();
    }
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    for (size_t i = 0; i < children_.size(); ++i) {
        Ptr<Node> c = children_[i];
        c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    for (size_t i = 0; i < children_.size(); ++i) {
        Ptr<Node> c = children_[i];
        c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared first, so that a child added here during the exit hooks is not entered.
    running_ = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        Ptr<Node> c = children_[i];
        if (c->running_) c->onExit();
    }
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllTimers();
    for (size_t i = 0; i < children_.size(); ++i) {
        Ptr<Node> c = children_[i];
        c->cleanup();
    }
}

// --- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused; onEnter resumes it.
    director().getActionManager().addAction(action, this, !running_);
    return action;
}
void Node::stopAllActions() { director().getActionManager().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { director().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { director().getActionManager().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return director().getActionManager().getActionByTag(tag, this); }
size_t Node::numberOfRunningActions() const {
    return director().getActionManager().numberOfRunningActionsInTarget(this);
}

// --- timers

void Node::schedule(Timer fn, const std::string& key, float interval, unsigned repeat, float delay) {
    director().getScheduler().schedule(std::move(fn), this, key, interval, repeat, delay, !running_);
}
void Node::scheduleOnce(Timer fn, const std::string& key, float delay) { schedule(std::move(fn), key, 0, 0, delay); }
void Node::unschedule(const std::string& key) { director().getScheduler().unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return director().getScheduler().isScheduled(key, this); }

static const char* const kUpdateKey = "__update__";
void Node::scheduleUpdate() {
    // The captured this stays valid for as long as the timer exists, since the destructor
    // unschedules it.
    schedule([this](float dt) { update(dt); }, kUpdateKey);
}
void Node::unscheduleUpdate() { unschedule(kUpdateKey); }
void Node::unscheduleAllTimers() { director().getScheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    director().getScheduler().pauseTarget(this);
    director().getActionManager().pauseTarget(this);
}
void Node::resumeSchedulerAndActions() {
    director().getScheduler().resumeTarget(this);
    director().getActionManager().resumeTarget(this);
}

// --- drawing

void Node::draw(DrawList&, const AffineTransform&) {}

void Node::visit(DrawList& list, const AffineTransform& parentWorld) {
    if (!visible_) return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    // The two loops rely on this order: negative zOrder first, behind the node's own drawing, then
    // the rest in front of it. With -1, 0 and 2, draw comes after the first child.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->zOrder_ < 0; ++i) children_[i]->visit(list, world);
    draw(list, world);
    for (; i < children_.size(); ++i) children_[i]->visit(list, world);
}

}  // namespace engine
