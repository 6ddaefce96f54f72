/*
 * Builds endless motions by stringing short timed moves into one sequence and repeating that;
 * nothing moves until the caller runs the result on a node.
 */
#include "ActionsManager.h"

using namespace engine;

RepeatForever* ActionsManager::getRepeatingScaleAction(float duration, float scale1, float scale2) {
    return RepeatForever::create(
        Sequence::create(ScaleTo::create(duration, scale2), ScaleTo::create(duration, scale1)));
}

RepeatForever* ActionsManager::getRepeatingToFroAction(float x1, float x2, float y) {
    return RepeatForever::create(Sequence::create(MoveTo::create(0.5f, {x2, y}), MoveTo::create(0.5f, {x1, y})));
}

RepeatForever* ActionsManager::getRepeatingRotateAction(float duration, float angle) {
    auto* swing = RotateBy::create(duration, angle);
    auto* back = swing->reverse();
    // With an angle of 10 the node passes through 10, 0, −10 and 0, so no turn builds up over the
    // rounds. Clones keep one action object from standing twice in the sequence.
    return RepeatForever::create(Sequence::create({swing, back, back->clone(), swing->clone()}));
}
