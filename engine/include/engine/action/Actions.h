#pragma once
// The concrete actions: moves, scales, turns, fades, blinking, delays,
// visibility, call-backs, and the composites that combine them.
//
// Every action is made by a static create(...) that returns an autoreleased
// object; clone() makes a fresh copy, reverse() the action that undoes it (or
// nullptr where there is none, as for the "To" actions). A null part given to
// a composite is skipped; a composite or ease given nothing usable is nullptr.
//
// Composites (Sequence, Spawn, Repeat) are driven from their total elapsed
// time: each part knows where it starts and ends on that timeline, so time
// left over when one part ends carries straight into the next, and an
// instant part fires in the very frame it is reached.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/action/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

// --- motion

// Moves the target from where it is to `position`, ending exactly there.
class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, Vec2 position);
    MoveTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo(float duration, Vec2 position);

private:
    Vec2 end_;
    Vec2 start_;
};

// Moves the target by `delta`. Moves made by others meanwhile (another MoveBy
// in a Spawn, a drag) add to it rather than being overwritten.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, Vec2 delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy(float duration, Vec2 delta);

private:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;  // where this action last put the target
};

// Scales the target to (sx, sy) from its current scale.
class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, float scaleX, float scaleY);
    float startX_ = 1, startY_ = 1;
    float endX_, endY_;
};

// Multiplies the target's scale by (fx, fy); reversed it divides by them.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // nullptr when a factor is 0 (nothing undoes a scale to nothing).
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy(float duration, float factorX, float factorY);

private:
    float factorX_, factorY_;
};

// Turns the target from its current angle straight to `degrees` (no wrap to
// the shorter way round), ending exactly on it.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float degrees);

private:
    float end_;
    float start_ = 0;
};

// Turns the target by `degrees` (clockwise when positive); reversed by −degrees.
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    float getAngle() const { return angle_; }

protected:
    RotateBy(float duration, float degrees);

private:
    float angle_;
    float start_ = 0;
};

// --- look

// Fades the target's opacity from its current value to `opacity`.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo(float duration, uint8_t opacity);

private:
    uint8_t end_;
    uint8_t start_ = 255;
};

// Fades to full opacity; reversed, fades out.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;

protected:
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
};

// Fades to nothing; reversed, fades in.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;

protected:
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
};

// Blinks `times` times over the duration: with slice = 1/times of the
// progress, the target is visible when (t mod slice) > slice/2. At the end,
// and when stopped early, it takes back the visibility it had at the start.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned times);
    Blink* clone() const override;
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

protected:
    Blink(float duration, unsigned times);

private:
    unsigned times_;
    bool originalVisible_ = true;
};

// Changes nothing for its duration: a hold inside a sequence.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;

protected:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

// --- instants

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;

protected:
    Hide() = default;
};

// Calls a function once when it runs.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> fn);
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    void update(float t) override;

protected:
    explicit CallFunc(std::function<void()> fn) : fn_(std::move(fn)) {}

private:
    std::function<void()> fn_;
};

// Calls a function once with the action's target.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> fn);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    void update(float t) override;

protected:
    explicit CallFuncN(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

private:
    std::function<void(Node*)> fn_;
};

// --- composites

// An interval action made of others, driven from its total elapsed time.
class CompositeAction : public ActionInterval {
public:
    // Advances by the frame's dt at full (double) precision of elapsed time.
    void step(float dt) override;
    // Progress from a parent (an ease, a repeat). A part is finished once its
    // end is reached, so an ease overshooting past 1 ends every part there.
    void update(float t) override;

protected:
    // Brings the parts to `time` seconds into the composite.
    virtual void advanceTo(double time) = 0;
    // A part that took the target off the stage ends the current advance:
    // actions of a node that is not running do not advance.
    bool targetLeftStage() const;
};

// Runs its parts one after another. The same action object may appear more
// than once: each occurrence starts afresh when it is reached.
class Sequence : public CompositeAction {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second);
    Sequence* clone() const override;
    // Reversed parts in reverse order; nullptr when a part has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    explicit Sequence(const std::vector<FiniteTimeAction*>& actions);
    void advanceTo(double time) override;

private:
    std::vector<Ptr<FiniteTimeAction>> steps_;
    std::vector<double> starts_;  // where each step begins on the timeline
    size_t current_ = 0;          // first step not yet finished
    bool currentStarted_ = false;
};

// Runs its parts at once; it lasts as long as the longest.
class Spawn : public CompositeAction {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second);
    Spawn* clone() const override;
    // Each part reversed, the shorter ones delayed so that all end together;
    // nullptr when a part has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;

protected:
    explicit Spawn(const std::vector<FiniteTimeAction*>& actions);
    void advanceTo(double time) override;

private:
    std::vector<Ptr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

// Runs its inner action `times` times, restarting it at each cycle.
class Repeat : public CompositeAction {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    unsigned getTimes() const { return times_; }

protected:
    Repeat(FiniteTimeAction* action, unsigned times);
    void advanceTo(double time) override;

private:
    void finishCycle();
    Ptr<FiniteTimeAction> inner_;
    unsigned times_;
    unsigned cyclesDone_ = 0;
};

// Runs its inner action again and again, never done. The time left over when
// a cycle ends carries into the next, so the period does not drift.
class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

private:
    Ptr<ActionInterval> inner_;
    double cycleTime_ = 0;  // seconds into the current cycle
};

}  // namespace engine
