/*
 * Checks the engine's ease actions against curves computed here in double precision. Some tests
 * call update() on an ease by hand and read what reaches a Recorder wrapped inside it; others run
 * eased moves and scales on nodes frame by frame. One table pairing eases with curves serves both
 * the curve test and the reverse test, and a second holds worked values that do not depend on
 * those formulas. Points along the way are compared with a tolerance, but the ends must be exact,
 * so that no rounding error stays on the target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/ActionEase.h"
#include "engine/action/Actions.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

// The standard curves, written out here independently of the engine code.
namespace curve {
// With this constant backIn dips to about -0.1 near t = 0.42, and backOut rises to about 1.1 in
// mirror image.
constexpr double s = 1.70158;
double backIn(double t) { return t * t * ((s + 1) * t - s); }
// Equals 1 - backIn(1 - t), multiplied out with u = t - 1.
double backOut(double t) {
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}
double backInOut(double t) {
    double q = s * 1.525, v = 2 * t;
    if (v < 1) return 0.5 * v * v * ((q + 1) * v - q);
    // At t = 0.5, v is 1 and this half takes over with v = -1, giving 0.5 * (-1 + 2) = 0.5, so the
    // halves meet.
    v -= 2;
    return 0.5 * (v * v * ((q + 1) * v + q) + 2);
}
double elasticOut(double t, double p) {
    // The end at 1 needs this case: the formula with p = 0.3 gives about 1.0005 there, since the
    // swing has not died out.
    if (t == 0 || t == 1) return t;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * 2 * std::numbers::pi / p) + 1;
}
double elasticIn(double t, double p) { return 1 - elasticOut(1 - t, p); }
double elasticInOut(double t, double p) {
    return t < 0.5 ? 0.5 * elasticIn(2 * t, p) : 0.5 * elasticOut(2 * t - 1, p) + 0.5;
}
// Four parabolas that reach 1 wherever two of them meet. For example, t = 0.8 falls in the third:
// 7.5625 * (0.8 - 2.25 / 2.75)^2 = 0.0025, plus 0.9375, is 0.94.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) return 7.5625 * std::pow(t - 1.5 / 2.75, 2) + 0.75;
    if (t < 2.5 / 2.75) return 7.5625 * std::pow(t - 2.25 / 2.75, 2) + 0.9375;
    return 7.5625 * std::pow(t - 2.625 / 2.75, 2) + 0.984375;
}
double bounceIn(double t) { return 1 - bounceOut(1 - t); }
double bounceInOut(double t) { return t < 0.5 ? 0.5 * bounceIn(2 * t) : 0.5 * bounceOut(2 * t - 1) + 0.5; }
}  // namespace curve

// Records the progress an ease hands to its inner action.
class Recorder : public ActionInterval {
public:
    static Recorder* create() { return pooled(new Recorder()); }
    // The copy is a fresh Recorder, so it does not take over the progress already recorded.
    Recorder* clone() const override { return create(); }
    void update(float t) override { last = t; }
    // Starts far outside the range of every curve here, so an ease that never updates its inner
    // action fails the comparison.
    float last = -100;

private:
    Recorder() { initWithDuration(1); }
};

struct EaseCase {
    const char* name;
    // Takes the inner action as a parameter, so the same case can wrap a Recorder or a real move.
    std::function<ActionEase*(ActionInterval*)> make;
    std::function<double(double)> curve;
};

const std::vector<EaseCase>& easeCases() {
    static const std::vector<EaseCase> cases = {
        {"back in", [](ActionInterval* a) { return EaseBackIn::create(a); }, curve::backIn},
        {"back out", [](ActionInterval* a) { return EaseBackOut::create(a); }, curve::backOut},
        {"back in-out", [](ActionInterval* a) { return EaseBackInOut::create(a); }, curve::backInOut},
        {"elastic out", [](ActionInterval* a) { return EaseElasticOut::create(a); },
         [](double t) { return curve::elasticOut(t, 0.3); }},
        {"elastic out p=0.5", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.5f); },
         [](double t) { return curve::elasticOut(t, 0.5); }},
        {"elastic out p=1.5", [](ActionInterval* a) { return EaseElasticOut::create(a, 1.5f); },
         [](double t) { return curve::elasticOut(t, 1.5); }},
        {"elastic in", [](ActionInterval* a) { return EaseElasticIn::create(a); },
         [](double t) { return curve::elasticIn(t, 0.3); }},
        {"elastic in-out p=0.45", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.45f); },
         [](double t) { return curve::elasticInOut(t, 0.45); }},
        {"bounce in", [](ActionInterval* a) { return EaseBounceIn::create(a); }, curve::bounceIn},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, curve::bounceOut},
        {"bounce in-out", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, curve::bounceInOut},
    };
    return cases;
}

using EaseTest = EngineFixture;

TEST_F(EaseTest, EachCurveMatchesItsFormulaAndEndsExactly) {
    // Leaves out 0 and 1, which are checked exactly below. The points fall in all four bounce
    // segments, with 0.36 just under the first boundary at 1 / 2.75, and on both sides of 0.5 for
    // the in-out curves.
    const float points[] = {0.05f, 0.1f, 0.2f, 0.3f, 0.36f, 0.45f, 0.5f, 0.55f, 0.64f, 0.7f, 0.8f, 0.9f, 0.95f, 0.99f};
    Ptr<Node> target = Node::create();
    for (const auto& c : easeCases()) {
        for (bool cloned : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cloned ? " (clone)" : ""));
            Recorder* inner = Recorder::create();
            Ptr<ActionEase> ease = c.make(inner);
            if (cloned) ease = ease->clone();
            // Asks the ease for its inner action instead of using inner, because a clone may carry
            // a Recorder of its own.
            auto* recorder = static_cast<Recorder*>(ease->getInnerAction());
            ease->startWithTarget(target);
            for (float t : points) {
                ease->update(t);
                EXPECT_NEAR(recorder->last, c.curve(t), 1e-5) << "t = " << t;
            }
            // Goes back to 0 after 0.99, so the result must depend on t alone and not on earlier
            // updates.
            ease->update(0);
            EXPECT_EQ(recorder->last, 0.0f);
            ease->update(1);
            EXPECT_EQ(recorder->last, 1.0f);
        }
    }
}

// A few values worked out by hand, so the formulas above are checked too.
TEST_F(EaseTest, KnownValuesOfTheCurves) {
    struct Case {
        const char* name;
        // A plain function pointer needs the exact return type, hence the "-> ActionEase*" on the
        // lambdas; the std::function in easeCases() converts the result itself.
        ActionEase* (*make)(ActionInterval*);
        float t;
        double want;
    };
    // Elastic out at 0.1 with the default period 0.3: 2^-1 * sin(pi / 6) + 1 = 1.25.
    const Case cases[] = {
        {"back in", [](ActionInterval* a) -> ActionEase* { return EaseBackIn::create(a); }, 0.5f, -0.0876975},
        {"back out", [](ActionInterval* a) -> ActionEase* { return EaseBackOut::create(a); }, 0.5f, 1.0876975},
        {"back in-out", [](ActionInterval* a) -> ActionEase* { return EaseBackInOut::create(a); }, 0.75f,
         1.09968184375},
        {"elastic out", [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a); }, 0.1f, 1.25},
        {"elastic out", [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a); }, 0.5f, 1.015625},
        {"elastic out p=0.5", [](ActionInterval* a) -> ActionEase* { return EaseElasticOut::create(a, 0.5f); }, 0.5f,
         0.96875},
        {"bounce out", [](ActionInterval* a) -> ActionEase* { return EaseBounceOut::create(a); }, 0.5f, 0.765625},
        {"bounce out", [](ActionInterval* a) -> ActionEase* { return EaseBounceOut::create(a); }, 0.8f, 0.94},
        {"bounce in", [](ActionInterval* a) -> ActionEase* { return EaseBounceIn::create(a); }, 0.5f, 0.234375},
    };
    Ptr<Node> target = Node::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.t));
        Recorder* recorder = Recorder::create();
        Ptr<ActionEase> ease = c.make(recorder);
        ease->startWithTarget(target);
        ease->update(c.t);
        EXPECT_NEAR(recorder->last, c.want, 1e-6);
    }
}

TEST_F(EaseTest, EasedMoveOvershootsAndSettlesExactlyOnItsTarget) {
    // As a message slides up in 0.4 s with a back-out ease.
    Scene* scene = runScene();
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(EaseBackOut::create(MoveTo::create(0.4f, {0, 300})));
    float highest = 0;
    // The move takes 24 frames of 1/60 s. Frames 6, 12 and 18 are compared with the curve; at
    // frame 12 the height is 300 * 1.0877, about 326.3.
    for (int f = 1; f < 24; ++f) {
        frames(1);
        highest = std::max(highest, n->getPositionY());
        if (f % 6 == 0) {
            EXPECT_NEAR(n->getPositionY(), 300 * curve::backOut(f / 24.0), 1e-2) << "frame " << f;
        }
    }
    EXPECT_GT(highest, 300);
    // Passing the target must not end the action: at frame 23 the node is still slightly above
    // 300.
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(n->getPosition(), Vec2(0, 300));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(EaseTest, EasedScaleAndElasticSlideEndExactly) {
    Scene* scene = runScene();
    Node* popup = Node::create();
    Node* gate = Node::create();
    scene->addChild(popup);
    scene->addChild(gate);
    gate->setPosition(0, 1024);
    popup->runAction(EaseBounceInOut::create(ScaleTo::create(0.25f, 0)));
    gate->runAction(EaseElasticOut::create(MoveBy::create(1.5f, {0, -972.8f}), 0.5f));
    wait(0.25);
    EXPECT_EQ(popup->getScale(), 0);
    wait(0.75);
    // One second of the 1.5 has passed, so t = 2/3 and the gate is near 46.4, beyond its final
    // 51.2.
    EXPECT_NEAR(gate->getPositionY(), 1024 - 972.8 * curve::elasticOut(1 / 1.5, 0.5), 1e-2);
    wait(0.5);
    EXPECT_EQ(gate->getPositionY(), 1024 - 972.8f);
}

TEST_F(EaseTest, ReversedEaseRetracesTheForwardPathBackwards) {
    Scene* scene = runScene();
    for (const auto& c : easeCases()) {
        SCOPED_TRACE(c.name);
        Node* n = Node::create();
        scene->addChild(n);
        // Held in a Ptr because reverse() is called on it after the node has run it to its end.
        Ptr<ActionEase> forward = c.make(MoveBy::create(1, {100, 0}));
        n->runAction(forward);
        // Holds the start as well, so path[f] is the position after frame f, with 61 entries in
        // all.
        std::vector<float> path{0};
        for (int f = 1; f <= 60; ++f) {
            frames(1);
            path.push_back(n->getPositionX());
        }
        ASSERT_EQ(path.back(), 100);
        ActionEase* back = forward->reverse();
        ASSERT_NE(back, nullptr);
        n->runAction(back);
        for (int f = 1; f <= 60; ++f) {
            frames(1);
            // Retracing means the reversed ease follows 1 - curve(1 - t): the reverse of a back-in
            // must move like a back-out.
            ASSERT_NEAR(n->getPositionX(), path[60 - f], 1e-2) << "frame " << f;
        }
        EXPECT_EQ(n->getPositionX(), 0);
        n->removeFromParent();
    }
}

TEST_F(EaseTest, EaseWithoutAnActionOrWithoutAReverseIsNull) {
    EXPECT_EQ(EaseBackIn::create(nullptr), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr, 0.5f), nullptr);
    // MoveTo has no reverse, so the ease around it has none either.
    EXPECT_EQ(EaseBounceOut::create(MoveTo::create(1, {1, 1}))->reverse(), nullptr);
    // A period other than the default 0.3, so a clone that lost it would show.
    EXPECT_FLOAT_EQ(EaseElasticOut::create(DelayTime::create(1), 1.5f)->clone()->getPeriod(), 1.5f);
}

}  // namespace
