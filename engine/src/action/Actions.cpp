/*
 * Implements actions that change a node over time: property changes driven by a fraction t,
 * instant actions, and composites that share time out among the actions they hold. startWithTarget
 * reads the starting values from the node, update(t) writes the state for that fraction, and stop
 * ends the run, so a start must come before the updates. Composites turn their own time into a
 * fraction for a part, and give a part that ends update(1) and then stop. clone and reverse build
 * new actions from the parameters given at creation, not from the progress of a run.
 */
#include "engine/action/Actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// A NaN fails the comparison too, so it becomes 0 as a negative duration does.
float nonNegative(float d) { return d > 0 ? d : 0; }

// A time beyond the end of every part: finishes them all, whatever rounding
// the float duration of a long composite carries.
constexpr double kPastTheEnd = std::numeric_limits<double>::infinity();

// A part's copy or reverse, as the part type a composite holds (nullptr when
// the action has none or it is of another kind).
template <class T>
T* as(Action* a) {
    return dynamic_cast<T*>(a);
}

std::vector<FiniteTimeAction*> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<FiniteTimeAction*> out;
    for (auto* a : actions)
        if (a) out.push_back(a);
    return out;
}

}  // namespace

// --- MoveTo

MoveTo* MoveTo::create(float duration, Vec2 position) { return pooled(new MoveTo(duration, position)); }
MoveTo::MoveTo(float duration, Vec2 position) : end_(position) { initWithDuration(nonNegative(duration)); }
MoveTo* MoveTo::clone() const { return create(duration_, end_); }

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The start is read here and not at creation, so the move begins wherever the node is when the
    // action gets its turn.
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // std::lerp is exact at t = 1: the move ends on its target.
    target_->setPosition(std::lerp(start_.x, end_.x, t), std::lerp(start_.y, end_.y, t));
}

// --- MoveBy

MoveBy* MoveBy::create(float duration, Vec2 delta) { return pooled(new MoveBy(duration, delta)); }
MoveBy::MoveBy(float duration, Vec2 delta) : delta_(delta) { initWithDuration(nonNegative(duration)); }
MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, {-delta_.x, -delta_.y}); }

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

// Adds movement made by others since the last update to the start point, so several moves can act
// on one node together. With start x 10 and delta 100, t = 0.5 puts the node at 60; if something
// else shifts it to 65, the start becomes 15 and t = 0.6 gives 75.
void MoveBy::update(float t) {
    if (!target_) return;
    start_ = start_ + (target_->getPosition() - previous_);
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

// --- ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return pooled(new ScaleTo(duration, scaleX, scaleY));
}
ScaleTo::ScaleTo(float duration, float scaleX, float scaleY) : endX_(scaleX), endY_(scaleY) {
    initWithDuration(nonNegative(duration));
}
ScaleTo* ScaleTo::clone() const { return create(duration_, endX_, endY_); }

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(std::lerp(startX_, endX_, t));
    target_->setScaleY(std::lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }
ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return pooled(new ScaleBy(duration, factorX, factorY));
}
// The factors handed to ScaleTo are only placeholders for its end values; startWithTarget replaces
// them once the node's scale is known.
ScaleBy::ScaleBy(float duration, float factorX, float factorY)
    : ScaleTo(duration, factorX, factorY), factorX_(factorX), factorY_(factorY) {}
ScaleBy* ScaleBy::clone() const { return create(duration_, factorX_, factorY_); }

ScaleBy* ScaleBy::reverse() const {
    // A factor of zero has no inverse. The nullptr makes the reverse of a composite holding this
    // action nullptr as well.
    if (factorX_ == 0 || factorY_ == 0) return nullptr;
    return create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    // The base call must come first, as it fills in startX_ and startY_. A node at scale 2 with
    // factor 1.5 then ends at 3.
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateTo, RotateBy

RotateTo* RotateTo::create(float duration, float degrees) { return pooled(new RotateTo(duration, degrees)); }
RotateTo::RotateTo(float duration, float degrees) : end_(degrees) { initWithDuration(nonNegative(duration)); }
RotateTo* RotateTo::clone() const { return create(duration_, end_); }

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(std::lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) { return pooled(new RotateBy(duration, degrees)); }
RotateBy::RotateBy(float duration, float degrees) : angle_(degrees) { initWithDuration(nonNegative(duration)); }
RotateBy* RotateBy::clone() const { return create(duration_, angle_); }
RotateBy* RotateBy::reverse() const { return create(duration_, -angle_); }

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // Works from the angle read at the start, so a rotation set by others during the run is
    // overwritten, unlike a position change under MoveBy.
    if (target_) target_->setRotation(start_ + angle_ * t);
}

