/*
 * Checks the daily bonus board as a player meets it: a scrolling strip of seventeen day boxes, a
 * separate box for day 18, ticks on earned rewards and analytics events for taps on locked ones.
 * Most tests go through openAfter, which stores a schedule, launches the game, opens the board
 * from the main menu and empties the recorded host calls. They then read the board's nodes, or tap
 * and drain the recorder again. The settings have to be stored before the launch, since the board
 * shows what that launch loaded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "DailyBonus.h"
#include "DailyBonusBoard.h"
#include "HostRecorder.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "engine/storage/Settings.h"

namespace {

class DailyBonusBoardTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
    }
    // The main menu of a launch with `earned` rewards already granted, its board open and settled.
    DailyBonusBoard* openAfter(int earned) {
        auto* settings = engine::Settings::getInstance();
        // The last grant is put at the clock's starting time, so no day has passed at the launch
        // and exactly `earned` rewards stay unlocked, not one more.
        settings->setStringForKey(DailyBonus::kLastOpenedKey, std::to_string(kStartMillis));
        settings->setStringForKey(DailyBonus::kUnlockIndexKey, std::to_string(earned));
        // EXPECT rather than ASSERT: a fatal assertion returns without a value, which does not
        // compile in a function that returns a pointer.
        EXPECT_TRUE(settings->flush());
        launch();
        first<MainMenuScene>(running())->onDailyBonusButtonButtonCallBack();
        wait(2.1);  // grown in, boxes slid in
        HostRecorder::drain();
        return first<DailyBonusBoard>(running());
    }
    static engine::Label* dayLabel(engine::Node* box) {
        // rfind from position 0 can match just at the start, so this is a prefix test.
        return first<engine::Label>(box, [](engine::Label* l) { return l->getString().rfind("Day", 0) == 0; });
    }
    static bool ticked(engine::Node* box) { return !sprites(box, "DailyBonus/StatusBoard/tick.png").empty(); }
};

TEST_F(DailyBonusBoardTest, SeventeenBoxesInTheStripAndTheLastDayApartWithoutTicksBeforeAnyReward) {
    auto* board = openAfter(0);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->dayButtons.size(), 17u);
    // The strip runs backwards: index 0 is Day17 with reward entry 16, index 16 is Day1 with entry
    // 0.
    for (size_t i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        auto* box = board->dayButtons[i].get();
        int day = static_cast<int>(17 - i);  // Day 17 first
        ASSERT_NE(dayLabel(box), nullptr);
        EXPECT_EQ(dayLabel(box)->getString(), "Day" + std::to_string(day));
        EXPECT_EQ(dayLabel(box)->getColor(), engine::Color3B::black());
        EXPECT_FLOAT_EQ(dayLabel(box)->getScale(), 1.2f);
        const auto& reward = DailyBonus::dailyLoginBouns()->getBonusItemsList()[static_cast<size_t>(day - 1)];
        EXPECT_EQ(sprites(box, reward->getGridImageName()).size(), 1u);
        EXPECT_FALSE(ticked(box));
    }
    // Day 18 is not in dayButtons, so the loop above does not reach it.
    ASSERT_NE(board->lastBox, nullptr);
    EXPECT_EQ(dayLabel(board->lastBox)->getString(), "Day18");
    EXPECT_EQ(sprites(board->lastBox, "5_StockingScene/leg_decorations/decoration_9_grid.png").size(), 1u);
    EXPECT_FALSE(ticked(board->lastBox));
}

TEST_F(DailyBonusBoardTest, TicksSitExactlyOnTheEarnedRewards) {
    // From 17 to 18 earned, the strip's count stays at 17 and the last box alone changes.
    const struct {
        int earned;
        int ticks;
        bool lastTicked;
    } cases[] = {{4, 4, false}, {17, 17, false}, {18, 17, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earned);
        engine::Settings::getInstance()->reload();
        freshProcessState();
        auto* board = openAfter(c.earned);
        int ticks = 0;
        for (size_t i = 0; i < board->dayButtons.size(); ++i) {
            int day = static_cast<int>(17 - i);
            // With 4 earned, index 13 (Day4) has a tick and index 12 (Day5) has none.
            EXPECT_EQ(ticked(board->dayButtons[i]), day <= c.earned) << "Day" << day;
            ticks += ticked(board->dayButtons[i]);
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_EQ(ticked(board->lastBox), c.lastTicked);
    }
}

TEST_F(DailyBonusBoardTest, TheStripScrollsSidewaysWithTheBoxesSpacedFromTheRight) {
    auto* board = openAfter(0);
    engine::Size p = board->panel->getContentSize();
    engine::Size box = board->dayButtons[0]->getContentSize();
    auto* strip = board->dayScroll;
    EXPECT_EQ(strip->getParent(), board->panel);
    EXPECT_EQ(strip->getZOrder(), 205);
    EXPECT_EQ(strip->getDirection(), engine::ScrollView::Direction::Horizontal);
    EXPECT_TRUE(strip->isBounceable());
    EXPECT_FLOAT_EQ(strip->getViewSize().width, 0.69f * p.width);
    EXPECT_FLOAT_EQ(strip->getViewSize().height, p.height);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(strip->getPosition(), (engine::Vec2{160, -10}));
    EXPECT_FLOAT_EQ(strip->getContentSize().width, 0.7f * p.width + box.width * 18);
    EXPECT_FLOAT_EQ(strip->getContentOffset().y, strip->minContainerOffset().y);
    float x = std::trunc(0.6f * p.width + box.width * 18);
    for (const auto& b : board->dayButtons) {
        EXPECT_FLOAT_EQ(b->getPositionX(), x);
        EXPECT_FLOAT_EQ(b->getPositionY(), std::trunc(0.45f * p.height));
        // Each step is truncated before the next is taken, so the fractions add up. With a panel
        // 700 wide and boxes 101 wide, x goes 2238, 2101, 1964; truncating just once after two
        // steps would give 1965.
        x = std::trunc(x - 1.35f * box.width);
    }
    EXPECT_FLOAT_EQ(board->lastBox->getPositionX(), 0.5f * p.width);
    EXPECT_FLOAT_EQ(board->lastBox->getPositionY(), 0.42f * p.height);
}

TEST_F(DailyBonusBoardTest, TheBoxesSlideInFromTheLeftOverTwoSeconds) {
    auto* settings = engine::Settings::getInstance();
    settings->setStringForKey(DailyBonus::kLastOpenedKey, std::to_string(kStartMillis));
    launch();
    // openAfter does not fit here: it waits 2.1 seconds, and the slide would be over.
    first<MainMenuScene>(running())->onDailyBonusButtonButtonCallBack();
    auto* days = first<DailyBonusBoard>(running())->dayButtons[0]->getParent();
    EXPECT_FLOAT_EQ(days->getPositionX(), -1500);
    wait(1.0);
    // Halfway in time is halfway in distance, so the slide has constant speed.
    EXPECT_NEAR(days->getPositionX(), -750, 1);
    wait(1.0);
    EXPECT_FLOAT_EQ(days->getPositionX(), 0);
}

TEST_F(DailyBonusBoardTest, TapsReportOnlyLockedRewardsShownInTheStrip) {
    auto* board = openAfter(0);
    auto* day1 = board->dayButtons[16].get();
    auto* day2 = board->dayButtons[15].get();
    ASSERT_TRUE(board->dayScroll->isNodeVisible(day2));
    tap(day2);
    // Comparing the whole drained list also catches a second or unrelated event from the same tap.
    EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{"GASendEvent Game_Play|Button|Strap"});
    if (board->dayScroll->isNodeVisible(day1)) {
        board->menuItemButtonClick(day1);
        EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{"GASendEvent Game_Play|Button|Heel"});
    }
    tap(board->lastBox);
    EXPECT_EQ(HostRecorder::drain(), std::vector<std::string>{"GASendEvent Game_Play|Button|Decoration"});

    // A box wholly outside the strip's view, on the window, still gets the
    // touch and does nothing. Scrolled to the far end, the first days lie left of the view.
    board->dayScroll->setContentOffset(board->dayScroll->minContainerOffset());
    engine::MenuItemImage* hidden = nullptr;
    for (const auto& b : board->dayButtons) {
        engine::Vec2 c = centreOf(b);
        // The centre must lie within the window's width of 768, or the tap would miss the window
        // and prove nothing about the strip's own check.
        if (!board->dayScroll->isNodeVisible(b) && c.x > 0 && c.x < 768) hidden = b.get();
    }
    ASSERT_NE(hidden, nullptr);
    tap(hidden);
    EXPECT_TRUE(HostRecorder::drain().empty());
    // Nor does something that is not one of its boxes.
    board->menuItemButtonClick(board->lastBox);
    // Tapping this same box did report above, so its event does not depend on menuItemButtonClick
    // accepting it.
    EXPECT_TRUE(HostRecorder::drain().empty());
}

TEST_F(DailyBonusBoardTest, EarnedRewardsReportNothing) {
    auto* board = openAfter(18);
    // Day2 and the last day both report when locked, so silence here comes from their being
    // earned.
    tap(board->dayButtons[15]);
    tap(board->lastBox);
    EXPECT_TRUE(HostRecorder::drain().empty());
}

}  // namespace
