// Faults of the clock and of the stored settings, played through the launch
// and the main menu.
//
// The clock is set back a day and forward a year between launches: nothing
// crashes, going back never grants a day's reward a second time, a jump
// forward grants one reward and no more, and what was earned stays earned.
//
// The settings file holds a value of another JSON type (or, for the schedule's
// numbers, no whole number in range) under every key the game reads: the game
// plays on its defaults and the next write replaces the wrong value with one
// of the right type.

#include <gtest/gtest.h>
#include <jansson.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "CharacterSelectionScene.h"
#include "DailyBonusMessage.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "TovlaPrivacyPolicyX.h"

namespace {

constexpr int64_t kDay = DailyBonus::kMillisPerDay;
constexpr int64_t kYear = 365 * kDay;

engine::Settings& settings() { return *engine::Settings::getInstance(); }

class StoredStateFixture : public ScreenFixture {
protected:
    // Rewards unlocked in the schedule's list, counted from its start.
    static int unlockedRewards() {
        int n = 0;
        for (const auto& item : DailyBonus::dailyLoginBouns()->getBonusItemsList()) n += !item->isLocked;
        return n;
    }
    bool congratulated() { return first<DailyBonusMessage>(running()) != nullptr; }
    void playOn() {
        wait(1.0);
        if (auto* message = first<DailyBonusMessage>(running())) {
            engine::MenuItemSprite* ok = button(message, "DailyBonus/Popup/okay.png");
            ASSERT_NE(ok, nullptr);
            tap(ok);
            wait(0.5);
        }
        engine::MenuItemSprite* play = button(running(), "0_MainMenuScene/button_play.png");
        ASSERT_NE(play, nullptr);
        tap(play);
        wait(1.0);
        EXPECT_NE(first<CharacterSelectionScene>(running()), nullptr);
    }
};

using ClockFaultTest = StoredStateFixture;

TEST_F(ClockFaultTest, ClockJumpsNeitherGrantTwiceNorLoseWhatWasEarned) {
    struct Step {
        const char* what;
        int64_t clockMove;  // before the launch
        bool granted;       // a reward at this launch
        int earned;         // rewards earned after it
    } steps[] = {
        {"first launch", 0, false, 0},
        {"a day later", kDay, true, 1},
        {"set back a day", -kDay, false, 1},
        {"set back another day", -kDay, false, 1},
        {"the grant's own day again", 2 * kDay, false, 1},
        {"a day after the grant", kDay, true, 2},
        {"set back a day, the first grant's day", -kDay, false, 2},
        {"forward a year", kYear + kDay, true, 3},
        {"the same moment again", 0, false, 3},
        {"back from the year to a day after", -kYear + kDay, false, 3},
        {"a year on again and a day", kYear, true, 4},
    };
    int64_t lastGrant = kStartMillis;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        clock().advance(s.clockMove);
        relaunch();
        EXPECT_EQ(congratulated(), s.granted);
        EXPECT_EQ(unlockedRewards(), s.earned);
        EXPECT_EQ(settings().getStringForKey(DailyBonus::kUnlockIndexKey), std::to_string(s.earned));
        if (s.granted) lastGrant = clock().now();
        // The day count restarts only at a grant: a clock set back moves nothing.
        EXPECT_EQ(settings().getStringForKey(DailyBonus::kLastOpenedKey), std::to_string(lastGrant));
        // Never ready while the clock is behind the last grant, nor ready twice in a visit.
        if (clock().now() < lastGrant || s.granted) {
            EXPECT_FALSE(DailyBonus::dailyLoginBouns()->isBonusReady());
        }
        playOn();
        // What a new process reads back is what this one holds.
        settings().reload();
        EXPECT_EQ(settings().getStringForKey(DailyBonus::kUnlockIndexKey), std::to_string(s.earned));
    }
}