// --- FadeTo, FadeIn, FadeOut

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return pooled(new FadeTo(duration, opacity)); }
FadeTo::FadeTo(float duration, uint8_t opacity) : end_(opacity) { initWithDuration(nonNegative(duration)); }
FadeTo* FadeTo::clone() const { return create(duration_, end_); }

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    // The difference is taken in double, so fading down gives a negative step instead of wrapping.
    // From 255 to 0 at t = 1.1 this yields -25.5, which the clamp turns into 0.
    double o = start_ + (static_cast<double>(end_) - start_) * t;
    // Eases may overshoot: keep inside the opacity range.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(o), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) { return pooled(new FadeIn(duration)); }
FadeIn* FadeIn::clone() const { return create(duration_); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(duration_); }

FadeOut* FadeOut::create(float duration) { return pooled(new FadeOut(duration)); }
FadeOut* FadeOut::clone() const { return create(duration_); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(duration_); }

// --- Blink

Blink* Blink::create(float duration, unsigned times) { return pooled(new Blink(duration, times)); }
Blink::Blink(float duration, unsigned times) : times_(times) { initWithDuration(nonNegative(duration)); }
Blink* Blink::clone() const { return create(duration_, times_); }
Blink* Blink::reverse() const { return clone(); }

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

// Restores the visibility found at the start, so a blink cut short in a hidden phase does not
// leave the node hidden.
void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (times_ == 0 || t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink takes one slice, hidden in its first half and visible in its second. With 2
    // blinks the slice is 0.5: t = 0.1 hides, t = 0.3 shows, and t = 0.6 leaves a remainder of 0.1
    // and hides again.
    double slice = 1.0 / times_;
    double m = std::fmod(static_cast<double>(t), slice);
    target_->setVisible(m > slice / 2);
}

// --- DelayTime

DelayTime* DelayTime::create(float duration) { return pooled(new DelayTime(nonNegative(duration))); }
DelayTime* DelayTime::clone() const { return create(duration_); }
DelayTime* DelayTime::reverse() const { return clone(); }

// --- Show, Hide, CallFunc, CallFuncN

Show* Show::create() { return pooled(new Show()); }
Show* Show::clone() const { return create(); }
ActionInstant* Show::reverse() const { return Hide::create(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return pooled(new Hide()); }
Hide* Hide::clone() const { return create(); }
ActionInstant* Hide::reverse() const { return Show::create(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

CallFunc* CallFunc::create(std::function<void()> fn) { return pooled(new CallFunc(std::move(fn))); }
CallFunc* CallFunc::clone() const { return create(fn_); }
// A function has no inverse, so the reverse calls the same one; in a reversed sequence only its
// place changes.
CallFunc* CallFunc::reverse() const { return clone(); }
void CallFunc::update(float) {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return pooled(new CallFuncN(std::move(fn))); }
CallFuncN* CallFuncN::clone() const { return create(fn_); }
CallFuncN* CallFuncN::reverse() const { return clone(); }
void CallFuncN::update(float) {
    if (fn_ && target_) fn_(target_);
}

// --- CompositeAction

void CompositeAction::step(float dt) {
    elapsed_ += dt;
    advanceTo(isDone() ? kPastTheEnd : elapsed_);
}

// Turns a fraction into seconds on the composite's own timeline: t = 0.25 of a 4 second action is
// second 1. This is the way in when the composite is itself a part of another action.
void CompositeAction::update(float t) { advanceTo(t >= 1 ? kPastTheEnd : static_cast<double>(t) * duration_); }

// Asked after a part has ended, because a callback in it may have taken the node off the stage or
// stopped the composite.
bool CompositeAction::targetLeftStage() const { return !target_ || !target_->isRunning(); }

// --- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(FiniteTimeAction* first, FiniteTimeAction* second) { return create({first, second}); }

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto parts = withoutNulls(actions);
    if (parts.empty()) {
        log("Sequence: no actions given");
        return nullptr;
    }
    return pooled(new Sequence(parts));
}

// Records the second at which each step begins. Durations 1, 0 and 2 give starts 0, 1 and 1 and a
// total of 3. The sum is kept in double so that rounding does not pile up over many steps.
Sequence::Sequence(const std::vector<FiniteTimeAction*>& actions) {
    double at = 0;
    for (auto* a : actions) {
        steps_.emplace_back(a);
        starts_.push_back(at);
        at += a->getDuration();
    }
    initWithDuration(static_cast<float>(at));
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& s : steps_) copies.push_back(as<FiniteTimeAction>(s->clone()));
    return create(copies);
}

// Reverses each step and the order of the steps. One step without a reverse makes the whole result
// nullptr, rather than a sequence with a gap.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) {
        auto* r = as<FiniteTimeAction>((*it)->reverse());
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;  // a step starts when it is reached, from the state it finds
}

