/*
 * Runs actions on nodes of a live scene, frame by frame, and compares the nodes' state with values
 * worked out by hand. A table drives the interval actions through their formulas, plain and
 * cloned; the later tests cover instants, blinking, sequences, spawns and repeats, and then what
 * happens when the node is removed, paused or destroyed. Timings assume 60 frames a second, so
 * half a second is 30 frames. Many expected numbers build on the shared start state, position
 * 100,200 and rotation 30, and change if it does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

using namespace engine;

namespace {

class ActionTest : public EngineFixture {
protected:
    // The base set-up must come first, as the scene is started on what it prepares.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }
    // A node on the running scene, at a start state every table case shares.
    Node* addNode() {
        Node* n = Node::create();
        n->setPosition(100, 200);
        n->setScaleX(2);
        n->setScaleY(0.5f);
        n->setRotation(30);
        n->setOpacity(200);
        scene->addChild(n);
        return n;
    }
    // Frames are numbered from 1 after the fixture's reset; inside a
    // call-back this is the frame being run.
    long frameNow() { return static_cast<long>(director().getTotalFrames()) + 1; }

    Scene* scene = nullptr;
};

// --- interval actions against their formulas

struct State {
    float x, y, sx, sy, rotation, opacity;
};

State read(const Node* n) {
    return {n->getPositionX(), n->getPositionY(), n->getScaleX(),
            n->getScaleY(),    n->getRotation(),  static_cast<float>(n->getOpacity())};
}

// Must equal what addNode sets: the table's formulas start from here, while the nodes start from
// there.
constexpr State kStart{100, 200, 2, 0.5f, 30, 200};

// At t = 1 this gives the table's end values without rounding error, which the exact comparison
// after the last frame relies on.
float mix(float a, float b, double t) { return static_cast<float>(a + (b - a) * t); }

// `make` builds a new action on each call, because a case is run twice, once as made and once
// through a clone.
struct IntervalCase {
    const char* name;
    std::function<ActionInterval*()> make;  // every case lasts 1 s
    std::function<State(double t)> expect;  // from kStart
};

const std::vector<IntervalCase>& intervalCases() {
    static const std::vector<IntervalCase> cases = {
        {"MoveTo",
         [] {
             return MoveTo::create(1, {300, -100});
         },
         [](double t) {
             State s = kStart;
             s.x = mix(100, 300, t);
             s.y = mix(200, -100, t);
             return s;
         }},
        {"MoveBy",
         [] {
             return MoveBy::create(1, {50, -30});
         },
         [](double t) {
             State s = kStart;
             s.x = mix(100, 150, t);
             s.y = mix(200, 170, t);
             return s;
         }},
        {"MoveBy reversed",
         [] {
             return MoveBy::create(1, {50, -30})->reverse();
         },
         [](double t) {
             // The opposite offset is applied from the start state, not from where a forward run
             // would have ended: 100 - 50 and 200 + 30.
             State s = kStart;
             s.x = mix(100, 50, t);
             s.y = mix(200, 230, t);
             return s;
         }},
        {"ScaleTo uniform", [] { return ScaleTo::create(1, 3); },
         [](double t) {
             State s = kStart;
             s.sx = mix(2, 3, t);
             s.sy = mix(0.5f, 3, t);
             return s;
         }},
        {"ScaleTo x/y", [] { return ScaleTo::create(1, 4, 0.25f); },
         [](double t) {
             State s = kStart;
             s.sx = mix(2, 4, t);
             s.sy = mix(0.5f, 0.25f, t);
             return s;
         }},
        {"ScaleBy uniform", [] { return ScaleBy::create(1, 2); },
         [](double t) {
             // The factor multiplies the present scale: 2 * 2 = 4 and 0.5 * 2 = 1.
             State s = kStart;
             s.sx = mix(2, 4, t);
             s.sy = mix(0.5f, 1, t);
             return s;
         }},
        {"ScaleBy x/y", [] { return ScaleBy::create(1, 3, 0.5f); },
         [](double t) {
             State s = kStart;
             s.sx = mix(2, 6, t);
             s.sy = mix(0.5f, 0.25f, t);
             return s;
         }},
        {"ScaleBy reversed", [] { return ScaleBy::create(1, 2, 4)->reverse(); },
         [](double t) {
             // Reversing takes the reciprocal of each factor: 2 * 1/2 = 1 and 0.5 * 1/4 = 0.125.
             State s = kStart;
             s.sx = mix(2, 1, t);
             s.sy = mix(0.5f, 0.125f, t);
             return s;
         }},
        {"RotateTo", [] { return RotateTo::create(1, -90); },
         [](double t) {
             // Turns straight from 30 down to -90, through 0, with no search for a shorter way
             // round.
             State s = kStart;
             s.rotation = mix(30, -90, t);
             return s;
         }},
        {"RotateBy", [] { return RotateBy::create(1, 450); },
         [](double t) {
             // 30 + 450 = 480: the angle is not wrapped at 360, so more than a full turn stays
             // visible in the value.
             State s = kStart;
             s.rotation = mix(30, 480, t);
             return s;
         }},
        {"RotateBy reversed", [] { return RotateBy::create(1, 450)->reverse(); },
         [](double t) {
             State s = kStart;
             s.rotation = mix(30, -420, t);
             return s;
         }},
        {"FadeTo", [] { return FadeTo::create(1, 20); },
         [](double t) {
             State s = kStart;
             s.opacity = mix(200, 20, t);
             return s;
         }},
        {"FadeIn", [] { return FadeIn::create(1); },
         [](double t) {
             // Fades from the node's present opacity, 200, and does not jump to 0 first.
             State s = kStart;
             s.opacity = mix(200, 255, t);
             return s;
         }},
        {"FadeOut", [] { return FadeOut::create(1); },
         [](double t) {
             State s = kStart;
             s.opacity = mix(200, 0, t);
             return s;
         }},
        {"FadeIn reversed", [] { return FadeIn::create(1)->reverse(); },
         [](double t) {
             // The reverse of a fade in is a fade out, again from the present 200.
             State s = kStart;
             s.opacity = mix(200, 0, t);
             return s;
         }},
        {"DelayTime", [] { return DelayTime::create(1); }, [](double) { return kStart; }},
    };
    return cases;
}

// For the middle of a run, where rounding is allowed; opacity gets a whole unit of slack.
void expectNear(const State& got, const State& want) {
    EXPECT_NEAR(got.x, want.x, 1e-2);
    EXPECT_NEAR(got.y, want.y, 1e-2);
    EXPECT_NEAR(got.sx, want.sx, 1e-4);
    EXPECT_NEAR(got.sy, want.sy, 1e-4);
    EXPECT_NEAR(got.rotation, want.rotation, 1e-2);
    EXPECT_NEAR(got.opacity, want.opacity, 1.0);
}

// For the start and the end, where an action must leave the target value itself and not something
// close to it.
void expectExact(const State& got, const State& want) {
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.sx, want.sx);
    EXPECT_EQ(got.sy, want.sy);
    EXPECT_EQ(got.rotation, want.rotation);
    EXPECT_EQ(got.opacity, want.opacity);
}

// Each action must be right along the way and end on time: still running after frame 59, gone
// after frame 60. The clone gets the same checks, so a parameter lost in cloning shows up.
TEST_F(ActionTest, IntervalActionsFollowTheirFormulaAndEndExactlyAfterTheirDuration) {
    for (const auto& c : intervalCases()) {
        for (bool cloned : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (cloned ? " (clone)" : ""));
            Node* n = addNode();
            ActionInterval* a = c.make();
            ASSERT_NE(a, nullptr);
            n->runAction(cloned ? a->clone() : a);
            expectExact(read(n), kStart);  // nothing moves before the next frame
            for (int f = 1; f <= 60; ++f) {
                frames(1);
                // Samples at frames 15, 30 and 45, that is t = 0.25, 0.5 and 0.75.
                if (f % 15 == 0 && f < 60) {
                    SCOPED_TRACE("frame " + std::to_string(f));
                    expectNear(read(n), c.expect(f / 60.0));
                }
                if (f == 59) {
                    EXPECT_EQ(n->numberOfRunningActions(), 1u);
                }
            }
            expectExact(read(n), c.expect(1));
            EXPECT_EQ(n->numberOfRunningActions(), 0u);
            // Takes the node off the scene so that finished cases do not pile up there.
            n->removeFromParent();
        }
    }
}

// An action that knows just its target has no way back to the start, so its reverse is null. A
// scale factor of 0 has no reciprocal, and one such axis is enough.
TEST_F(ActionTest, ToActionsHaveNoReverseAndAScaleByZeroNone) {
    EXPECT_EQ(MoveTo::create(1, {0, 0})->reverse(), nullptr);
    EXPECT_EQ(ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1, 0, 1)->reverse(), nullptr);
    EXPECT_EQ(RotateBy::create(1, 25)->reverse()->getAngle(), -25);
}

// Both moves write the same position, so each must add its own share: at half time 100 + 50 and
// 200 + 25. If each set its own start plus offset, the later one would wipe out the other.
TEST_F(ActionTest, ConcurrentMoveBysAddUp) {
    Node* n = addNode();
    n->runAction(Spawn::create(MoveBy::create(1, {100, 0}), MoveBy::create(1, {0, 50})));
    wait(0.5);
    EXPECT_NEAR(n->getPositionX(), 150, 1e-2);
    EXPECT_NEAR(n->getPositionY(), 225, 1e-2);
    wait(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(200, 250));
}

// --- instants

TEST_F(ActionTest, InstantActionsApplyInTheNextFrame) {
    struct Case {
        const char* name;
        std::function<Action*()> make;
        bool visibleBefore, visibleAfter;
    };
    const Case cases[] = {
        {"Show", [] { return Show::create(); }, false, true},
        {"Hide", [] { return Hide::create(); }, true, false},
        {"Show reversed", [] { return Show::create()->reverse(); }, true, false},
        {"Hide reversed", [] { return Hide::create()->reverse(); }, false, true},
        {"Show clone", [] { return Show::create()->clone(); }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* n = addNode();
        n->setVisible(c.visibleBefore);
        n->runAction(c.make());
        // Handing the action over changes nothing yet; the change belongs to the next frame.
        EXPECT_EQ(n->isVisible(), c.visibleBefore);
        frames(1);
        EXPECT_EQ(n->isVisible(), c.visibleAfter);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
    }
}

// Three frames are run to show that the call does not come again after the first. The second
// action is a clone, so the call-back itself must be carried over.
TEST_F(ActionTest, CallFuncRunsOnceAndCallFuncNReceivesItsTarget) {
    Node* n = addNode();
    int calls = 0;
    Node* received = nullptr;
    n->runAction(CallFunc::create([&] { ++calls; }));
    n->runAction(CallFuncN::create([&](Node* target) { received = target; })->clone());
    frames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(received, n);
}

// --- blink

TEST_F(ActionTest, BlinkFollowsTheSlicePatternAndRestoresTheStartVisibility) {
    // Five blinks in 60 frames make slices of 12: hidden for the first half, shown for the second,
    // whatever the visibility was before. Frame 3 has m = 0.05 and is hidden, frame 9 has m = 0.15
    // and is shown. The old visibility returns in frame 60.
    for (bool startVisible : {true, false}) {
        SCOPED_TRACE(startVisible ? "starts visible" : "starts hidden");
        Node* n = addNode();
        n->setVisible(startVisible);
        n->runAction(Blink::create(1, 5));  // slice 0.2 of the progress: 12 frames
        int shows = 0;
        bool was = n->isVisible();
        for (int f = 1; f < 60; ++f) {
            frames(1);
            bool now = n->isVisible();
            if (now && !was) ++shows;
            // Set before the boundary frames are skipped, so they still take part in the count.
            // Either outcome on a boundary moves the change by one frame at most and adds no
            // further one.
            was = now;
            if (f % 6 == 0) continue;  // on a slice boundary the formula is a coin toss
            double m = std::fmod(f / 60.0, 0.2);
            EXPECT_EQ(now, m > 0.1) << "frame " << f;
        }
        EXPECT_EQ(shows, 5);
        frames(1);
        EXPECT_EQ(n->isVisible(), startVisible);
        EXPECT_EQ(n->numberOfRunningActions(), 0u);
        n->removeFromParent();
    }
}

TEST_F(ActionTest, BlinkStoppedEarlyGivesBackTheVisibility) {
    Node* n = addNode();
    // Driven by hand, without runAction or frames, so that it can be stopped at a chosen progress.
    // Four blinks make a slice of 0.25, and 0.05 lies below its half, 0.125.
    Ptr<Blink> blink = Blink::create(1, 4);
    blink->startWithTarget(n);
    blink->update(0.05f);  // first half of the first slice: hidden
    EXPECT_FALSE(n->isVisible());
    blink->stop();
    EXPECT_TRUE(n->isVisible());
}

// --- sequence

TEST_F(ActionTest, CallBackAfterAMoveFiresInTheFrameTheMoveEnds) {
    Node* n = addNode();
    // Runs the same move without a sequence, as the measure for when it ends: 0.4 s is 24 frames.
    // A sequence that fired its call-back one frame late would give 25.
    Node* alone = addNode();
    long firedAt = 0;
    Vec2 positionAtCall;
    n->runAction(Sequence::create(MoveTo::create(0.4f, {300, 50}), CallFunc::create([&] {
                                      firedAt = frameNow();
                                      positionAtCall = n->getPosition();
                                  })));
    alone->runAction(MoveTo::create(0.4f, {300, 50}));
    long aloneEndedAt = 0;
    // Stops at the first frame with no action left; the limit of 40 keeps a move that never ends
    // from hanging the test.
    for (int f = 1; f <= 40 && !aloneEndedAt; ++f) {
        frames(1);
        if (alone->numberOfRunningActions() == 0) aloneEndedAt = f;
    }
    EXPECT_EQ(aloneEndedAt, 24);
    EXPECT_EQ(firedAt, aloneEndedAt);
    EXPECT_EQ(positionAtCall, Vec2(300, 50));
}

TEST_F(ActionTest, MoveThenHoldEndsAtTheSumOfTheirDurations) {
    Node* n = addNode();
    long endedAt = 0;
    n->runAction(Sequence::create(
        {MoveTo::create(0.4f, {300, 50}), DelayTime::create(2), CallFunc::create([&] { endedAt = frameNow(); })}));
    // One frame short of the end, frame 143: the sequence must still be running and the call-back
    // not yet made.
    wait(2.4 - 1.0 / 60);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    EXPECT_EQ(endedAt, 0);
    frames(1);
    EXPECT_EQ(endedAt, 144);  // 2.4 s
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, TimeLeftOverWhenAStepEndsCarriesIntoTheNext) {
    Node* n = addNode();
    // 0.125 s is 7.5 frames: the first move ends half-way through frame 8.
    n->runAction(Sequence::create(MoveBy::create(0.125f, {80, 0}), MoveBy::create(0.125f, {0, 80})));
    frames(8);
    // The first move is complete at 100 + 80. Frame 8 is at 0.1333 s, so 0.0083 s is left for the
    // second move, a fifteenth of its length, and y is about 205.33.
    EXPECT_EQ(n->getPositionX(), 180);
    EXPECT_NEAR(n->getPositionY(), 200 + 80 * ((8 / 60.0 - 0.125) / 0.125), 1e-2);
    // Frame 15 is 0.25 s, the sum of both steps; losing the leftover would make it frame 16.
    frames(7);
    EXPECT_EQ(n->getPosition(), Vec2(180, 280));
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, InstantStepsFireInTheFrameTheyAreReached) {
    Node* n = addNode();
    std::vector<std::pair<char, long>> fired;
    // The letter is copied into the call-back while `fired` is shared, so one list records both
    // the order and the frame of each call.
    auto mark = [&](char c) { return CallFunc::create([&fired, c, this] { fired.push_back({c, frameNow()}); }); };
    n->runAction(Sequence::create(
        {mark('a'), DelayTime::create(0.5f), mark('b'), mark('c'), DelayTime::create(0.25f), mark('d')}));
    EXPECT_TRUE(fired.empty());
    frames(60);
    // A delay of 0.5 s ends in frame 30, and b and c follow at once in that same frame; 0.25 s
    // more is 15 frames, hence 45 for d.
    std::vector<std::pair<char, long>> want = {{'a', 1}, {'b', 30}, {'c', 30}, {'d', 45}};
    EXPECT_EQ(fired, want);
}

TEST_F(ActionTest, ASequenceMayReuseOneActionObject) {
    // A swing: by +a, back, by -a, back; the step and its reverse appear twice.
    Node* n = addNode();
    n->setRotation(0);
    RotateBy* swing = RotateBy::create(0.5f, 6);
    RotateBy* back = swing->reverse();
    // The same object starts from a different angle at each appearance: `back` runs from 6 to 0
    // and then from 0 to -6. Its start must therefore be taken anew each time the step begins.
    n->runAction(RepeatForever::create(Sequence::create({swing, back, back, swing})));
    const float want[] = {6, 0, -6, 0};
    for (int cycle = 0; cycle < 100; ++cycle)
        for (float w : want) {
            frames(30);
            // Checked after each half-second step through 100 cycles, so a small error per cycle
            // would add up and show.
            ASSERT_NEAR(n->getRotation(), w, 1e-3) << "cycle " << cycle;
        }
}

TEST_F(ActionTest, ReversedSequenceRunsReversedStepsInReverseOrder) {
    Node* n = addNode();
    // Held in a Ptr because it is needed again, for reverse(), after its own run has ended.
    Ptr<Sequence> forward = Sequence::create(MoveBy::create(0.5f, {40, 0}), RotateBy::create(0.5f, 90));
    n->runAction(forward);
    wait(1);
    ASSERT_EQ(n->getRotation(), 120);
    n->runAction(forward->reverse());
    wait(0.5);
    // The rotation, last on the way out, is undone first: 120 back to 30 while x stays at 140. The
    // move follows in the second half.
    EXPECT_EQ(n->getRotation(), 30);
    EXPECT_EQ(n->getPositionX(), 140);
    wait(0.5);
    EXPECT_EQ(n->getPosition(), Vec2(100, 200));
    // One step without a reverse leaves the whole sequence without one.
    EXPECT_EQ(Sequence::create(MoveTo::create(1, {0, 0}), DelayTime::create(1))->reverse(), nullptr);
}

// Null parts are left out and the rest still works, here with the delay's 0.5 s as the whole
// duration. With nothing left the result is null, and Sequence says so in the log.
TEST_F(ActionTest, CompositesSkipNullPartsAndAreNullWithoutAny) {
    LogCapture log;
    auto* s = Sequence::create({nullptr, DelayTime::create(0.5f), nullptr});
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->getDuration(), 0.5f);
    EXPECT_EQ(Sequence::create({nullptr}), nullptr);
    EXPECT_EQ(Spawn::create(nullptr, nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_TRUE(log.contains("Sequence: no actions given"));
}

// --- spawn

TEST_F(ActionTest, SpawnRunsItsPartsTogetherAndLastsAsLongAsTheLongest) {
    Node* n = addNode();
    long endedAt = 0;
    auto* spawn = Spawn::create(MoveBy::create(1, {60, 0}), RotateBy::create(0.5f, 90));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 1);
    n->runAction(Sequence::create(spawn, CallFunc::create([&] { endedAt = frameNow(); })));
    wait(0.5);
    EXPECT_EQ(n->getRotation(), 120);
    EXPECT_NEAR(n->getPositionX(), 130, 1e-2);
    wait(0.25);
    EXPECT_EQ(n->getRotation(), 120);
    wait(0.25);
    EXPECT_EQ(endedAt, 60);
    EXPECT_EQ(n->getPositionX(), 160);
}

// The shorter part now waits first, as a film played backwards would show it: the turn rests for
// 0.5 s and then runs. At 0.75 s it is half done, 120 - 45 = 75, and both parts end together at
// the start state.
TEST_F(ActionTest, ReversedSpawnEndsItsShorterPartsTogetherWithTheLongest) {
    Node* n = addNode();
    Ptr<Spawn> spawn = Spawn::create(MoveBy::create(1, {60, 0}), RotateBy::create(0.5f, 90));
    n->runAction(spawn);
    wait(1);
    n->runAction(spawn->reverse());
    wait(0.5);
    EXPECT_NEAR(n->getRotation(), 120, 1e-3);  // its half has only just begun
    EXPECT_NEAR(n->getPositionX(), 130, 1e-2);
    wait(0.25);
    EXPECT_NEAR(n->getRotation(), 75, 1e-2);
    wait(0.25);
    EXPECT_EQ(n->getRotation(), 30);
    EXPECT_EQ(n->getPositionX(), 100);
}

// --- repeat

TEST_F(ActionTest, RepeatRestartsItsInnerActionEachCycle) {
    Node* n = addNode();
    std::vector<long> ends;
    n->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.25f, {10, 0}), CallFunc::create([&] { ends.push_back(frameNow()); })), 3));
    frames(44);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(ends, (std::vector<long>{15, 30, 45}));
    EXPECT_EQ(n->getPositionX(), 130);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatCarriesLeftoverTimeIntoTheNextCycle) {
    Node* n = addNode();
    n->runAction(Repeat::create(MoveBy::create(0.125f, {8, 0}), 4));
    frames(8);  // 1/120 s into the second cycle
    // The second cycle is a fifteenth done after frame 8: 108 + 8/15, about 108.53.
    EXPECT_NEAR(n->getPositionX(), 108 + 8 * ((8 / 60.0 - 0.125) / 0.125), 1e-3);
    // Four cycles of 0.125 s make 0.5 s, frame 30. Rounding each cycle up to 8 frames would take
    // 32.
    frames(22);
    EXPECT_EQ(n->getPositionX(), 132);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// An instant takes no time, so three cycles fit into one frame. The reversed repeat then moves by
// -10 twice, from 100 to 80.
TEST_F(ActionTest, RepeatOfAnInstantRunsEveryCycleAtOnceAndReversesItsInner) {
    Node* n = addNode();
    int calls = 0;
    n->runAction(Repeat::create(CallFunc::create([&] { ++calls; }), 3));
    frames(1);
    EXPECT_EQ(calls, 3);
    n->runAction(Repeat::create(MoveBy::create(0.25f, {10, 0}), 2)->reverse());
    wait(0.5);
    EXPECT_EQ(n->getPositionX(), 80);
}

TEST_F(ActionTest, RepeatForeverKeepsItsPeriodOver100CyclesWithoutDrift) {
    Node* n = addNode();
    std::vector<long> ends;
    // 0.125 s is 7.5 frames: without carrying the leftover each cycle would take 8.
    n->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.125f), CallFunc::create([&] { ends.push_back(frameNow()); }))));
    frames(750);
    ASSERT_EQ(ends.size(), 100u);
    // Cycle k ends in the first frame at or after k * 7.5: frames 8, 15, 23, 30 and so on up to
    // 750. The exact match shows that the error does not grow.
    for (size_t k = 1; k <= ends.size(); ++k) EXPECT_EQ(ends[k - 1], static_cast<long>(std::ceil(k * 7.5))) << k;
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

// Two cycles of -10 in one second, from 30 to 10.
TEST_F(ActionTest, RepeatForeverReversedRunsItsInnerReversed) {
    Node* n = addNode();
    n->runAction(RepeatForever::create(RotateBy::create(0.5f, 10))->reverse());
    wait(1);
    EXPECT_NEAR(n->getRotation(), 10, 1e-3);
}

// --- actions and the node's life

TEST_F(ActionTest, ActionsEndWhenTheirNodeIsRemovedWithCleanupAndPauseWithout) {
    // Both nodes are held by a Ptr, as they are looked at after the scene has let go of them.
    Ptr<Node> cleaned = addNode();
    Ptr<Node> kept = addNode();
    cleaned->runAction(MoveBy::create(1, {60, 0}));
    kept->runAction(MoveBy::create(1, {60, 0}));
    wait(0.5);
    cleaned->removeFromParentAndCleanup(true);
    kept->removeFromParentAndCleanup(false);
    wait(0.5);
    // Both stand still at the half-way 130 while off the scene. What differs is the action: gone
    // with the cleanup, kept without it, so adding that node again lets it finish the remaining
    // 30.
    EXPECT_NEAR(cleaned->getPositionX(), 130, 1e-2);
    EXPECT_EQ(cleaned->numberOfRunningActions(), 0u);
    EXPECT_NEAR(kept->getPositionX(), 130, 1e-2);
    scene->addChild(kept);
    wait(0.5);
    EXPECT_EQ(kept->getPositionX(), 160);
}

// Time spent paused must not count. After resume the second half still takes its full 30 frames,
// checked as 29 and then 1.
TEST_F(ActionTest, ActionsPauseWithTheDirector) {
    Node* n = addNode();
    n->runAction(MoveBy::create(1, {60, 0}));
    wait(0.5);
    director().pause();
    wait(0.5);
    EXPECT_NEAR(n->getPositionX(), 130, 1e-2);
    director().resume();
    frames(29);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(n->getPositionX(), 160);
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

// The ten frames before the node is on the scene use up none of the action's time: half a second
// after entering, it is half done.
TEST_F(ActionTest, AnActionOnANodeNotYetRunningStartsWhenItEnters) {
    Ptr<Node> n = Node::create();
    n->runAction(MoveBy::create(1, {60, 0}));
    frames(10);
    EXPECT_EQ(n->getPositionX(), 0);
    scene->addChild(n);
    wait(0.5);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-2);
    wait(0.5);
    EXPECT_EQ(n->getPositionX(), 60);
}

// A node that counts its own destruction, so that a test can tell whether it was freed, and just
// once. The counter belongs to the test and must outlive the node.
class Counted : public Node {
public:
    static Counted* create(int* destroyed) { return pooled(new Counted(destroyed)); }
    ~Counted() override { ++*destroyed_; }

private:
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    int* destroyed_;
};

// The call-back removes the node whose action is being run, and nothing in the test holds that
// node any longer. Each case places the call-back differently: amid later steps, in a repeat, in
// an endless repeat, and beside a delay.
TEST_F(ActionTest, ACallBackThatRemovesItsOwnNodeEndsItsActionsSafely) {
    struct Case {
        const char* name;
        std::function<Action*(CallFuncN* remover, CallFunc* after)> make;
    };
    const Case cases[] = {
        {"in a sequence",
         [](CallFuncN* r, CallFunc* a) {
             return Sequence::create({DelayTime::create(0.1f), r, MoveBy::create(0.5f, {5, 5}), a});
         }},
        {"repeated", [](CallFuncN* r, CallFunc* a) { return Sequence::create(Repeat::create(r, 3), a); }},
        {"repeated forever",
         [](CallFuncN* r, CallFunc*) { return RepeatForever::create(Sequence::create(DelayTime::create(0.1f), r)); }},
        {"in a spawn",
         [](CallFuncN* r, CallFunc* a) { return Sequence::create(Spawn::create(r, DelayTime::create(0.1f)), a); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int destroyed = 0, removals = 0, after = 0;
        Counted* n = Counted::create(&destroyed);
        scene->addChild(n);
        frames(1);  // only the scene holds it now
        auto* remover = CallFuncN::create([&](Node* target) {
            ++removals;
            target->removeFromParent();
        });
        n->runAction(c.make(remover, CallFunc::create([&] { ++after; })));
        wait(1);
        // One removal even where the call-back is repeated, no later step run, and the node freed
        // once.
        EXPECT_EQ(removals, 1);
        EXPECT_EQ(after, 0);
        EXPECT_EQ(destroyed, 1);
    }
}

}  // namespace
