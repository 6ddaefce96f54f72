/*
 * Checks process-wide services that a test can swap out: the random source, the clock, the
 * notification center and the message box handler. The random, clock and message box setters share
 * one pattern: install a function, get the previous one back, and pass an empty one to restore the
 * default. Because this state is global, each fixture undoes its changes in TearDown, so a test
 * that stops early does not affect the next. The notification tests register handlers under the
 * addresses of the fixture's ints, post by name and compare the recorded calls, also when a
 * handler changes the observers during a post.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/platform/MessageBox.h"

using namespace engine;

namespace {

// ---- Random ----

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { setRandomSource({}); }
    static std::vector<uint32_t> draw(int n) {
        std::vector<uint32_t> out;
        for (int i = 0; i < n; ++i) out.push_back(random32());
        return out;
    }
};

TEST_F(RandomTest, SequenceReplaysInOrderAndStartsOver) {
    setRandomSource(sequenceSource({5, 0xFFFFFFFFu, 7}));
    // Seven draws from three values wrap round twice and end on the first value again.
    EXPECT_EQ(draw(7), (std::vector<uint32_t>{5, 0xFFFFFFFFu, 7, 5, 0xFFFFFFFFu, 7, 5}));
    // An empty sequence is valid and yields zeros.
    setRandomSource(sequenceSource({}));
    EXPECT_EQ(draw(2), (std::vector<uint32_t>{0, 0}));
}

TEST_F(RandomTest, UnitFloatCoversZeroToJustBelowOne) {
    struct Case {
        uint32_t raw;
        float expected;
    };
    // The low eight bits must be dropped: 0xFF gives exactly 0, and 0xFFFFFFFF gives 1 - 2^-24,
    // the largest float below 1. Dividing the full 32-bit value by 2^32 as a float would round up
    // to 1.0 and break the upper bound.
    for (Case c : {Case{0, 0.0f}, Case{0x80000000u, 0.5f}, Case{0x000000FFu, 0.0f},
                   Case{0xFFFFFFFFu, 1.0f - 1.0f / 16777216.0f}}) {
        SCOPED_TRACE(c.raw);
        setRandomSource(sequenceSource({c.raw}));
        float f = random01();
        EXPECT_EQ(f, c.expected);
        EXPECT_LT(f, 1.0f);
    }
}

TEST_F(RandomTest, SameSeedReplaysTheSameNumbers) {
    setRandomSource(seededSource(42));
    auto first = draw(64);
    setRandomSource(seededSource(42));
    EXPECT_EQ(draw(64), first);
    setRandomSource(seededSource(43));
    EXPECT_NE(draw(64), first);
}

TEST_F(RandomTest, CopiesOfASourceShareOneStream) {
    RandomSource a = seededSource(7);
    RandomSource b = a;
    // Declarators are initialised left to right, so a draws before b. A fresh source with the same
    // seed then gives both numbers in that order, which shows that the copy continued the stream
    // instead of replaying it.
    uint32_t one = a(), two = b();
    RandomSource fresh = seededSource(7);
    EXPECT_EQ(one, fresh());
    EXPECT_EQ(two, fresh());

    RandomSource s = sequenceSource({1, 2, 3});
    RandomSource t = s;
    EXPECT_EQ(s(), 1u);
    EXPECT_EQ(t(), 2u);
}

TEST_F(RandomTest, EmptySourceRestoresTheSystemSourceAndTheOldOneIsHandedBack) {
    setRandomSource(sequenceSource({9, 10}));
    EXPECT_EQ(random32(), 9u);
    RandomSource previous = setRandomSource({});
    auto system = draw(16);
    // System numbers can't be predicted, so the test only asks that the sixteen draws are not all
    // the same.
    EXPECT_NE(system, std::vector<uint32_t>(16, system[0]));
    // Installing an empty source would select the system one, so stop here if nothing was handed
    // back.
    ASSERT_TRUE(previous);
    setRandomSource(std::move(previous));
    // The source kept its place while it was out of use: it goes on with 10 rather than starting
    // again at 9.
    EXPECT_EQ(random32(), 10u);
}

// ---- Clock ----

class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { setClock({}); }
};

TEST_F(ClockTest, ManualClockStandsStillUntilSetOrAdvanced) {
    ManualClock clock(1'700'000'000'000);
    setClock(clock.source());
    EXPECT_EQ(nowMillis(), 1'700'000'000'000);
    EXPECT_EQ(nowMillis(), 1'700'000'000'000);
    clock.advance(250);
    EXPECT_EQ(nowMillis(), 1'700'000'000'250);
    clock.set(5);
    EXPECT_EQ(nowMillis(), 5);
}

TEST_F(ClockTest, InstalledSourceOutlivesTheManualClock) {
    {
        ManualClock clock(1234);
        // The source must own or share the time it reads, because the clock is destroyed at the
        // end of this block while the source stays installed.
        setClock(clock.source());
    }
    EXPECT_EQ(nowMillis(), 1234);
}

TEST_F(ClockTest, EmptySourceRestoresTheSystemClock) {
    ManualClock clock(1);
    setClock(clock.source());
    ClockSource previous = setClock({});
    // Real time moves between calls, so the reading is bracketed by two system readings instead of
    // compared with one value.
    int64_t before = systemMillis();
    int64_t now = nowMillis();
    EXPECT_GE(now, before);
    EXPECT_LE(now, systemMillis());
    ASSERT_TRUE(previous);
    EXPECT_EQ(previous(), 1);
}

// ---- NotificationCenter ----

class Payload : public Ref {
public:
    explicit Payload(bool* destroyed) : destroyed_(destroyed) {}
    // Writes through the pointer, so the flag must outlive the last reference to the payload.
    ~Payload() override { *destroyed_ = true; }

private:
    bool* destroyed_;
};

class NotificationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Handlers capture the fixture and locals of the test, and the center outlives both. A new
        // observer identity must be added to this list too.
        for (const int* o : {&a, &b, &c, &d}) center().removeAllObservers(o);
    }
    NotificationCenter& center() { return *NotificationCenter::getInstance(); }
    // An observer that records its name when called.
    void listen(const int* observer, const std::string& tag, const std::string& name = "n") {
        // The tag is captured by value because the handler runs after this call has returned.
        center().addObserver(observer, name, [this, tag](Ref*) { calls.push_back(tag); });
    }
    // Clears the record first, so the result holds the calls of this one post. Handlers must not
    // use it for a nested post, as that would wipe what the outer one has recorded.
    std::vector<std::string> post(const std::string& name = "n") {
        calls.clear();
        center().postNotification(name);
        return calls;
    }

    // Only the addresses matter, as observer identities; the values are not read.
    int a = 0, b = 0, c = 0, d = 0;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(NotificationTest, ObserversHearTheirNameInTheOrderAddedWithTheObject) {
    bool destroyed = false;
    Ptr<Payload> payload = adopt(new Payload(&destroyed));
    std::vector<std::pair<std::string, Ref*>> seen;
    // Added as c, a, b, so an order sorted by tag would fail the check.
    for (auto [observer, tag] : {std::pair{&c, "c"}, std::pair{&a, "a"}, std::pair{&b, "b"}})
        center().addObserver(observer, "n", [&seen, tag](Ref* object) { seen.emplace_back(tag, object); });
    listen(&d, "other", "m");

    center().postNotification("n", payload.get());
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, Ref*>>{
                        {"c", payload.get()}, {"a", payload.get()}, {"b", payload.get()}}));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(post("m"), Calls{"other"});
}

TEST_F(NotificationTest, SecondAddForTheSameObserverAndNameIsIgnored) {
    listen(&a, "first");
    listen(&a, "second");
    listen(&a, "elsewhere", "m");
    EXPECT_EQ(post(), Calls{"first"});
    // One removal is enough, since the second add left no hidden registration behind. The entry
    // under "m" stays because observer and name together form the key.
    center().removeObserver(&a, "n");
    EXPECT_EQ(post(), Calls{});
    EXPECT_EQ(post("m"), Calls{"elsewhere"});
}

TEST_F(NotificationTest, ObjectStaysAliveForTheWholePost) {
    bool destroyed = false;
    Ptr<Payload> owner = adopt(new Payload(&destroyed));
    bool aliveForSecond = false;
    // Drops the only outside reference during the post. The post must hold its own until the last
    // handler has run, then release it, which is why destroyed is true afterwards.
    center().addObserver(&a, "n", [&](Ref*) { owner.reset(); });
    center().addObserver(&b, "n", [&](Ref*) { aliveForSecond = !destroyed; });
    center().postNotification("n", owner.get());
    EXPECT_TRUE(aliveForSecond);
    EXPECT_TRUE(destroyed);
}

TEST_F(NotificationTest, HandlerWithoutAFunctionIsRefusedWithALogLine) {
    LogCapture log;
    center().addObserver(&a, "n", {});
    EXPECT_TRUE(log.contains("no handler"));
    EXPECT_FALSE(center().hasObserver(&a, "n"));
    EXPECT_EQ(post(), Calls{});
}

struct DuringPost {
    const char* what;
    Calls firstPost, secondPost;
};

class NotificationDuringPostTest : public NotificationTest, public ::testing::WithParamInterface<DuringPost> {};

// a, b and c listen to "n"; b changes the observers the first time it is called.
TEST_P(NotificationDuringPostTest, ChangesMadeByAHandlerApplyFromTheNextTurn) {
    // Held as a string so that the comparisons in the handler are by content, not by pointer.
    const std::string what = GetParam().what;
    listen(&a, "a");
    bool changed = false;
    center().addObserver(&b, "n", [this, what, &changed](Ref*) {
        if (!changed) {
            changed = true;
            if (what == "removes a later one") center().removeObserver(&c, "n");
            if (what == "removes all of a later one") center().removeAllObservers(&c);
            if (what == "removes an earlier one") center().removeObserver(&a, "n");
            if (what == "removes itself") center().removeObserver(&b, "n");
            if (what == "adds one") listen(&d, "d");
        }
        // Reads the handler's own captures after it may have removed itself.
        calls.push_back(what.empty() ? "?" : "b");
    });
    // Added after b, which makes c the later observer in the cases below.
    listen(&c, "c");
    listen(&c, "c-other", "m");

    EXPECT_EQ(post(), GetParam().firstPost);
    EXPECT_EQ(post(), GetParam().secondPost);
}

// A removed observer that has not had its turn is skipped in the same post, so removing c gives a,
// b at once. One that was already called, such as a, goes missing only from the second post. An
// added observer is first heard in the second post.
INSTANTIATE_TEST_SUITE_P(Changes, NotificationDuringPostTest,
                         ::testing::Values(DuringPost{"removes a later one", {"a", "b"}, {"a", "b"}},
                                           DuringPost{"removes all of a later one", {"a", "b"}, {"a", "b"}},
                                           DuringPost{"removes an earlier one", {"a", "b", "c"}, {"b", "c"}},
                                           DuringPost{"removes itself", {"a", "b", "c"}, {"a", "c"}},
                                           DuringPost{"adds one", {"a", "b", "c"}, {"a", "b", "c", "d"}}),
                         [](const auto& info) {
                             // Test names may not contain spaces, so "adds one" becomes "addsone".
                             std::string name = info.param.what;
                             std::erase_if(name, [](char ch) { return ch == ' '; });
                             return name;
                         });

TEST_F(NotificationTest, HandlerMayPostAnotherNotification) {
    center().addObserver(&a, "outer", [this](Ref*) {
        calls.push_back("outer");
        // The inner post runs to its end before this call returns, so "inner" is recorded between
        // the two outer entries.
        center().postNotification("inner");
        calls.push_back("outer done");
    });
    listen(&b, "inner", "inner");
    EXPECT_EQ(post("outer"), (Calls{"outer", "inner", "outer done"}));
}

// ---- MessageBox ----

class MessageBoxTest : public ::testing::Test {
protected:
    void TearDown() override { setMessageBoxHandler({}); }
};

TEST_F(MessageBoxTest, HandlerGetsTitleThenTextAndTheLogHasBoth) {
    std::vector<std::pair<std::string, std::string>> shown;
    setMessageBoxHandler([&](const std::string& title, const std::string& text) { shown.emplace_back(title, text); });
    LogCapture log;
    // The text comes first here, while the handler receives the title first.
    messageBox("Saved to your photos", "Great!");
    // Null arguments reach the handler as empty strings.
    messageBox(nullptr, nullptr);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], (std::pair<std::string, std::string>{"Great!", "Saved to your photos"}));
    EXPECT_EQ(shown[1], (std::pair<std::string, std::string>{"", ""}));
    EXPECT_TRUE(log.contains("Great!"));
    EXPECT_TRUE(log.contains("Saved to your photos"));
}

TEST_F(MessageBoxTest, EmptyHandlerRestoresLogOnly) {
    int called = 0;
    setMessageBoxHandler([&](const std::string&, const std::string&) { ++called; });
    MessageBoxHandler previous = setMessageBoxHandler({});
    LogCapture log;
    messageBox("text", "title");
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(log.contains("text"));
    ASSERT_TRUE(previous);
    // The handler handed back still works when called directly, though it is no longer installed.
    previous("t", "x");
    EXPECT_EQ(called, 1);
}

}  // namespace
