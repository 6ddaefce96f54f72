#pragma once
// Base classes of actions. An action changes its target over time: a finite
// action has a duration, its progress t runs from 0 to 1, and update(t) sets the
// target's state for that progress. Concrete actions are in Actions.h.
//
// Timing: an action started in a frame first advances in the next frame, by
// that frame's dt. It is done when its elapsed time reaches its duration (to
// within kTimeEpsilon), and its last update is always update(1).

#include "engine/core/Ref.h"

namespace engine {

class Node;

constexpr double kTimeEpsilon = 1e-6;

class Action : public Ref {
public:
    virtual void startWithTarget(Node* target) {
        target_ = target;
        originalTarget_ = target;
    }
    virtual void stop() { target_ = nullptr; }
    virtual bool isDone() const { return true; }
    // Advances by dt seconds of game time.
    virtual void step(float dt) = 0;
    // Sets the state for progress t in [0, 1].
    virtual void update(float t) { (void)t; }
    // A fresh copy, autoreleased.
    virtual Action* clone() const = 0;
    // The reversed action, autoreleased; nullptr when it has none.
    virtual Action* reverse() const { return nullptr; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Action() = default;
    Node* target_ = nullptr;          // non-owning: actions die with their node
    Node* originalTarget_ = nullptr;  // non-owning
    int tag_ = -1;
};

class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }

protected:
    float duration_ = 0;
};

// An action over time: step() accumulates elapsed time and calls update(t).
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }
    // Elapsed time beyond the duration once done (what a sequence carries on).
    double leftover() const { return elapsed_ > duration_ ? elapsed_ - duration_ : 0.0; }
    // Sets the elapsed time directly (used by composite actions).
    void setElapsed(double e) { elapsed_ = e; }

protected:
    void initWithDuration(float d);
    double elapsed_ = 0;
};

// An action with no duration: its only step calls update(1).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        done_ = false;
    }
    bool isDone() const override { return done_; }
    void step(float) override {
        update(1);
        done_ = true;
    }

private:
    bool done_ = false;
};

}  // namespace engine
