/*
 * Shows a window of viewSize_ onto a container node and scrolls by changing that container's
 * position. A touch runs through startDrag(), dragTo() and endDrag(), which slides the container
 * back by animateTo() if it was left outside its limits. A new drag, offset, slide or container
 * first stops a running slide, so two movements never fight over the position. Children added to
 * the view go into the container, and visit() clips what is drawn to the window.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
const char* const kAnimationKey = "ScrollView.animation";

// The clip in force while a scroll view's subtree is visited: nested views
// push the intersection with the enclosing clip.
std::vector<Rect>& clipStack() {
    // Shared by all scroll views. Each visit() pops what it pushed, so the stack is empty again
    // after the outermost view.
    static std::vector<Rect> stack;
    return stack;
}

// When lo exceeds hi the result is lo, where std::clamp would be undefined. This happens with
// content smaller than the view: width 200 in a view of 300 gives a minimum offset of 100.
float clampAxis(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
}  // namespace

ScrollView* ScrollView::create(Size viewSize, Node* container) { return pooled(new ScrollView(viewSize, container)); }

ScrollView::ScrollView(Size viewSize, Node* container) : viewSize_(viewSize) {
    setTouchMode(TouchMode::Targeted);
    setTouchEnabled(true);
    // A given container keeps its size and the view adopts it; a new, empty one is made as large
    // as the view.
    if (container) {
        setContainer(container);
    } else {
        setContainer(Node::create());
        setContentSize(viewSize);
    }
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == container_.get()) return;
    if (container->getParent()) {
        log("ScrollView: ignored a container that already has a parent");
        return;
    }
    stopAnimation();
    if (container_) Node::removeChild(container_.get(), true);
    container_ = container;
    // With the anchor at the lower-left corner and in force, the container's position is the
    // scroll offset itself.
    container_->ignoreAnchorPointForPosition(false);
    container_->setAnchorPoint({0, 0});
    container_->setPosition(0, 0);
    // The qualified Node calls work on this view's own child list and size, without the overrides
    // that forward to the container.
    Node::addChild(container_.get(), 0, container_->getTag());
    Node::setContentSize(container_->getContentSize());
}

void ScrollView::setContentSize(Size size) {
    Node::setContentSize(size);
    if (container_) container_->setContentSize(size);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2{}; }

void ScrollView::setContentOffset(Vec2 offset, bool animated) {
    if (!container_) return;
    // A bounceable view takes the offset as given, even outside the limits.
    if (!bounceable_) offset = clampScrolling(offset, minContainerOffset(), maxContainerOffset());
    if (animated) {
        animateTo(offset);
        return;
    }
    // Otherwise the next step of a running slide would overwrite the new position.
    stopAnimation();
    container_->setPosition(offset);
}

// The offset at which the content's right and top edges meet those of the view. View width 300 and
// content width 800 give −500; at container scale 0.5 it is 300 − 400 = −100.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    Size content = container_->getContentSize();
    return {viewSize_.width - content.width * container_->getScaleX(),
            viewSize_.height - content.height * container_->getScaleY()};
}

// The limits during a bouncing drag: a fraction of the view size beyond the resting ones, on
// scrolling axes only.
Vec2 ScrollView::minInsetOffset() const {
    Vec2 m = minContainerOffset();
    if (scrollsX()) m.x -= viewSize_.width * kInsetFraction;
    if (scrollsY()) m.y -= viewSize_.height * kInsetFraction;
    return m;
}

Vec2 ScrollView::maxInsetOffset() const {
    Vec2 m = maxContainerOffset();
    if (scrollsX()) m.x += viewSize_.width * kInsetFraction;
    if (scrollsY()) m.y += viewSize_.height * kInsetFraction;
    return m;
}

// An axis that does not scroll keeps its value, even outside the limits.
Vec2 ScrollView::clampScrolling(Vec2 p, Vec2 lo, Vec2 hi) const {
    if (scrollsX()) p.x = clampAxis(p.x, lo.x, hi.x);
    if (scrollsY()) p.y = clampAxis(p.y, lo.y, hi.y);
    return p;
}

Rect ScrollView::viewRectInWorld() const {
    return nodeToWorldTransform().applyToRect({0, 0, viewSize_.width, viewSize_.height});
}

bool ScrollView::isNodeVisible(const Node* node) const {
    // Partly visible is enough; a null node counts as not visible.
    return node && node->worldBoundingBox().intersectsRect(viewRectInWorld());
}

// --- touches

bool ScrollView::isTouchInView(Vec2 world) const {
    // touchRect_ is in the parent's coordinates, so a view that has one but no parent accepts no
    // touch.
    if (touchRect_ && !(getParent() && touchRect_->containsPoint(getParent()->convertToNodeSpace(world)))) return false;
    return viewRectInWorld().containsPoint(world) && isWorldPointVisible(world);
}

bool ScrollView::touchBegan(Touch* touch) {
    // One finger drags at a time; a second touch is refused while the first is held.
    if (isDragging() || !container_ || !isRunning() || !isShownInTree()) return false;
    if (!isTouchInView(touch->getLocation())) return false;
    startDrag(touch);
    return true;
}

bool ScrollView::takeOverTouch(Touch* touch) {
    if (!touch || isDragging() || !container_ || !isRunning() || !isShownInTree()) return false;
    Vec2 moved = touch->getLocation() - touch->getStartLocation();
    float along = direction_ == Direction::Both         ? moved.length()
                  : direction_ == Direction::Horizontal ? std::fabs(moved.x)
                                                        : std::fabs(moved.y);
    // Only movement along the scrolling direction counts, so a sideways swipe does not start a
    // vertical scroll.
    if (along <= kDragSlop) return false;
    // The place where the finger went down decides, even if it has since left the view.
    if (!isTouchInView(touch->getStartLocation())) return false;
    startDrag(touch);
    // startDrag() measures from the touch's first point, so this applies the distance already
    // covered at once.
    dragTo(touch);
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (dragging_ && touch->getId() == dragTouchId_) dragTo(touch);
}

void ScrollView::touchEnded(Touch* touch) {
    if (dragging_ && touch->getId() == dragTouchId_) endDrag();
}

void ScrollView::touchCancelled(Touch* touch) {
    if (dragging_ && touch->getId() == dragTouchId_) endDrag();
}

void ScrollView::startDrag(Touch* touch) {
    stopAnimation();
    dragging_ = true;
    dragTouchId_ = touch->getId();
    // Measured in the view's own space, so content keeps up with the finger when the view is
    // scaled: at scale 2, 20 world units move it by 10.
    dragStartLocal_ = convertToNodeSpace(touch->getStartLocation());
    dragStartOffset_ = container_->getPosition();
    scrollDistance_ = {};
}

void ScrollView::dragTo(Touch* touch) {
    if (!container_) return;
    // The whole way since the start is used, not the last step, so movement past a limit is not
    // lost track of. With start offset 0 and limit 20, a finger at +50 gives 20, and back at +10
    // gives 10.
    Vec2 moved = convertToNodeSpace(touch->getLocation()) - dragStartLocal_;
    Vec2 current = container_->getPosition();
    Vec2 wanted = current;
    if (scrollsX()) wanted.x = dragStartOffset_.x + moved.x;
    if (scrollsY()) wanted.y = dragStartOffset_.y + moved.y;
    Vec2 next = bounceable_ ? clampScrolling(wanted, minInsetOffset(), maxInsetOffset())
                            : clampScrolling(wanted, minContainerOffset(), maxContainerOffset());
    // The movement that really took place in this step, so it is zero while held at a limit.
    scrollDistance_ = next - current;
    container_->setPosition(next);
}

void ScrollView::endDrag() {
    dragging_ = false;
    if (!container_) return;
    Vec2 current = container_->getPosition();
    // The resting limits apply here, not the wider ones of the drag, so an overshoot slides back.
    Vec2 settled = clampScrolling(current, minContainerOffset(), maxContainerOffset());
    if (!(settled == current)) animateTo(settled);
}

// --- animation

void ScrollView::animateTo(Vec2 offset) {
    if (!container_) return;
    stopAnimation();
    // Stopping a slide leaves the container where it is, so a new one starts from there without a
    // jump.
    animationFrom_ = container_->getPosition();
    animationTo_ = offset;
    animationElapsed_ = 0;
    schedule(
        [this](float dt) {
            // Progress is linear: halfway through the time, a slide from 0 to −100 stands at −50.
            animationElapsed_ += dt;
            float t = std::min(1.0f, animationElapsed_ / kAnimationSeconds);
            // The end state is exact, whatever rounding the steps had.
            container_->setPosition(t >= 1 ? animationTo_ : animationFrom_ + (animationTo_ - animationFrom_) * t);
            if (t >= 1) unschedule(kAnimationKey);
        },
        kAnimationKey);
}

void ScrollView::stopAnimation() { unschedule(kAnimationKey); }

// --- tree and drawing

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    // The container itself must become a direct child; forwarding it would add it to itself.
    if (container_ && child != container_.get())
        container_->addChild(child, zOrder, tag);
    else
        Node::addChild(child, zOrder, tag);
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    // Decided by the actual parent, so direct children of the view can be removed too.
    if (container_ && child && child->getParent() == container_.get())
        container_->removeChild(child, cleanup);
    else
        Node::removeChild(child, cleanup);
}

void ScrollView::visit(DrawList& list, const AffineTransform& parentWorld) {
    if (!isVisible()) return;
    AffineTransform world = parentWorld.concat(nodeToParentTransform());
    Rect clip = world.applyToRect({0, 0, viewSize_.width, viewSize_.height});
    auto& stack = clipStack();
    // A nested view can only narrow the clip: 0 to 100 outside and 50 to 150 inside leave 50 to
    // 100.
    if (!stack.empty()) clip = clip.intersection(stack.back());
    stack.push_back(clip);
    list.add(DrawCommand::Kind::PushClip).clip = clip;
    // Gets the parent's transform, not `world`, which already includes this node's own. Both clip
    // commands must enclose this call.
    Node::visit(list, parentWorld);
    list.add(DrawCommand::Kind::PopClip);
    stack.pop_back();
}

void ScrollView::onExit() {
    // A drag cut short by leaving the stage settles at once.
    if (container_ && isScheduled(kAnimationKey)) container_->setPosition(animationTo_);
    // Must follow the isScheduled() test above, which tells whether a slide was cut short.
    stopAnimation();
    if (container_ && isDragging())
        container_->setPosition(clampScrolling(container_->getPosition(), minContainerOffset(), maxContainerOffset()));
    dragging_ = false;
    Layer::onExit();
}

}  // namespace engine
