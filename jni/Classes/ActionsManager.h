#pragma once
// The endless motions that give the game its lively look. Each builds a new
// action (autoreleased, not yet run) for the caller to run on a node.

#include "engine/action/Actions.h"

class ActionsManager {
public:
    // Forever: scale to s2 in d seconds, then back to s1 in d seconds.
    static engine::RepeatForever* getRepeatingScaleAction(float duration, float scale1, float scale2);
    // Forever: move to (x2, y) in 0.5 s, then to (x1, y) in 0.5 s.
    static engine::RepeatForever* getRepeatingToFroAction(float x1, float x2, float y);
    // Forever: rotate by a, back, by −a, back; d seconds each quarter.
    static engine::RepeatForever* getRepeatingRotateAction(float duration, float angle);
};