TEST_F(ClockFaultTest, DayCountsAcrossAnyJumpStayWithinRange) {
    struct Case {
        int64_t ms;
        int days;
    } cases[] = {
        {-kDay, -1}, {-kDay + 1, 0}, {kYear, 365}, {INT64_MAX, INT32_MAX}, {INT64_MIN, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(DailyBonus::milliToDays(c.ms), c.days) << c.ms;
    // A stored time at either end of the range is never a negative wait that
    // wraps round into a grant, nor a crash.
    launch();
    for (const char* stored : {"9223372036854775807", "-9223372036854775808"}) {
        SCOPED_TRACE(stored);
        settings().setStringForKey(DailyBonus::kLastOpenedKey, stored);
        bool expected = stored[0] == '-';
        EXPECT_EQ(DailyBonus::dailyLoginBouns()->isBonusReady(), expected);
    }
}

// A value of the wrong JSON type for each key the game reads.
struct WrongValue {
    const char* key;
    const char* json;
};

class WrongTypeSettingsTest : public StoredStateFixture, public ::testing::WithParamInterface<std::vector<WrongValue>> {
protected:
    void writeSettings() {
        std::string text = "{";
        for (const auto& v : GetParam())
            text += std::string(text.size() > 1 ? "," : "") + "\"" + v.key + "\":" + v.json;
        text += "}";
        settings().waitForFlushes();
        std::ofstream(settings().getFilePath()) << text;
        settings().reload();
    }
    // The file as the next launch reads it.
    static json_t* storedValue(const char* key) {
        settings().waitForFlushes();
        json_error_t error;
        json_t* root = json_load_file(settings().getFilePath().c_str(), 0, &error);
        json_t* value = json_incref(json_object_get(root, key));
        json_decref(root);
        return value;
    }
};

TEST_P(WrongTypeSettingsTest, DefaultsAreUsedAndTheNextWriteReplacesEveryWrongValue) {
    writeSettings();
    relaunch();
    // Defaults: a first launch that counts its day from now, no reward yet, rewards on.
    EXPECT_FALSE(congratulated());
    EXPECT_EQ(unlockedRewards(), 0);
    EXPECT_TRUE(settings().getBoolForKey("isAfterFirstSession", false));
    playOn();
    TovlaPrivacyPolicyX::showPrivacyPolicy(running());
    auto* panel = first<TovlaPrivacyPolicyX>(running());
    ASSERT_NE(panel, nullptr) << "a wrong-typed accept flag reads as not accepted";
    wait(TovlaPrivacyPolicyX::kSlideInSeconds);
    panel->okayBtnCallback(nullptr);
    wait(TovlaPrivacyPolicyX::kSlideOutSeconds + 0.5);

    // A day on, the first reward comes, and every value on disk has its own type.
    clock().advance(kDay);
    relaunch();
    EXPECT_TRUE(congratulated());
    EXPECT_EQ(unlockedRewards(), 1);
    playOn();
    struct Expected {
        const char* key;
        const char* value;  // as JSON
    } written[] = {
        {"isAfterFirstSession", "true"},        {TovlaPrivacyPolicyX::kAcceptedKey, "true"},
        {DailyBonus::kLastOpenedKey, nullptr},  // a decimal string, the grant's time
        {DailyBonus::kUnlockIndexKey, "\"1\""}, {DailyBonus::kUnlockDelayKey, "\"1\""},
        {DailyBonus::kRewardTypeKey, "\"1\""},
    };
    for (const auto& w : written) {
        SCOPED_TRACE(w.key);
        json_t* value = storedValue(w.key);
        char* text = value ? json_dumps(value, JSON_ENCODE_ANY) : nullptr;
        std::string expected = w.value ? w.value : "\"" + std::to_string(clock().now()) + "\"";
        EXPECT_EQ(text ? std::string(text) : "<missing>", expected);
        std::free(text);
        json_decref(value);
    }
}

// Every key under one file, in turn each JSON type that is not its own.
const std::vector<std::vector<WrongValue>> kFiles = {
    {{"isAfterFirstSession", "\"true\""},
     {"TovlaPrivacyPolicy", "1"},
     {"DLB_CCDefaults_Key_LastOpened", "[1760000000000]"},
     {"DLB_CCDefaults_Key_UnlockIndex", "{\"index\": 5}"},
     {"DLB_CCDefaults_Key_UnlockDelay", "[1]"},
     {"DLB_CCDefaults_Key_RewardType", "null"}},
    {{"isAfterFirstSession", "{}"},
     {"TovlaPrivacyPolicy", "\"yes\""},
     {"DLB_CCDefaults_Key_LastOpened", "true"},
     {"DLB_CCDefaults_Key_UnlockIndex", "[5]"},
     {"DLB_CCDefaults_Key_UnlockDelay", "1e300"},
     {"DLB_CCDefaults_Key_RewardType", "0.5"}},
    // Strings that hold no usable whole number: the time and the index read as
    // 0, which restarts the count and the list; the delay and the reward type
    // read as their defaults.
    {{"isAfterFirstSession", "\"NaN\""},
     {"TovlaPrivacyPolicy", "[true]"},
     {"DLB_CCDefaults_Key_LastOpened", "\"NaN\""},
     {"DLB_CCDefaults_Key_UnlockIndex", "\"5x\""},
     {"DLB_CCDefaults_Key_UnlockDelay", "\"99999999999\""},
     {"DLB_CCDefaults_Key_RewardType", "\"on\""}},
    {{"isAfterFirstSession", "-9223372036854775808"},
     {"TovlaPrivacyPolicy", "null"},
     {"DLB_CCDefaults_Key_LastOpened", "\"\""},
     {"DLB_CCDefaults_Key_UnlockIndex", "\"-3\""},
     {"DLB_CCDefaults_Key_UnlockDelay", "false"},
     {"DLB_CCDefaults_Key_RewardType", "{}"}},
};

INSTANTIATE_TEST_SUITE_P(Files, WrongTypeSettingsTest, ::testing::ValuesIn(kFiles));

}  // namespace