void Sequence::stop() {
    // Only the step under way needs stopping: earlier ones were stopped as they ended, and later
    // ones have not been started.
    if (current_ < steps_.size() && currentStarted_) steps_[current_]->stop();
    currentStarted_ = false;
    CompositeAction::stop();
}

// Finishes every step whose end has passed, then updates the one that contains time, so a long
// frame skips nothing. With durations 1, 0 and 2, a jump to 1.5 ends the first, starts and ends
// the instant one, and starts the third at (1.5 - 1) / 2 = 0.25. current_ only moves forward here,
// so an ease that swings back does not reopen a finished step.
void Sequence::advanceTo(double time) {
    if (!target_) return;
    while (current_ < steps_.size()) {
        FiniteTimeAction* s = steps_[current_].get();
        double start = starts_[current_];
        double d = s->getDuration();
        if (!currentStarted_) {
            s->startWithTarget(target_);
            currentStarted_ = true;
        }
        // The first test keeps instant steps away from the division by d. The tolerance ends a
        // step that is short of its end only by rounding.
        if (d > kTimeEpsilon && time < start + d - kTimeEpsilon) {
            s->update(static_cast<float>((time - start) / d));
            return;
        }
        s->update(1);
        s->stop();
        ++current_;
        currentStarted_ = false;
        // Leaves at once, so later steps do not start in this call on a node that has gone.
        if (targetLeftStage()) return;
    }
}

// --- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(FiniteTimeAction* first, FiniteTimeAction* second) { return create({first, second}); }

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto parts = withoutNulls(actions);
    if (parts.empty()) {
        log("Spawn: no actions given");
        return nullptr;
    }
    return pooled(new Spawn(parts));
}

// Runs as long as its longest part; shorter ones finish early and are marked in finished_.
Spawn::Spawn(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (auto* a : actions) {
        parts_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(parts_.size(), false);
    initWithDuration(longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& p : parts_) copies.push_back(as<FiniteTimeAction>(p->clone()));
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto& p : parts_) {
        auto* r = as<FiniteTimeAction>(p->reverse());
        if (!r) return nullptr;
        // Shorter parts wait first, so that the reverse mirrors the original in time. In a 3
        // second spawn, a 1 second part that ran from 0 to 1 must play its reverse from 2 to 3,
        // hence a delay of 2.
        float wait = duration_ - p->getDuration();
        reversed.push_back(wait > 0 ? Sequence::create(DelayTime::create(wait), r) : r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    // All parts start here, before the first update, so each reads the node in the same untouched
    // state unless a part's start changes it.
    for (auto& p : parts_) p->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < parts_.size(); ++i)
        if (!finished_[i]) parts_[i]->stop();
    // Marking all parts finished keeps a second stop from stopping them again.
    finished_.assign(parts_.size(), true);
    CompositeAction::stop();
}

void Spawn::advanceTo(double time) {
    if (!target_) return;
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        double d = parts_[i]->getDuration();
        // Each part is measured against its own duration, not the spawn's: at second 1, a 2 second
        // part gets 0.5 while a 4 second part gets 0.25.
        if (d > kTimeEpsilon && time < d - kTimeEpsilon) {
            parts_[i]->update(static_cast<float>(time / d));
            continue;
        }
        parts_[i]->update(1);
        parts_[i]->stop();
        finished_[i] = true;
    }
}

