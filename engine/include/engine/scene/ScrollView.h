#pragma once
// A window onto a larger container that the finger drags around.
//
// The container's position is the content offset. Offsets run from
// minContainerOffset() = view size − content size × container scale up to
// maxContainerOffset() = (0, 0), along the scrolling axes only; the other axis
// keeps whatever offset it was given. A drag may go a fifth of the view size
// beyond either end (the inset range) and, when bouncing is on, the content
// moves back into range on release; without bouncing it stops at the ends.
//
// Drawing and touches are clipped to the view rectangle (nested scroll views
// intersect their clips): a child's part outside it is neither drawn nor
// hit. The scroll view is a targeted handler at priority 0 that claims
// touches beginning inside its view rectangle (and inside every clip above it, and inside its touch
// rectangle when it has one); by default it does not
// swallow them, so the screen's own handlers still see them.
// Children with their own touch handlers (menus) hand a touch over with
// takeOverTouch() once it turns into a drag.
//
// Children added to the scroll view go into its container.

#include <optional>

#include "engine/scene/Layer.h"

namespace engine {

class ScrollView : public Layer {
public:
    enum class Direction { Horizontal, Vertical, Both };

    // How far a touch on a child moves, along a scrolling axis, before it is a drag.
    static constexpr float kDragSlop = 10;
    // The inset range: this fraction of the view size beyond each end.
    static constexpr float kInsetFraction = 0.2f;
    // Length of an animated offset change and of the bounce back.
    static constexpr float kAnimationSeconds = 0.15f;

    // Without a container the scroll view makes an empty one.
    static ScrollView* create(Size viewSize, Node* container = nullptr);

    void setViewSize(Size size) { viewSize_ = size; }
    Size getViewSize() const { return viewSize_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    // Where a drag may begin besides inside the view: a rectangle of the
    // parent's space (the panel the view stands in). None: anywhere in the view.
    void setTouchRect(std::optional<Rect> rectInParent) { touchRect_ = rectInParent; }

    Node* getContainer() const { return container_.get(); }
    // The new container replaces the old one at offset (0, 0); its content
    // size becomes the scroll view's content size.
    void setContainer(Node* container);
    // The extent of the content: the container's content size.
    void setContentSize(Size size) override;

    Vec2 getContentOffset() const;
    // Without bouncing the offset is kept within [min, max] on the scrolling axes.
    void setContentOffset(Vec2 offset, bool animated = false);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return {0, 0}; }
    // The range a drag may reach: [min, max] widened by the inset on scrolling axes.
    Vec2 minInsetOffset() const;
    Vec2 maxInsetOffset() const;
    // The offset change of the last drag step.
    Vec2 getScrollDistance() const { return scrollDistance_; }
    bool isDragging() const { return dragging_; }

    // The view rectangle in window points.
    Rect viewRectInWorld() const;
    // Whether the node's world bounding box meets the view rectangle.
    bool isNodeVisible(const Node* node) const;
    std::optional<Rect> childClipInWorld() const override { return viewRectInWorld(); }

    // Offered by a child handler for a touch it claimed. The scroll view takes
    // the touch as its drag once it has moved past kDragSlop along a scrolling
    // axis, provided it began inside the view and no other drag is on. The
    // content then follows the finger from where the touch began. Returns true
    // when taken: the child forwards the rest (touchMoved, touchEnded,
    // touchCancelled) and gives up the touch itself.
    bool takeOverTouch(Touch* touch);

    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;

    using Node::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;

    void visit(DrawList& list, const AffineTransform& parentWorld) override;
    void onExit() override;
    const char* kindName() const override { return "ScrollView"; }

protected:
    ScrollView(Size viewSize, Node* container);

    // Subclasses that move the content themselves record the move here.
    Vec2 scrollDistance_;

private:
    // Inside the view rectangle, and visible through everything above the view.
    bool isTouchInView(Vec2 world) const;
    bool scrollsX() const { return direction_ != Direction::Vertical; }
    bool scrollsY() const { return direction_ != Direction::Horizontal; }
    // Clamps the scrolling axes of p into [lo, hi]; lo wins when the range is empty.
    Vec2 clampScrolling(Vec2 p, Vec2 lo, Vec2 hi) const;
    void startDrag(Touch* touch);
    void dragTo(Touch* touch);
    void endDrag();
    void animateTo(Vec2 offset);
    void stopAnimation();

    Size viewSize_;
    Direction direction_ = Direction::Both;
    bool bounceable_ = true;
    std::optional<Rect> touchRect_;
    Ptr<Node> container_;

    bool dragging_ = false;
    int dragTouchId_ = 0;   // the drag's touch, while dragging
    Vec2 dragStartLocal_;   // where the drag's touch began, in the scroll view's space
    Vec2 dragStartOffset_;  // the offset then

    Vec2 animationFrom_, animationTo_;
    float animationElapsed_ = 0;
};

}  // namespace engine
