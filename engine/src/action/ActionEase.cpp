/*
 * Bends the progress of an inner timed action. The ease keeps the time itself, over the inner
 * action's duration, and passes each t through ease() to the inner update(); the inner action is
 * started and stopped with it but not stepped. The back and elastic curves leave the range 0 to 1
 * on their way, so the inner action must cope with such values. clone() and reverse() wrap a
 * cloned or reversed inner action in a new ease.
 */
#include "engine/action/ActionEase.h"

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Sets how far the back curves overshoot: backIn() dips to about -0.1 near t = 0.42 before it
// rises.
constexpr double kBack = 1.70158;

double backIn(double t) { return t * t * ((kBack + 1) * t - kBack); }

// The mirror image of backIn(), equal to 1 - backIn(1 - t), so it rises to about 1.1 before
// settling.
double backOut(double t) {
    double u = t - 1;
    return u * u * ((kBack + 1) * u + kBack) + 1;
}

// Two half-size curves with a larger overshoot factor; both give 0.5 at t = 0.5, so there is no
// jump between them.
double backInOut(double t) {
    const double s = kBack * 1.525;
    double v = t * 2;
    if (v < 1) return 0.5 * v * v * ((s + 1) * v - s);
    v -= 2;
    return 0.5 * (v * v * ((s + 1) * v + s) + 2);
}

// A sine with period p that swings around 1 and fades as t grows. With p = 0.3, t = 0.15 gives 1 +
// 2^-1.5, about 1.35. At t = 1 the sine has not quite faded out, hence the early return. p must
// not be 0.
double elasticOut(double t, double p) {
    if (t == 0 || t == 1) return t;
    return std::pow(2.0, -10 * t) * std::sin((t - p / 4) * 2 * std::numbers::pi / p) + 1;
}

double elasticIn(double t, double p) { return 1 - elasticOut(1 - t, p); }

double elasticInOut(double t, double p) {
    return t < 0.5 ? 0.5 * elasticIn(2 * t, p) : 0.5 * elasticOut(2 * t - 1, p) + 0.5;
}

// Four parabolas that meet at height 1. Since k is w squared, the first reaches 1 at t = 1 / w;
// the later ones dip to 0.75, 0.9375 and 0.984375, so each bounce is a quarter as deep as the one
// before.
double bounceOut(double t) {
    constexpr double k = 7.5625, w = 2.75;
    if (t < 1 / w) return k * t * t;
    if (t < 2 / w) {
        t -= 1.5 / w;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / w) {
        t -= 2.25 / w;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / w;
    return k * t * t + 0.984375;
}

double bounceIn(double t) { return 1 - bounceOut(1 - t); }

double bounceInOut(double t) { return t < 0.5 ? 0.5 * bounceIn(2 * t) : 0.5 * bounceOut(2 * t - 1) + 0.5; }

// The curves are evaluated in double; the ends are pinned so that the inner
// action's last update is exactly update(1).
float pinned(float t, double value) {
    if (t == 0 || t == 1) return t;
    return static_cast<float>(value);
}

// Eases need something to ease; without it create() gives nullptr.
bool given(const ActionInterval* inner, const char* name) {
    // Also catches the null that clone() and reverse() pass on when the inner action gives no
    // interval.
    if (!inner) log("%s: no action given", name);
    return inner != nullptr;
}

}  // namespace

// --- ActionEase

ActionEase::ActionEase(ActionInterval* inner) : inner_(inner) { initWithDuration(inner->getDuration()); }

// Both clocks restart, but only the outer one is advanced afterwards.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

// The cast gives null when the copy is not an ActionInterval; create() then logs it and returns
// null, so clone() and reverse() can return null too.
ActionInterval* ActionEase::clonedInner() const { return dynamic_cast<ActionInterval*>(inner_->clone()); }
ActionInterval* ActionEase::reversedInner() const { return dynamic_cast<ActionInterval*>(inner_->reverse()); }

