/*
 * Drives a timed action by turning elapsed time into a progress from 0 to 1 for update().
 */
#include "engine/action/Action.h"

#include <algorithm>

namespace engine {

void ActionInterval::initWithDuration(float d) {
    duration_ = d;
    elapsed_ = 0;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ >= duration_ - kTimeEpsilon; }

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= kTimeEpsilon ? 1.0f : static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0));
    // Within kTimeEpsilon of the end the progress becomes exactly 1, so the last update is not
    // left just short.
    if (isDone()) t = 1.0f;
    update(t);
}

}  // namespace engine
