/*
 * Checks the engine's core: object lifetime, the node tree, timers, and what the log writes. The
 * lifetime rules are partly settled at compile time by static assertions, partly by a probe node
 * that counts its own entering, leaving and destruction. Tests that depend on time advance it
 * through the fixture with frames() and wait(), at 60 frames a second, and compare counters before
 * and after. The log tests register secrets first, then read either the captured lines or the
 * result of redactSecrets().
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "Base64.h"
#include "EngineFixture.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/Settings.h"

using namespace engine;

namespace {

// Lifetime rules the compiler holds. Reference-counted objects are never
// copied, and are made by create(), which hands them to the pool; a bare
// Node on the stack would be released by whoever retains it.
static_assert(!std::is_copy_constructible_v<Ref> && !std::is_copy_assignable_v<Ref>);
// Checked on Node as well as on Ref, because a derived class can declare a copy constructor of its
// own even when its base cannot be copied.
static_assert(!std::is_copy_constructible_v<Node> && !std::is_copy_assignable_v<Node>);
// The trait looks from outside the class, so a constructor open only to derived classes counts as
// none. Probe below still builds on it.
static_assert(!std::is_default_constructible_v<Node>);
static_assert(!std::is_default_constructible_v<Sprite>);
static_assert(!std::is_default_constructible_v<Scene>);
// The process-wide services exist once, through getInstance().
static_assert(!std::is_default_constructible_v<Director> && !std::is_copy_constructible_v<Director>);
static_assert(!std::is_default_constructible_v<Settings> && !std::is_copy_constructible_v<Settings>);
static_assert(!std::is_default_constructible_v<FileUtils> && !std::is_copy_constructible_v<FileUtils>);
static_assert(!std::is_default_constructible_v<AudioEngine> && !std::is_copy_constructible_v<AudioEngine>);
static_assert(!std::is_default_constructible_v<HttpClient> && !std::is_copy_constructible_v<HttpClient>);

// Reports its destruction through a counter that belongs to the test, so the count can be read
// once the probe is gone. That integer must outlive every probe given its address.
class Probe : public Node {
public:
    // The raw pointer is kept alive by the pool alone. A test that needs the probe beyond the next
    // frame has to hold it in a Ptr.
    static Probe* create(int* destroyed) { return pooled(new Probe(destroyed)); }
    explicit Probe(int* destroyed) : destroyed_(destroyed) {}
    ~Probe() override { ++*destroyed_; }
    void onEnter() override {
        // Node's own handling has to run as well, as the override would otherwise replace it. The
        // same holds for onExit().
        Node::onEnter();
        ++entered;
    }
    void onExit() override {
        Node::onExit();
        ++exited;
    }
    int entered = 0, exited = 0;

private:
    int* destroyed_;
};

using RefTest = EngineFixture;

TEST_F(RefTest, CreatedObjectsLiveUntilThePoolDrainsUnlessRetained) {
    int destroyed = 0;
    Ptr<Probe> kept = Probe::create(&destroyed);
    // Nobody retains this second probe, so it is the one that goes when the pool drains.
    Probe::create(&destroyed);
    EXPECT_EQ(destroyed, 0);
    frames(1);
    EXPECT_EQ(destroyed, 1);
    // The pool has let go of its reference and only the Ptr's is left, so reset() destroys the
    // probe at once, without waiting for another frame.
    EXPECT_EQ(kept->referenceCount(), 1);
    kept.reset();
    EXPECT_EQ(destroyed, 2);
}

using NodeTest = EngineFixture;

TEST_F(NodeTest, EqualZOrderKeepsInsertionOrderAndNegativeZDrawsBehindTheParent) {
    auto* parent = Node::create();
    auto* a = Node::create();
    auto* b = Node::create();
    auto* c = Node::create();
    auto* behind = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(behind, -1);
    // No frame is run here, so the sort is asked for by hand. The order becomes -1, 0, then the
    // two at 1 with a before c, as they were added.
    parent->sortAllChildren();
    const auto& kids = parent->getChildren();
    ASSERT_EQ(kids.size(), 4u);
    EXPECT_EQ(kids[0].get(), behind);
    EXPECT_EQ(kids[1].get(), b);
    EXPECT_EQ(kids[2].get(), a);
    EXPECT_EQ(kids[3].get(), c);
}

TEST_F(NodeTest, AnchorPositionScaleAndRotationPlaceTheContent) {
    auto* n = Node::create();
    n->setContentSize({100, 50});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(200, 300);
    // The anchor is the middle of the content, and it is this point that lands on the position:
    // 200 - 50 = 150 and 300 - 25 = 275.
    EXPECT_EQ(n->boundingBox(), Rect(150, 275, 100, 50));
    n->setScaleX(2);
    // Scaling works around the anchor: the width of 200 reaches 100 to either side of x = 200,
    // while the vertical extent is untouched.
    EXPECT_EQ(n->boundingBox(), Rect(100, 275, 200, 50));
    n->setScaleX(1);
    n->setRotation(90);  // clockwise: the right edge now points down
    // The point lies 50 to the right of the anchor. A quarter turn clockwise puts it 50 below, at
    // (200, 250), since y grows upwards.
    Vec2 right = n->convertToWorldSpace({100, 25});
    EXPECT_NEAR(right.x, 200, 1e-3);
    EXPECT_NEAR(right.y, 250, 1e-3);
    Rect box = n->boundingBox();
    // The box is aligned to the axes, so after the quarter turn width and height have changed
    // places.
    EXPECT_NEAR(box.size.width, 50, 1e-3);
    EXPECT_NEAR(box.size.height, 100, 1e-3);
}

TEST_F(NodeTest, ConversionsRoundTripThroughNestedTransforms) {
    auto* outer = Node::create();
    auto* inner = Node::create();
    outer->addChild(inner);
    outer->setPosition(50, 60);
    // Rotation, an even scale outside and an uneven one inside: an inverse that undid these steps
    // in the wrong order would not lead back to (7, 9).
    outer->setRotation(30);
    outer->setScale(1.5f);
    inner->setPosition(10, -20);
    inner->setScaleY(0.5f);
    Vec2 p{7, 9};
    Vec2 back = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}

// Debug builds stop at the mistake; release builds ignore it and go on.
TEST_F(NodeTest, AChildAddedTwiceIsAssertedInDebugAndIgnoredInRelease) {
    // This style starts the death test in a newly executed process. The fast style only forks,
    // which is unreliable when other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    Ptr<Node> parent = Node::create();
    Ptr<Node> other = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    // In a debug build the statement runs and dies in a child process; in a release build it runs
    // right here and must do nothing. Either way the checks that follow find the tree unchanged.
    EXPECT_DEBUG_DEATH(other->addChild(child), "already has a parent");
    EXPECT_DEBUG_DEATH(parent->addChild(parent.get()), "its own child");
    EXPECT_EQ(child->getParent(), parent.get());
    EXPECT_EQ(parent->getChildren().size(), 1u);
    EXPECT_TRUE(other->getChildren().empty());
    // A child whose making failed is no mistake: ignored in every build.
    parent->addChild(nullptr);
    EXPECT_EQ(parent->getChildren().size(), 1u);
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenTheParentAsks) {
    auto* parent = Node::create();
    auto* child = Node::create();
    parent->addChild(child);
    parent->setOpacity(0);
    // With the parent at 0, any cascading would show at once as a displayed opacity of 0.
    child->setOpacity(200);
    EXPECT_EQ(child->getDisplayedOpacity(), 200);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // The child's own 200 is scaled by the parent's share: 200 * 128 / 255 is 100 in whole
    // numbers.
    EXPECT_EQ(child->getDisplayedOpacity(), 200 * 128 / 255);
}

TEST_F(NodeTest, ChildrenEnterAndExitWithTheRunningTree) {
    int destroyed = 0;
    Scene* scene = runScene();
    // The Ptr keeps the probe alive after it leaves the scene, so its counters can still be read.
    Ptr<Probe> p = Probe::create(&destroyed);
    EXPECT_FALSE(p->isRunning());
    scene->addChild(p);
    EXPECT_TRUE(p->isRunning());
    EXPECT_EQ(p->entered, 1);
    p->removeFromParent();
    EXPECT_FALSE(p->isRunning());
    EXPECT_EQ(p->exited, 1);
}

using SchedulerTest = EngineFixture;

TEST_F(SchedulerTest, IntervalTimersKeepTheirPeriodAndStopWithTheirNode) {
    Scene* scene = runScene();
    Ptr<Node> n = Node::create();
    scene->addChild(n);
    std::vector<unsigned long> fired;
    n->schedule([&](float) { fired.push_back(director().getTotalFrames()); }, "tick", 0.5f);
    wait(5.0);
    // Half a second is 30 frames, so 5 seconds hold ten firings. The gaps are compared in whole
    // frames, which would expose a timer that drifts by even one.
    ASSERT_EQ(fired.size(), 10u);
    for (size_t i = 1; i < fired.size(); ++i) EXPECT_EQ(fired[i] - fired[i - 1], 30u);
    n->removeFromParent();
    wait(2.0);
    // The Ptr still holds the node, so the timer is silent because the node left the scene, not
    // because it was destroyed.
    EXPECT_EQ(fired.size(), 10u);
}

TEST_F(SchedulerTest, TimersOfANodeNotYetRunningStartWhenItEntersAndPauseWithTheDirector) {
    Scene* scene = runScene();
    Ptr<Node> n = Node::create();
    int count = 0;
    // Without an interval the callback is due in every frame, but the three frames before the node
    // enters must neither call it nor be made up for later.
    n->schedule([&](float) { ++count; }, "every-frame");
    frames(3);
    EXPECT_EQ(count, 0);
    scene->addChild(n);
    frames(3);
    EXPECT_EQ(count, 3);
    director().pause();
    // Frames go on being run while the director is paused; it is the timers that stand still, and
    // the count goes on from 3 after resuming.
    frames(3);
    EXPECT_EQ(count, 3);
    director().resume();
    frames(1);
    EXPECT_EQ(count, 4);
}

TEST_F(SchedulerTest, OnceTimerFiresAfterItsDelayAndAcceptsSelfUnschedule) {
    Scene* scene = runScene();
    int once = 0, self = 0;
    scene->scheduleOnce([&](float) { ++once; }, "once", 1.5f);
    scene->schedule(
        [&](float) {
            // The callback removes the very timer that is calling it, which the scheduler has to
            // survive. It would otherwise fire in every frame, so a final count of 1 proves the
            // removal took effect.
            ++self;
            scene->unschedule("self");
        },
        "self");
    // Stops one frame short of the delay: 1.5 seconds are 90 frames, so after 89 nothing may have
    // fired, and the next frame must do it.
    wait(1.5 - 1.0 / 60);
    EXPECT_EQ(once, 0);
    frames(1);
    EXPECT_EQ(once, 1);
    wait(3);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(self, 1);
}

TEST_F(SchedulerTest, MainThreadQueueRunsInTheNextFrameEvenWhilePaused) {
    runScene();
    int ran = 0;
    director().getScheduler().performInMainThread([&] { ++ran; });
    // The work is queued and not run on the spot, even though the caller is already on the main
    // thread.
    EXPECT_EQ(ran, 0);
    // Unlike the timers, queued work is still carried out while the director is paused.
    director().pause();
    frames(1);
    EXPECT_EQ(ran, 1);
}

class LogTest : public EngineFixture {
protected:
    // Returns a value, so it cannot use a fatal ASSERT, which leaves a function with a plain
    // return. With no line captured it gives an empty string instead of reading past the end.
    std::string onlyLine(const LogCapture& capture) {
        EXPECT_EQ(capture.lines().size(), 1u);
        return capture.lines().empty() ? "" : capture.lines()[0];
    }
};

TEST_F(LogTest, ALineKeepsTheLineBreakItEndsIn) {
    LogCapture capture;
    engine::log("Network: %s | %d\n", "AdMob", 3);
    // The same text without a line break: none is added. The line after it shows that two breaks
    // are not reduced to one.
    engine::log("Network: %s | %d", "AdMob", 3);
    engine::log("%s", "- - Test End - - \n\n");
    engine::log("%s", "");
    EXPECT_EQ(capture.lines(),
              (std::vector<std::string>{"Network: AdMob | 3\n", "Network: AdMob | 3", "- - Test End - - \n\n", ""}));
}

TEST_F(LogTest, EveryOccurrenceOfASecretIsRedactedAndShortOnesAreIgnored) {
    addLogSecret("TOKEN-7f3a9c");
    addLogSecret("kid.parent@example.invalid");
    addLogSecret("abcde");  // too short to tell from a word
    addLogSecret("");
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"GET /icons/a.png?t=TOKEN-7f3a9c&again=TOKEN-7f3a9c failed",
         "GET /icons/a.png?t=<redacted>&again=<redacted> failed"},
        {"{\"user\":\"kid.parent@example.invalid\",\"t\":\"TOKEN-7f3a9cTOKEN-7f3a9c\"}",
         "{\"user\":\"<redacted>\",\"t\":\"<redacted><redacted>\"}"},
        {"abcde stays, TOKEN-7f3a9 (cut short) too", "abcde stays, TOKEN-7f3a9 (cut short) too"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // A new capture for each case, since onlyLine() expects to find exactly one line.
        LogCapture capture;
        engine::log("%s", c.line);
        EXPECT_EQ(onlyLine(capture), c.expected);
        EXPECT_EQ(redactSecrets(c.line), c.expected);
    }
    clearLogSecrets();
    // Once the list is cleared, a text that was redacted before passes unchanged.
    EXPECT_EQ(redactSecrets("t=TOKEN-7f3a9c"), "t=TOKEN-7f3a9c");
}

// What a server that echoes the secret back does to it: JSON escapes (\/, \"
// and \uXXXX, in either hex case, mixed with plain characters), percent codes
// (either case), and base64 at each of the three alignments in a longer text.
TEST_F(LogTest, ASecretIsRedactedInItsEscapedAndEncodedFormsToo) {
    addLogSecret("TOK/7f\"3a9c-SÉCRET");
    struct Case {
        const char* name;
        std::string line;
        std::string expected;
    } cases[] = {
        {"JSON \\/ and \\\"", R"({"you":"TOK\/7f\"3a9c-SÉCRET"})", R"({"you":"<redacted>"})"},
        {"JSON \\u, lower case",
         R"(x=\u0054\u004f\u004b\u002f\u0037\u0066\u0022\u0033\u0061\u0039\u0063\u002d\u0053\u00c9\u0043\u0052\u0045\u0054!)",
         "x=<redacted>!"},
        {"JSON \\u, upper case and mixed with plain", R"(x=TOK\u002F7f\"3a9c-S\u00C9CRET!)", "x=<redacted>!"},
        {"percent codes, upper case", "GET /i.png?a=TOK%2F7f%223a9c-S%C3%89CRET&b=1", "GET /i.png?a=<redacted>&b=1"},
        {"percent codes, lower case and mixed", "a=%54OK%2f7f%223a9c-S%c3%89CRET", "a=<redacted>"},
        {"another secret's near miss stays", R"(TOK\/7f\"3a9c-SECRET)", R"(TOK\/7f\"3a9c-SECRET)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(redactSecrets(c.line), c.expected);
    }

    // Base64 of text that holds the secret 0, 1 and 2 bytes into a group of three.
    for (std::string prefix : {"", "a", "ab"}) {
        SCOPED_TRACE("prefix of " + std::to_string(prefix.size()));
        // Base64 turns three bytes into four characters, so the same secret looks different at
        // each offset. Its 19 bytes also never fill whole groups: without a prefix, 18 fill six
        // groups and the last shares one with the text behind it.
        const std::string encoded = base64(prefix + "TOK/7f\"3a9c-SÉCRET" + " and after");
        const std::string redacted = redactSecrets("token=" + encoded);
        EXPECT_NE(redacted.find(kRedacted), std::string::npos) << redacted;
        // What is left around the redaction says nothing of the secret: at most two characters each side.
        EXPECT_LE(redacted.size() - std::string(kRedacted).size(), std::string("token=").size() + 2 + 18) << redacted;
    }
    // Base64 that holds no secret is left as it is, so the encoding alone is no reason to redact.
    EXPECT_EQ(redactSecrets(base64("nothing secret here at all")), base64("nothing secret here at all"));
}

TEST_F(LogTest, ALongLineIsCutAfterFourKilobytesSayingItsLength) {
    LogCapture capture;
    const std::string body(3 * 1024 * 1024, 'x');
    engine::log("SDK::Saving Server Response : %s\n", body.c_str());
    const std::string line = onlyLine(capture);
    // The 31 are the 30 characters before the body and the line break after it. Those 30 also
    // count towards the limit, which leaves kMaxLogLineBytes - 30 for the body; the line break
    // comes back after the note.
    const std::string full = std::to_string(body.size() + 31);
    EXPECT_EQ(line, "SDK::Saving Server Response : " + std::string(kMaxLogLineBytes - 30, 'x') + "... (" + full +
                        " bytes in all)\n");

    // The cut lands before a character, never inside one, and a line at the limit stays whole.
    capture.clear();
    // 4095 letters and two characters of two bytes each, 4099 in all. A cut at 4096 would split
    // the first accented letter, so the line falls back to 4095 bytes.
    const std::string accents = std::string(kMaxLogLineBytes - 1, 'a') + "\xc3\xa9\xc3\xa9";
    engine::log("%s", accents.c_str());
    engine::log("%s", std::string(kMaxLogLineBytes, 'b').c_str());
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_EQ(capture.lines()[0], std::string(kMaxLogLineBytes - 1, 'a') + "... (4099 bytes in all)");
    EXPECT_EQ(capture.lines()[1], std::string(kMaxLogLineBytes, 'b'));
}

TEST_F(LogTest, ASecretAcrossTheCutIsRedactedWholeNotLeftHalfShown) {
    addLogSecret("TOKEN-7f3a9c");
    LogCapture capture;
    // Only the first four bytes of the secret lie within the limit, so cutting before redacting
    // would leave TOKE in the log. The length reported is that of the line as given, 4092 + 12 +
    // 5000 = 9104, not of the redacted one.
    const std::string line = std::string(kMaxLogLineBytes - 4, 'x') + "TOKEN-7f3a9c" + std::string(5000, 'y');
    engine::log("%s", line.c_str());
    EXPECT_EQ(onlyLine(capture), std::string(kMaxLogLineBytes - 4, 'x') + "<redacted>... (9104 bytes in all)");
}

}  // namespace
