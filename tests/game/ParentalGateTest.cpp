/*
 * Drives the parental gate, a sum to be answered on a keypad, with fixed random draws so that each
 * question and its answer are known beforehand. `open` puts a gate on a running scene and records
 * its two callbacks in `done` and `closed`; `press` and `tap` then work its keys. Tests that type
 * wait 1.6 seconds first, because the gate swallows touches while it slides in for 1.5 seconds. A
 * right answer reports to `done` and, after the verdict has blinked, to `closed`; a wrong one or
 * Cancel reports only to `closed`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "TovlaParentalGateX.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemImage.h"
#include "engine/scene/Scene.h"

namespace {

class ParentalGateTest : public ScreenFixture {
protected:
    // A gate on a running scene, answering `draws` for its question.
    TovlaParentalGateX* open(std::vector<uint32_t> draws, bool withTarget = true) {
        // The gate draws its question while it is being created, so the source has to be in place
        // before create.
        engine::setRandomSource(engine::sequenceSource(std::move(draws)));
        scene_ = runScene();
        gate_ = TovlaParentalGateX::create(
            withTarget ? scene_ : nullptr, [this](engine::Ref* sender) { done.push_back(sender); },
            [this](engine::Ref* sender) { closed.push_back(sender); });
        scene_->addChild(gate_);
        return gate_;
    }
    // The digit buttons are indexed by their digit, with 0 first, whatever their place on the
    // keypad.
    void press(std::initializer_list<int> digits) {
        for (int d : digits) tap(gate_->getDigitButtons()[static_cast<size_t>(d)]);
    }
    // Null means that no verdict is showing yet.
    engine::Label* verdict() {
        for (const char* text : {"Verification Successful!", "Verification Failed!"})
            if (auto* l = label(gate_, text)) return l;
        return nullptr;
    }

    engine::Scene* scene_ = nullptr;
    TovlaParentalGateX* gate_ = nullptr;
    std::vector<engine::Ref*> done, closed;
};

// Even operation draws add and odd ones subtract. The numbers are the draws wrapped to 1..99 and
// 1..50: 197 % 99 + 1 = 99 and 99 % 50 + 1 = 50. A subtraction puts the larger number first, so
// the answer can't be negative.
TEST_F(ParentalGateTest, TheQuestionComesFromThreeDraws) {
    const struct {
        std::vector<uint32_t> draws;  // operation, first, second
        const char* question;
        int answer;
    } cases[] = {
        {{0, 29, 44}, "30 + 45 =", 75}, {{1, 29, 44}, "45 - 30 =", 15},  // the larger number goes first
        {{1, 9, 9}, "10 - 10 =", 0},    {{2, 98, 49}, "99 + 50 =", 149}, {{3, 197, 99}, "99 - 50 =", 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        engine::setRandomSource(engine::sequenceSource(c.draws));
        auto* gate = TovlaParentalGateX::create();
        EXPECT_EQ(gate->getQuestion(), c.question);
        EXPECT_EQ(gate->getAnswer(), c.answer);
        EXPECT_EQ(gate->getTypedAnswer(), "0");
    }
    // Exactly three draws a gate: the next gate starts on the fourth value.
    engine::setRandomSource(engine::sequenceSource({0, 29, 44, 1}));
    TovlaParentalGateX::create();
    // (1, 0, 29): subtraction of 1 and 30, swapped.
    EXPECT_EQ(TovlaParentalGateX::create()->getQuestion(), "30 - 1 =");
}

// Digit d from 1 to 9 stands in column (d - 1) % 3, with 1 to 3 in the top row. For 5 that is
// column 1 and two row steps of 1.3 key heights above the lowest digit row's base line.
TEST_F(ParentalGateTest, KeypadLaysTheDigitsOutInThreeColumnsAboveZeroCancelAndDone) {
    auto* gate = open({0, 0, 0});
    const auto& keys = gate->getDigitButtons();
    ASSERT_EQ(keys.size(), 10u);
    engine::Size b = keys[0]->getParent()->getParent()->getContentSize();  // the keypad base
    engine::Size k = keys[0]->getContentSize();
    float w = k.width, h = k.height;
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        EXPECT_EQ(keys[static_cast<size_t>(digit)]->getTag(), digit);
        EXPECT_NE(label(keys[static_cast<size_t>(digit)], std::to_string(digit)), nullptr);
    }
    const struct {
        engine::Node* key;
        float x, y;
    } cases[] = {
        {keys[1], w * 0.9f, h * 0.75f + h * 1.3f * 3},
        {keys[3], w * 0.9f + w * 1.225f * 2, h * 0.75f + h * 1.3f * 3},
        {keys[5], w * 0.9f + w * 1.225f, h * 0.75f + h * 1.3f * 2},
        {keys[7], w * 0.9f, h * 0.75f + h * 1.3f},
        {keys[0], b.width * 0.5f, h * 0.8f},
        {gate->getCancelButton(), w * 0.9f, h * 0.8f},
        {gate->getDoneButton(), b.width - w * 0.91f, h * 0.8f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.key->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(c.key->getPositionY(), c.y);
    }
    EXPECT_NE(label(gate->getCancelButton(), "Cancel"), nullptr);
    EXPECT_NE(label(gate->getDoneButton(), "Done"), nullptr);
}

// A zero typed first leaves the text at "0", and the next digit replaces it, so 0, 0, 7 reads "7".
// Zeros after another digit count: 1, 0, 0 fills the three places and the 5 is dropped.
TEST_F(ParentalGateTest, DigitRulesIgnoreLeadingZerosAndStopAtThreePresses) {
    const struct {
        std::initializer_list<int> digits;
        const char* typed;
    } cases[] = {
        {{0, 0, 7}, "7"}, {{1, 0, 0, 5}, "100"}, {{0}, "0"}, {{4, 2}, "42"}, {{9, 9, 9, 9, 9}, "999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from a fresh director, so the gate of the case before can't take the
        // touches.
        director().reset();
        open({0, 0, 0});
        wait(1.6);
        press(c.digits);
        EXPECT_EQ(gate_->getTypedAnswer(), c.typed);
    }
}

TEST_F(ParentalGateTest, SlidesInFromTheTopAndSwallowsEveryTouchUntilItHasArrived) {
    int below = 0;
    engine::Scene* scene = runScene();
    auto* under = engine::MenuItemImage::create("BaseScene/button_home.png", "BaseScene/button_home.png",
                                                [&](engine::MenuItem*) { ++below; });
    under->setPosition(40, 1000);  // beside the gate's panel
    auto* menu = engine::Menu::create(under);
    menu->setPosition(0, 0);
    scene->addChild(menu);
    engine::setRandomSource(engine::sequenceSource({0, 0, 0}));
    auto* gate = TovlaParentalGateX::create();
    scene->addChild(gate);
    // The gate starts a whole window height up and comes to rest at 5 percent of it, 51.2.
    EXPECT_FLOAT_EQ(gate->getPositionY(), 1024);

    // Half a second in, the gate is still moving, so neither its own key nor the button beside it
    // may react.
    wait(0.5);
    tap(under);
    tap(gate->getDigitButtons()[4]);
    EXPECT_EQ(below, 0);
    EXPECT_EQ(gate->getTypedAnswer(), "0");

    wait(1.1);  // past 1.5 s
    EXPECT_FLOAT_EQ(gate->getPositionX(), 0);
    EXPECT_NEAR(gate->getPositionY(), 1024 * 0.05f, 1e-3);
    // After arrival, touches outside the panel pass through to the button underneath, while the
    // keypad takes its own.
    tap(under);
    tap(gate->getDigitButtons()[4]);
    EXPECT_EQ(below, 1);
    EXPECT_EQ(gate->getTypedAnswer(), "4");
}

TEST_F(ParentalGateTest, ARightAnswerCallsDoneOnceThenCloseWhenTheSlideOutStarts) {
    open({0, 10, 20});  // 11 + 21
    wait(1.6);
    // Draws 10 and 20 give 11 + 21 = 32.
    press({3, 2});
    tap(gate_->getDoneButton());
    // Both callbacks get a null sender.
    EXPECT_EQ(done, std::vector<engine::Ref*>{nullptr});
    EXPECT_TRUE(closed.empty());
    ASSERT_NE(verdict(), nullptr);
    EXPECT_EQ(verdict()->getString(), "Verification Successful!");
    EXPECT_EQ(verdict()->getColor(), (engine::Color3B{0, 255, 0}));
    tap(gate_->getDoneButton());  // once the verdict is out, Done does nothing more
    EXPECT_EQ(done.size(), 1u);

    // 0.95 and then 0.1 seconds bracket the one second of blinking, so `closed` can come neither
    // early nor late.
    wait(0.95);
    EXPECT_TRUE(closed.empty());
    wait(0.1);  // the verdict has blinked three times in a second
    EXPECT_EQ(closed, std::vector<engine::Ref*>{nullptr});
    EXPECT_EQ(done.size(), 1u);
    // Sliding out takes the gate off its scene; this reference keeps it alive so that its missing
    // parent can be read.
    engine::Ptr<TovlaParentalGateX> keep(gate_);
    wait(1.5);
    EXPECT_EQ(keep->getParent(), nullptr);
}

// The wrong answer closes after its second of blinking and Cancel at once, each with 0.05 seconds
// of slack.
TEST_F(ParentalGateTest, AWrongAnswerOrCancelCallsOnlyClose) {
    const struct {
        const char* name;
        bool cancel;
        float closesAfter;
    } cases[] = {{"wrong", false, 1.0f}, {"cancel", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        director().reset();
        // The two records belong to the fixture and outlast a case, so they are emptied by hand.
        done.clear();
        closed.clear();
        open({0, 10, 20});
        wait(1.6);
        press({3, 3});
        tap(c.cancel ? gate_->getCancelButton() : gate_->getDoneButton());
        if (!c.cancel) {
            ASSERT_NE(verdict(), nullptr);
            EXPECT_EQ(verdict()->getString(), "Verification Failed!");
            EXPECT_EQ(verdict()->getColor(), (engine::Color3B{255, 0, 0}));
        }
        wait(c.closesAfter + 0.05);
        EXPECT_TRUE(done.empty());
        EXPECT_EQ(closed.size(), 1u);
    }
}

// The untouched text "0" counts as the number 0, which is right for 10 - 10 but not for 10 + 10 =
// 20.
TEST_F(ParentalGateTest, DoneWithNothingTypedPassesOnlyWhenTheAnswerIsZero) {
    open({1, 9, 9});  // 10 - 10
    wait(1.6);
    tap(gate_->getDoneButton());
    EXPECT_EQ(done.size(), 1u);
    director().reset();
    done.clear();
    open({0, 9, 9});  // 10 + 10
    wait(1.6);
    tap(gate_->getDoneButton());
    EXPECT_TRUE(done.empty());
}

// Done is pressed on a right answer, 0, so both callbacks would be due; 1.2 seconds also covers
// the blinking after which `closed` would come.
TEST_F(ParentalGateTest, AGateWithoutATargetCallsNothing) {
    open({1, 9, 9}, false);
    wait(1.6);
    tap(gate_->getDoneButton());
    wait(1.2);
    EXPECT_TRUE(done.empty());
    EXPECT_TRUE(closed.empty());
}

}  // namespace