// --- back

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return given(action, "EaseBackIn") ? pooled(new EaseBackIn(action)) : nullptr;
}
EaseBackIn* EaseBackIn::clone() const { return create(clonedInner()); }
// Playing backwards swaps the curve as well as the action: the reversed action needs 1 - backIn(1
// - t), which is backOut(t). The elastic and bounce pairs follow the same rule.
ActionEase* EaseBackIn::reverse() const { return EaseBackOut::create(reversedInner()); }
float EaseBackIn::ease(float t) const { return pinned(t, backIn(t)); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return given(action, "EaseBackOut") ? pooled(new EaseBackOut(action)) : nullptr;
}
EaseBackOut* EaseBackOut::clone() const { return create(clonedInner()); }
ActionEase* EaseBackOut::reverse() const { return EaseBackIn::create(reversedInner()); }
float EaseBackOut::ease(float t) const { return pinned(t, backOut(t)); }

EaseBackInOut* EaseBackInOut::create(ActionInterval* action) {
    return given(action, "EaseBackInOut") ? pooled(new EaseBackInOut(action)) : nullptr;
}
EaseBackInOut* EaseBackInOut::clone() const { return create(clonedInner()); }
// An in-out curve is its own mirror image, so the reverse keeps the same ease.
ActionEase* EaseBackInOut::reverse() const { return EaseBackInOut::create(reversedInner()); }
float EaseBackInOut::ease(float t) const { return pinned(t, backInOut(t)); }

// --- elastic

EaseElastic::EaseElastic(ActionInterval* inner, float period)
    : ActionEase(inner), period_(period > 0 ? period : kDefaultPeriod) {}

// The base constructor replaces a period that is not above 0 by the default, which keeps
// elasticOut() from dividing by zero. Copies and reverses carry the period along.
EaseElasticIn* EaseElasticIn::create(ActionInterval* action, float period) {
    return given(action, "EaseElasticIn") ? pooled(new EaseElasticIn(action, period)) : nullptr;
}
EaseElasticIn* EaseElasticIn::clone() const { return create(clonedInner(), period_); }
ActionEase* EaseElasticIn::reverse() const { return EaseElasticOut::create(reversedInner(), period_); }
float EaseElasticIn::ease(float t) const { return pinned(t, elasticIn(t, period_)); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return given(action, "EaseElasticOut") ? pooled(new EaseElasticOut(action, period)) : nullptr;
}
EaseElasticOut* EaseElasticOut::clone() const { return create(clonedInner(), period_); }
ActionEase* EaseElasticOut::reverse() const { return EaseElasticIn::create(reversedInner(), period_); }
float EaseElasticOut::ease(float t) const { return pinned(t, elasticOut(t, period_)); }

EaseElasticInOut* EaseElasticInOut::create(ActionInterval* action, float period) {
    return given(action, "EaseElasticInOut") ? pooled(new EaseElasticInOut(action, period)) : nullptr;
}
EaseElasticInOut* EaseElasticInOut::clone() const { return create(clonedInner(), period_); }
ActionEase* EaseElasticInOut::reverse() const { return EaseElasticInOut::create(reversedInner(), period_); }
float EaseElasticInOut::ease(float t) const { return pinned(t, elasticInOut(t, period_)); }

// --- bounce

EaseBounceIn* EaseBounceIn::create(ActionInterval* action) {
    return given(action, "EaseBounceIn") ? pooled(new EaseBounceIn(action)) : nullptr;
}
EaseBounceIn* EaseBounceIn::clone() const { return create(clonedInner()); }
ActionEase* EaseBounceIn::reverse() const { return EaseBounceOut::create(reversedInner()); }
float EaseBounceIn::ease(float t) const { return pinned(t, bounceIn(t)); }

EaseBounceOut* EaseBounceOut::create(ActionInterval* action) {
    return given(action, "EaseBounceOut") ? pooled(new EaseBounceOut(action)) : nullptr;
}
EaseBounceOut* EaseBounceOut::clone() const { return create(clonedInner()); }
ActionEase* EaseBounceOut::reverse() const { return EaseBounceIn::create(reversedInner()); }
float EaseBounceOut::ease(float t) const { return pinned(t, bounceOut(t)); }

EaseBounceInOut* EaseBounceInOut::create(ActionInterval* action) {
    return given(action, "EaseBounceInOut") ? pooled(new EaseBounceInOut(action)) : nullptr;
}
EaseBounceInOut* EaseBounceInOut::clone() const { return create(clonedInner()); }
// Symmetric about t = 0.5, like the other in-out curves, so only the inner action is reversed.
ActionEase* EaseBounceInOut::reverse() const { return EaseBounceInOut::create(reversedInner()); }
float EaseBounceInOut::ease(float t) const { return pinned(t, bounceInOut(t)); }

}  // namespace engine