// --- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: no action given");
        return nullptr;
    }
    return pooled(new Repeat(action, times));
}

Repeat::Repeat(FiniteTimeAction* action, unsigned times) : inner_(action), times_(times) {
    // Multiplied in double and narrowed once at the end, which keeps more precision than a float
    // product. Zero times gives a duration of 0, and the inner action is then not started.
    initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

Repeat* Repeat::clone() const { return create(as<FiniteTimeAction>(inner_->clone()), times_); }

Repeat* Repeat::reverse() const {
    auto* r = as<FiniteTimeAction>(inner_->reverse());
    return r ? create(r, times_) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    CompositeAction::startWithTarget(target);
    cyclesDone_ = 0;
    if (times_ > 0) inner_->startWithTarget(target);
}

void Repeat::stop() {
    // Once all cycles are done the inner action has already been stopped by finishCycle, so it is
    // stopped here only if a cycle is still open.
    if (cyclesDone_ < times_) inner_->stop();
    cyclesDone_ = times_;
    CompositeAction::stop();
}

// Ends one cycle and opens the next. The restart makes a relative action continue from where it
// got to: a MoveBy of 10 repeated 3 times moves the node by 30 in all.
void Repeat::finishCycle() {
    inner_->update(1);
    inner_->stop();
    if (++cyclesDone_ < times_) inner_->startWithTarget(target_);
}

void Repeat::advanceTo(double time) {
    if (!target_) return;
    // Counts the cycles that should be over by now, and closes those still open. With d = 2, 3
    // cycles and time 5, floor(2.5) makes 2 due, and the third gets (5 - 4) / 2 = 0.5. The minimum
    // is taken before the cast, so the infinite time passed at the end becomes times_ and not an
    // out-of-range conversion.
    double d = inner_->getDuration();
    // An instant inner action runs all its cycles as soon as the repeat starts.
    unsigned due = d <= kTimeEpsilon
                       ? times_
                       : static_cast<unsigned>(std::min<double>(times_, std::floor((time + kTimeEpsilon) / d)));
    while (cyclesDone_ < due) {
        finishCycle();
        // A cycle's end may take the node off the stage, and the remaining cycles are then not run
        // in this call.
        if (targetLeftStage()) return;
    }
    if (cyclesDone_ < times_) inner_->update(static_cast<float>((time - cyclesDone_ * d) / d));
}

// --- RepeatForever

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) {
        log("RepeatForever: no action given");
        return nullptr;
    }
    return pooled(new RepeatForever(action));
}

RepeatForever* RepeatForever::clone() const { return create(as<ActionInterval>(inner_->clone())); }

RepeatForever* RepeatForever::reverse() const {
    auto* r = as<ActionInterval>(inner_->reverse());
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    cycleTime_ = 0;
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// Keeps its own clock for the current cycle and has no total duration to measure against. The
// inner action is already started on entry, and is restarted after each finished cycle.
void RepeatForever::step(float dt) {
    if (!target_) return;
    double d = inner_->getDuration();
    cycleTime_ += dt;
    // An instant cycle runs once a frame rather than without end.
    while (cycleTime_ >= d - kTimeEpsilon) {
        inner_->update(1);
        inner_->stop();
        // Carries the surplus into the next cycle, so the rhythm does not drift with the frame
        // rate. With d = 1 and 2.3 seconds on the clock, two cycles end and the third is updated
        // to 0.3.
        cycleTime_ = d <= kTimeEpsilon ? 0 : cycleTime_ - d;
        inner_->startWithTarget(target_);
        if (!target_->isRunning() || d <= kTimeEpsilon) return;
    }
    // The tolerance may end a cycle slightly early and leave cycleTime_ just below zero, so the
    // fraction is held at 0 or more.
    inner_->update(static_cast<float>(std::max(cycleTime_, 0.0) / d));
}

}  // namespace engine
