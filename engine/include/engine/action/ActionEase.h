#pragma once
// Eases: wrap an interval action and reshape its progress. The wrapped action
// gets update(f(t)) for the ease's own progress t; f(0) = 0 and f(1) = 1
// exactly, so the end state stays exact. Curves, for t in [0, 1]:
//
//   back in       t²·((s+1)·t − s), s = 1.70158
//   back out      u²·((s+1)·u + s) + 1, u = t − 1
//   back in-out   s' = s·1.525, v = 2t:
//                 v < 1: ½·v²·((s'+1)·v − s'), else with v −= 2: ½·(v²·((s'+1)·v + s') + 2)
//   elastic out   period p (0.3 when not given): t = 0 or 1 → t;
//                 else 2^(−10t)·sin((t − p/4)·2π/p) + 1
//   elastic in    the mirror of elastic out: 1 − elastic out(1 − t)
//   elastic in-out  t < ½: ½·elastic in(2t), else ½·elastic out(2t − 1) + ½
//   bounce out    t < 1/2.75:   7.5625·t²
//                 t < 2/2.75:   7.5625·(t − 1.5/2.75)² + 0.75
//                 t < 2.5/2.75: 7.5625·(t − 2.25/2.75)² + 0.9375
//                 else          7.5625·(t − 2.625/2.75)² + 0.984375
//   bounce in     1 − bounce out(1 − t)
//   bounce in-out t < ½: ½·bounce in(2t), else ½·bounce out(2t − 1) + ½
//
// Each reverse() is the mirrored ease of the reversed inner action (in ↔ out,
// in-out stays); nullptr when the inner action has no reverse.

#include "engine/action/Action.h"
#include "engine/core/Ref.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override = 0;
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    explicit ActionEase(ActionInterval* inner);
    // The curve: progress of the inner action for the ease's progress t.
    virtual float ease(float t) const = 0;
    // The inner action's clone or reverse as an interval (nullptr if it has none).
    ActionInterval* clonedInner() const;
    ActionInterval* reversedInner() const;

private:
    Ptr<ActionInterval> inner_;
};

class EaseBackIn : public ActionEase {
public:
    static EaseBackIn* create(ActionInterval* action);
    EaseBackIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBackOut : public ActionEase {
public:
    static EaseBackOut* create(ActionInterval* action);
    EaseBackOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBackInOut : public ActionEase {
public:
    static EaseBackInOut* create(ActionInterval* action);
    EaseBackInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

// The elastic eases share their period.
class EaseElastic : public ActionEase {
public:
    static constexpr float kDefaultPeriod = 0.3f;
    float getPeriod() const { return period_; }

protected:
    EaseElastic(ActionInterval* inner, float period);
    float period_;
};

class EaseElasticIn : public EaseElastic {
public:
    static EaseElasticIn* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    using EaseElastic::EaseElastic;
    float ease(float t) const override;
};

class EaseElasticOut : public EaseElastic {
public:
    static EaseElasticOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    using EaseElastic::EaseElastic;
    float ease(float t) const override;
};

class EaseElasticInOut : public EaseElastic {
public:
    static EaseElasticInOut* create(ActionInterval* action, float period = kDefaultPeriod);
    EaseElasticInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    using EaseElastic::EaseElastic;
    float ease(float t) const override;
};

class EaseBounceIn : public ActionEase {
public:
    static EaseBounceIn* create(ActionInterval* action);
    EaseBounceIn* clone() const override;
    ActionEase* reverse() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBounceOut : public ActionEase {
public:
    static EaseBounceOut* create(ActionInterval* action);
    EaseBounceOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

class EaseBounceInOut : public ActionEase {
public:
    static EaseBounceInOut* create(ActionInterval* action);
    EaseBounceInOut* clone() const override;
    ActionEase* reverse() const override;

protected:
    using ActionEase::ActionEase;
    float ease(float t) const override;
};

}  // namespace engine
