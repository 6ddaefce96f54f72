/*
 * Drives scene transitions through the director, counting frames at 60 to the second, and checks
 * when they end and what they show. Replacing a scene with a transition makes the transition the
 * running scene until its time is up, and then the new scene takes over and the old one is let go.
 * Coloured swatches in the last draw list tell which scene was drawn, and counters raised by
 * destructors tell which is gone. Those counters are locals of the tests, so the director has to
 * drop its scenes before they go out of scope.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/action/Actions.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Transitions.h"

using namespace engine;

namespace {

// Draws one small solid quad of its colour, so a frame shows which scene it drew.
class Swatch : public Node {
public:
    static Swatch* create(Color3B c) { return pooled(new Swatch(c)); }
    void draw(DrawList& list, const AffineTransform& world) override {
        DrawCommand& q = list.add(DrawCommand::Kind::Quad);
        q.size = {10, 10};
        q.transform = world;
        // Alpha is fixed at 255, the value `drew` asks for.
        q.color = {colour_.r, colour_.g, colour_.b, 255};
    }

private:
    explicit Swatch(Color3B c) : colour_(c) {}
    Color3B colour_;
};

// A scene that counts its destruction and shows a swatch of its colour.
class CountedScene : public Scene {
public:
    static CountedScene* create(int* destroyed, Color3B c) { return pooled(new CountedScene(destroyed, c)); }
    // Writes through a plain pointer, so the counter must outlive the scene.
    ~CountedScene() override { ++*destroyed_; }

private:
    CountedScene(int* destroyed, Color3B c) : destroyed_(destroyed) { addChild(Swatch::create(c)); }
    int* destroyed_;
};

constexpr Color3B kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255};

struct TransitionCase {
    const char* name;
    // Takes the duration in seconds and the scene to change to.
    std::function<TransitionScene*(float, Scene*)> make;
};

const TransitionCase kTransitions[] = {
    {"fade", [](float d, Scene* s) -> TransitionScene* { return TransitionFade::create(d, s, Color3B::white()); }},
    {"roto-zoom", [](float d, Scene* s) -> TransitionScene* { return TransitionRotoZoom::create(d, s); }},
};

class TransitionTest : public EngineFixture {
protected:
    // Meant for timer callbacks, which run in the middle of a frame. The total does not include
    // that frame yet, so a 0.1 s timer reads 5 there and 5 + 1 = 6 is the frame's number.
    long frameNow() { return static_cast<long>(director().getTotalFrames()) + 1; }

    // Solid-colour quads of the last frame, in drawing order.
    std::vector<Color4B> drawnColours() {
        // A fade's overlay is a quad as well, so it appears in this list beside the swatches.
        std::vector<Color4B> out;
        for (const auto& c : director().getDrawList().commands())
            if (c.kind == DrawCommand::Kind::Quad) out.push_back(c.color);
        return out;
    }
    // Asks for the exact colour at full alpha, so a half-transparent overlay does not count as a
    // scene.
    bool drew(Color3B c) {
        for (const auto& q : drawnColours())
            if (q.r == c.r && q.g == c.g && q.b == c.b && q.a == 255) return true;
        return false;
    }
};

TEST_F(TransitionTest, EndsWhenItsDurationHasElapsedWithOneSceneRunningAndTheOldOneDestroyed) {
    for (const auto& c : kTransitions) {
        SCOPED_TRACE(c.name);
        int oldGone = 0, newGone = 0;
        director().runWithScene(CountedScene::create(&oldGone, kRed));
        frames(1);
        // Holding the new scene keeps it valid for the checks. The old scene is held by no
        // variable here, so its counter shows when the engine lets go of it.
        Ptr<Scene> next = CountedScene::create(&newGone, kGreen);
        director().replaceScene(c.make(1, next));
        frames(1);  // the transition starts at the end of this frame's update
        EXPECT_NE(director().getRunningScene(), next.get());
        EXPECT_TRUE(next->isRunning());
        // The start frame does not count towards the duration. After 59 more the transition still
        // runs, and the 60th completes the one second.
        frames(59);
        EXPECT_NE(director().getRunningScene(), next.get());
        EXPECT_EQ(oldGone, 0);
        frames(1);
        EXPECT_EQ(director().getRunningScene(), next.get());
        EXPECT_EQ(oldGone, 1);
        EXPECT_TRUE(next->isRunning());
        // Exact values, because the transition has to leave the scene at rest and not at the last
        // step of its animation.
        EXPECT_EQ(next->getScale(), 1);
        EXPECT_EQ(next->getRotation(), 0);
        EXPECT_TRUE(drew(kGreen));
        EXPECT_FALSE(drew(kRed));
        frames(30);
        EXPECT_EQ(director().getRunningScene(), next.get());
        EXPECT_EQ(next->getScale(), 1);
        EXPECT_EQ(newGone, 0);
        director().reset();  // while the counters live
    }
}

TEST_F(TransitionTest, TheNewSceneRunsItsTimersFromTheReplaceCall) {
    for (const auto& c : kTransitions) {
        SCOPED_TRACE(c.name);
        int gone = 0;
        Ptr<Scene> next = CountedScene::create(&gone, kGreen);
        long firedAt = 0;
        bool duringTransition = false;
        // The timer is set before the scene runs, so its half second can only start counting once
        // the scene is entered.
        next->scheduleOnce(
            [&](float) {
                firedAt = frameNow();
                duringTransition = director().getRunningScene() != next.get();
            },
            "half a second", 0.5f);
        Scene* old = runScene();
        long replacedAt = 0;
        // The replacement is made from inside a timer, in the middle of a frame.
        old->scheduleOnce(
            [&, make = c.make](float) {
                replacedAt = frameNow();
                director().replaceScene(make(1, next));
            },
            "leave", 0.1f);
        wait(1);
        EXPECT_EQ(replacedAt, 6);
        // 0.1 s is frame 6 and 0.5 s is 30 frames, so the timer fires in frame 36, about half way
        // through the transition. Starting the timers only when the transition ends would miss
        // this.
        EXPECT_EQ(firedAt, replacedAt + 30);
        EXPECT_TRUE(duringTransition);
        // The timers hold references to this pass's locals, so their scenes must go now. The next
        // case expects frame 6 again, so the frame count has to start over as well.
        director().reset();
    }
}

TEST_F(TransitionTest, AReplaceDuringATransitionFinishesItFirst) {
    for (const auto& c : kTransitions) {
        SCOPED_TRACE(c.name);
        int aGone = 0, bGone = 0, cGone = 0;
        director().runWithScene(CountedScene::create(&aGone, kRed));
        frames(1);
        Scene* b = CountedScene::create(&bGone, kGreen);
        director().replaceScene(c.make(1, b));
        // Only a third of the first transition has passed when the second replacement comes.
        frames(20);
        Ptr<Scene> last = CountedScene::create(&cGone, kBlue);
        director().replaceScene(c.make(1, last));
        frames(1);
        // The first scene is gone at once, while the second lives on as the old scene of the new
        // transition. That is why the plain pointer `b` may still be read below.
        EXPECT_EQ(aGone, 1);
        EXPECT_EQ(bGone, 0);
        EXPECT_TRUE(b->isRunning());
        EXPECT_EQ(b->getScale(), 1);  // the first transition put it at rest
        frames(60);
        EXPECT_EQ(director().getRunningScene(), last.get());
        EXPECT_EQ(bGone, 1);
        EXPECT_EQ(cGone, 0);
        EXPECT_TRUE(last->isRunning());
        frames(60);
        EXPECT_EQ(last->getScale(), 1);
        EXPECT_EQ(last->getRotation(), 0);
        std::vector<Color4B> want = {{0, 0, 255, 255}};
        EXPECT_EQ(drawnColours(), want);
        director().reset();
    }
}

TEST_F(TransitionTest, FadeCoversTheOldSceneThenUncoversTheNewOne) {
    int gone = 0;
    director().runWithScene(CountedScene::create(&gone, kRed));
    frames(1);
    Ptr<Scene> next = CountedScene::create(&gone, kGreen);
    director().replaceScene(TransitionFade::create(1, next, kBlue));
    frames(1);
    struct Point {
        int frames;
        int opacity;
        Color3B shown, hidden;
    };
    // Frames add up from point to point: 0, 15, 30 and 45 of 60. The overlay goes from 0 to 255 in
    // the first half and back in the second, so a quarter of the way gives 255 / 2, about 128. The
    // scenes change places at 30, when the overlay hides everything.
    const Point points[] = {
        {0, 0, kRed, kGreen}, {15, 128, kRed, kGreen}, {15, 255, kGreen, kRed}, {15, 128, kGreen, kRed}};
    for (const auto& p : points) {
        frames(p.frames);
        SCOPED_TRACE("after " + std::to_string(p.frames) + " more frames");
        const auto& cmds = director().getDrawList().commands();
        ASSERT_FALSE(cmds.empty());
        // The overlay must be the last command, or the scene would be drawn over it.
        const DrawCommand& overlay = cmds.back();
        EXPECT_EQ(overlay.kind, DrawCommand::Kind::Quad);
        EXPECT_EQ(overlay.texture, nullptr);
        EXPECT_EQ(overlay.size, Size(768, 1024));
        EXPECT_EQ(overlay.transform, AffineTransform::identity());
        EXPECT_EQ(overlay.color.r, 0);
        EXPECT_EQ(overlay.color.b, 255);
        EXPECT_NEAR(overlay.color.a, p.opacity, 1);
        EXPECT_TRUE(drew(p.shown));
        EXPECT_FALSE(drew(p.hidden));
    }
    frames(15);
    std::vector<Color4B> want = {{0, 255, 0, 255}};
    EXPECT_EQ(drawnColours(), want);  // the overlay has gone with the transition
}

TEST_F(TransitionTest, RotoZoomTurnsAndShrinksTheOldSceneThenGrowsTheNewOneAroundTheCentre) {
    int gone = 0;
    // The old scene is held because its state is still read after the director has let it go.
    Ptr<Scene> old = CountedScene::create(&gone, kRed);
    director().runWithScene(old);
    frames(1);
    Ptr<Scene> next = CountedScene::create(&gone, kGreen);
    director().replaceScene(TransitionRotoZoom::create(1, next));
    frames(1);
    const Vec2 centre{384, 512};
    frames(15);
    // Frame 15 is half way through the old scene's half: the scale is down from 1 to 0.5 after one
    // full turn.
    EXPECT_NEAR(old->getScale(), 0.5f, 1e-4);
    EXPECT_NEAR(old->getRotation(), 360, 1e-2);
    Vec2 c = old->convertToWorldSpace(centre);
    // The window's centre must map to itself, which shows that the turn and the zoom pivot there
    // and not around a corner.
    EXPECT_NEAR(c.x, centre.x, 1e-2);
    EXPECT_NEAR(c.y, centre.y, 1e-2);
    EXPECT_EQ(next->getScale(), 0);
    EXPECT_TRUE(drew(kRed));
    EXPECT_FALSE(drew(kGreen));
    frames(30);
    // 15 + 30 = 45 frames is half way through the new scene's half. It has one turn left, from
    // -360 to 0.
    EXPECT_NEAR(next->getScale(), 0.5f, 1e-4);
    EXPECT_NEAR(next->getRotation(), -360, 1e-2);
    c = next->convertToWorldSpace(centre);
    EXPECT_NEAR(c.x, centre.x, 1e-2);
    EXPECT_NEAR(c.y, centre.y, 1e-2);
    EXPECT_TRUE(drew(kGreen));
    EXPECT_FALSE(drew(kRed));
    frames(15);
    EXPECT_EQ(director().getRunningScene(), next.get());
    EXPECT_EQ(next->getScale(), 1);
    EXPECT_EQ(next->getRotation(), 0);
    EXPECT_FALSE(old->isRunning());
}

TEST_F(TransitionTest, TransitionsNeedAScene) {
    LogCapture log;
    // A missing scene gives no transition at all, so callers get null and a log line.
    EXPECT_EQ(TransitionFade::create(0.5f, nullptr), nullptr);
    EXPECT_EQ(TransitionRotoZoom::create(0.5f, nullptr), nullptr);
    EXPECT_TRUE(log.contains("TransitionFade: no scene given"));
}

}  // namespace
