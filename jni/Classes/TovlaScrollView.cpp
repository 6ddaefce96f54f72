/*
 * Moves the container by a clamped step and records how far it really went.
 */
#include "TovlaScrollView.h"

#include <algorithm>

using namespace engine;

TovlaScrollView* TovlaScrollView::create(Size viewSize, Node* container) {
    return pooled(new TovlaScrollView(viewSize, container));
}

void TovlaScrollView::moveScroll(float distance, bool vertical) {
    Node* container = getContainer();
    if (!container) return;
    const Vec2 move = vertical ? Vec2{0, distance} : Vec2{distance, 0};
    const Vec2 current = container->getPosition();
    const Vec2 lo = minInsetOffset(), hi = maxInsetOffset();
    // The low end wins when the range is empty, as it does for a drag.
    auto clamp = [](float v, float a, float b) { return std::max(a, std::min(v, b)); };
    // Starting from the current position leaves an axis the view does not scroll with a step of
    // zero.
    Vec2 next = current;
    if (getDirection() != Direction::Vertical) next.x = clamp(current.x + move.x, lo.x, hi.x);
    if (getDirection() != Direction::Horizontal) next.y = clamp(current.y + move.y, lo.y, hi.y);
    // Measured after clamping: from y -30, a step of 50 against a high end of 0 records 30.
    scrollDistance_ = next - current;
    setContentOffset(next, false);
}
