#pragma once
// The scene-graph node: placement, drawing order, running state, actions and timers.
//
// Placement follows the usual 2D engine rules: a node's position is where its
// anchor point sits in its parent's space; scale and rotation (degrees,
// clockwise on screen) turn around the anchor point. Layers and scenes ignore
// their anchor point for positioning unless told otherwise.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/render/DrawList.h"

namespace engine {

class Action;

class Node : public Ref {
public:
    static Node* create();
    ~Node() override;

    // --- placement
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setAnchorPoint(Vec2 a);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const;
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(Size s);
    Size getContentSize() const { return contentSize_; }

    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }  // meaningful when uniform
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // --- look
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    // Opacity multiplied down the tree: own opacity × parent's displayed opacity
    // when the parent cascades, own opacity otherwise.
    uint8_t getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor.
    bool isShownInTree() const;

    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }

    // --- tree
    // A null child is ignored. A child that already has a parent, or the node
    // itself, is a caller's mistake: asserted in debug builds, ignored in release.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // With cleanup the child's actions and timers end too.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int zOrder);
    Node* getChildByTag(int tag) const;
    const std::vector<Ptr<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }  // non-owning
    int getZOrder() const { return zOrder_; }
    // Children sorted by z-order, ties in insertion order (stable).
    void sortAllChildren();

    // --- space
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    // Content rectangle in the parent's space (upright box around it).
    Rect boundingBox() const;
    Rect worldBoundingBox() const;

    // --- what a player can see and touch
    // The rectangle, in window points, that this node clips its children's
    // drawing and touches to; none for a node that does not clip (scroll views do).
    virtual std::optional<Rect> childClipInWorld() const { return std::nullopt; }
    // Inside the window and inside the clip of every ancestor: a touch there
    // can reach this node.
    bool isWorldPointVisible(Vec2 world) const;
    // The part of the world bounding box inside the window and every
    // ancestor's clip; none when no part of it, or only an edge, is left.
    std::optional<Rect> visibleBoundsInWorld() const;

    // --- running state
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and of all its descendants.
    virtual void cleanup();

    // --- actions (run while the node is running)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t numberOfRunningActions() const;

    // --- timers (run while the node is running)
    using Timer = std::function<void(float dt)>;
    // Every `interval` seconds (0: every frame), `repeat` more times after the
    // first (kRepeatForever: no end), first after `delay` seconds.
    static constexpr unsigned kRepeatForever = ~0u;
    void schedule(Timer fn, const std::string& key, float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = 0);
    void scheduleOnce(Timer fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void unscheduleAllTimers();
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // --- drawing
    // Adds this node's own drawing to the list; the default draws nothing.
    virtual void draw(DrawList& list, const AffineTransform& world);
    // Draws the subtree in z-order: negative z behind, then self, then the rest.
    virtual void visit(DrawList& list, const AffineTransform& parentWorld);

    // Name of the class for diagnostics and scene dumps ("Node", "Sprite"...).
    virtual const char* kindName() const { return "Node"; }

protected:
    Node();
    void setParent(Node* p) { parent_ = p; }

private:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    uint8_t opacity_ = 255;
    bool cascadeOpacity_ = false;
    Color3B color_;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    int tag_ = -1;
    int zOrder_ = 0;
    unsigned long orderOfArrival_ = 0;
    bool running_ = false;
    bool childrenSorted_ = true;
    Node* parent_ = nullptr;
    std::vector<Ptr<Node>> children_;
};

}  // namespace engine
