/*
 * Checks the daily bonus schedule over simulated launches: when a reward is due, what it unlocks,
 * what the player and the host are told, and what is stored. A test sets the clock and the stored
 * values, calls visit to relaunch, and then looks at the returned host calls, the message on
 * screen, the unlocked items and the settings. The stored time of the last grant and the count of
 * unlocked rewards carry the state from one launch to the next. Values therefore have to be on
 * disk before visit, and the clock has to be moved before it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "DailyBonus.h"
#include "DailyBonusMessage.h"
#include "HostRecorder.h"
#include "MainMenuScene.h"
#include "ScreenFixture.h"
#include "engine/storage/Settings.h"

namespace {

constexpr int64_t kDay = DailyBonus::kMillisPerDay;
// Matched as a whole against the recorded call, so a change in the title, the text or the number
// makes the count 0.
const std::string kReminder = std::string("NN_setupLocalNotifications ") + BuildSettings::kNotificationTitle +
                              "|Collect your daily bonus NOW!|86460";
const std::string kGrantEvent = "GASendEvent Engagement|Button|Daily_Bonus";

// The expected message to the character, including the spaces around the line breaks.
std::string congratulation(const std::string& kind) {
    return "Congratulations !! You have unlocked \n a " + kind +
           ". Keep returning each day to unlock \n new cool items";
}

class DailyBonusTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        ASSERT_TRUE(HostRecorder::start());
        // Calls made while the fixture sets up must not be counted as part of the first visit.
        HostRecorder::drain();
    }

    // Launches as a new process would and returns what reached the host.
    std::vector<std::string> visit() {
        // The recorder is emptied on each visit, so a count covers one launch and not the ones
        // before it.
        relaunch();
        return HostRecorder::drain();
    }
    static size_t count(const std::vector<std::string>& calls, const std::string& call) {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }
    // Null when the running scene shows no message. A relaunch builds a new scene, so ask again
    // after each visit instead of keeping the pointer.
    DailyBonusMessage* message() { return first<DailyBonusMessage>(running()); }
    static std::vector<std::string> unlockedRewards() {
        std::vector<std::string> names;
        // Names come in list order, which is the order of granting, so tests can compare whole
        // lists and use back() for the newest reward.
        for (const auto& item : DailyBonus::dailyLoginBouns()->getBonusItemsList())
            if (!item->isLocked) names.push_back(item->name);
        return names;
    }
    static void store(const char* key, const std::string& value) {
        engine::Settings::getInstance()->setStringForKey(key, value);
        // Flushed because the relaunch goes by what is on disk.
        EXPECT_TRUE(engine::Settings::getInstance()->flush());
    }
    // "?" stands for a key with no text value, which tells it apart from a stored empty text. This
    // reads the settings in memory; a test that wants the disk's state reloads first.
    static std::string stored(const char* key) { return engine::Settings::getInstance()->getStringForKey(key, "?"); }
    // The raw file, for checks on how a value is written and not just on what it reads as.
    std::string storeFile() const {
        std::ifstream in(dataDir() + "/" + engine::Settings::kFileName);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

TEST_F(DailyBonusTest, FirstLaunchGrantsNothingAndSchedulesTheReminderOnce) {
    auto first = visit();
    EXPECT_EQ(message(), nullptr);
    EXPECT_EQ(count(first, kReminder), 1u);
    EXPECT_EQ(count(first, kGrantEvent), 0u);
    // The first launch grants nothing but starts the count: the first reward is due a day after
    // this time.
    EXPECT_EQ(stored(DailyBonus::kLastOpenedKey), std::to_string(kStartMillis));

    clock().advance(3 * 60 * 60 * 1000);  // later the same day
    auto second = visit();
    EXPECT_EQ(message(), nullptr);
    // The first visit's reminder was drained with it, so 0 means that this launch did not schedule
    // another.
    EXPECT_EQ(count(second, kReminder), 0u);
    EXPECT_TRUE(unlockedRewards().empty());
}

TEST_F(DailyBonusTest, AWholeDayToTheMillisecondIsNeeded) {
    const struct {
        // One millisecond short gives 0 whole days, the full day gives 1.
        int64_t elapsed;
        bool granted;
    } cases[] = {{kDay - 1, false}, {kDay, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elapsed);
        engine::Settings::getInstance()->reload();
        store(DailyBonus::kLastOpenedKey, std::to_string(kStartMillis));
        store(DailyBonus::kUnlockIndexKey, "0");
        // Set from the fixed start, not advanced: the second case would otherwise begin where the
        // first one left the clock.
        clock().set(kStartMillis + c.elapsed);
        auto calls = visit();
        EXPECT_EQ(count(calls, kGrantEvent), c.granted ? 1u : 0u);
        EXPECT_EQ(message() != nullptr, c.granted);
        EXPECT_EQ(unlockedRewards(), c.granted ? std::vector<std::string>{"heel_4"} : std::vector<std::string>{});
    }
}

TEST_F(DailyBonusTest, ADueRewardUnlocksTheNextItemShowsTheCongratulationAndSchedulesTheReminder) {
    // Stores the launch time from which the day is counted.
    visit();
    clock().advance(kDay);
    auto calls = visit();
    EXPECT_EQ(unlockedRewards(), std::vector<std::string>{"heel_4"});
    EXPECT_EQ(count(calls, kGrantEvent), 1u);
    // A grant schedules the reminder anew, though the first launch had already done so.
    EXPECT_EQ(count(calls, kReminder), 1u);
    ASSERT_NE(message(), nullptr);
    EXPECT_EQ(message()->text, congratulation("Heel"));
    EXPECT_NE(label(message(), congratulation("Heel")), nullptr);
    // The grant is on disk before the message shows: a process that dies now keeps it.
    engine::Settings::getInstance()->reload();
    EXPECT_EQ(stored(DailyBonus::kUnlockIndexKey), "1");
    EXPECT_EQ(stored(DailyBonus::kLastOpenedKey), std::to_string(kStartMillis + kDay));
}

TEST_F(DailyBonusTest, ThreeDaysAwayGiveOneRewardAndTheNextIsDueADayAfterIt) {
    visit();
    // Three whole days have passed, yet one reward is due. The stored time becomes this launch's,
    // 5 seconds past the third day, and not a multiple of a day from the start.
    clock().advance(3 * kDay + 5000);
    auto back = visit();
    EXPECT_EQ(count(back, kGrantEvent), 1u);
    EXPECT_EQ(unlockedRewards(), std::vector<std::string>{"heel_4"});

    clock().advance(kDay - 1);
    // This check comes a millisecond early and must leave the stored time alone. If it wrote the
    // current time, the visit one millisecond later would not be due.
    EXPECT_EQ(count(visit(), kGrantEvent), 0u);
    clock().advance(1);
    EXPECT_EQ(count(visit(), kGrantEvent), 1u);
    EXPECT_EQ(unlockedRewards(), (std::vector<std::string>{"heel_4", "straps_4"}));
    EXPECT_EQ(message()->text, congratulation("Strap"));
}

TEST_F(DailyBonusTest, AStoredIndexUnlocksThatManyAtLaunchAndTheNextRewardFollows) {
    store(DailyBonus::kLastOpenedKey, std::to_string(kStartMillis));
    store(DailyBonus::kUnlockIndexKey, "5");
    visit();
    // Five stored means the first five list entries are unlocked, without any grant at this
    // launch. The kinds repeat as heel, strap, decoration, so the sixth is a decoration.
    EXPECT_EQ(unlockedRewards(),
              (std::vector<std::string>{"heel_4", "straps_4", "decoration_4", "heel_5", "straps_5"}));
    clock().advance(kDay);
    visit();
    EXPECT_EQ(unlockedRewards().back(), "decoration_5");
    EXPECT_EQ(message()->text, congratulation("Decoration"));
    EXPECT_EQ(stored(DailyBonus::kUnlockIndexKey), "6");
}

TEST_F(DailyBonusTest, RewardTypeZeroNeverGrantsButSavesTheStateOnEveryCheck) {
    store(DailyBonus::kLastOpenedKey, std::to_string(kStartMillis));
    // The other keys are as for a normal schedule, so the type alone holds the rewards back.
    store(DailyBonus::kRewardTypeKey, "0");
    for (int day = 1; day <= 3; ++day) {
        SCOPED_TRACE(day);
        clock().advance(kDay);
        EXPECT_EQ(count(visit(), kGrantEvent), 0u);
        EXPECT_TRUE(unlockedRewards().empty());
    }
    // Saved back as loaded, beside the index and the delay.
    std::string file = storeFile();
    // Looked up in the file itself, where the quotes show that the numbers are saved as text. The
    // test never stored the index or the delay, so finding them proves that the check saved its
    // state.
    EXPECT_NE(file.find(R"("DLB_CCDefaults_Key_RewardType": "0")"), std::string::npos) << file;
    EXPECT_NE(file.find(R"("DLB_CCDefaults_Key_UnlockIndex": "0")"), std::string::npos) << file;
    EXPECT_NE(file.find(R"("DLB_CCDefaults_Key_UnlockDelay": "1")"), std::string::npos) << file;
}

TEST_F(DailyBonusTest, TheNineteenthDayGrantsNothingAndKeepsTheLastGrantsTime) {
    visit();
    for (int day = 1; day <= 18; ++day) {
        clock().advance(kDay);
        // Fatal, since one missed grant would make the later counts meaningless.
        ASSERT_EQ(count(visit(), kGrantEvent), 1u) << day;
    }
    EXPECT_EQ(unlockedRewards().size(), 18u);
    std::string lastGrant = stored(DailyBonus::kLastOpenedKey);
    clock().advance(kDay);
    auto calls = visit();
    EXPECT_EQ(count(calls, kGrantEvent), 0u);
    EXPECT_EQ(message(), nullptr);
    // With the list used up, a check must not move the time: it stays that of the eighteenth
    // grant, though a further day has passed.
    EXPECT_EQ(stored(DailyBonus::kLastOpenedKey), lastGrant);
    EXPECT_EQ(stored(DailyBonus::kUnlockIndexKey), "18");
}

// Values that are not what the schedule wrote: each launch goes on without a crash.
TEST_F(DailyBonusTest, StoredValuesThatAreNotNumbersOrOutOfRangeAreHarmless) {
    // A null lastOpened stands for a valid time one day before the start. Those cases advance
    // another day, so a reward is due by time and the index alone decides the result.
    const struct {
        const char* name;
        const char* lastOpened;
        const char* index;
        int64_t advance;
        std::vector<std::string> unlocked;
    } cases[] = {
        // An unreadable time restarts the count from this launch.
        {"time not a number", "yesterday", "0", 0, {}},
        {"time empty", "", "0", 0, {}},
        // An unreadable index reads as 0: the list starts from the beginning.
        {"index not a number", nullptr, "5x", kDay, {"heel_4"}},
        {"index beyond the list", nullptr, "25", kDay, {}},
        {"index negative", nullptr, "-3", kDay, {"heel_4"}},
        // However large, an index past the list is past it.
        {"index past int range", nullptr, "99999999999", kDay, {}},
        {"index past 64 bits", nullptr, "99999999999999999999999", kDay, {}},
        {"index far below int range", nullptr, "-99999999999", kDay, {"heel_4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings::getInstance()->reload();
        clock().set(kStartMillis);
        // The time and index are stored while the clock is at the start, then the clock moves on
        // by the case's amount.
        store(DailyBonus::kLastOpenedKey, c.lastOpened ? c.lastOpened : std::to_string(kStartMillis - kDay));
        store(DailyBonus::kUnlockIndexKey, c.index);
        clock().advance(c.advance);
        visit();
        EXPECT_EQ(unlockedRewards(), c.unlocked);
        // These cases start with nothing unlocked, so an unlocked item means a grant at this
        // launch, and a grant shows its message.
        EXPECT_EQ(message() != nullptr, !c.unlocked.empty());
        if (c.lastOpened) {
            // Both cases with an unreadable time advance by 0, so the restarted count begins
            // exactly at the start time.
            EXPECT_EQ(stored(DailyBonus::kLastOpenedKey), std::to_string(kStartMillis));
        }
    }
}

// Each stored number as the decimal text this game writes or as a JSON number
// (an older build or a restored backup); a delay, time or reward type that is
// no whole number in its range reads as the key's default. The state is
// written back as decimal text either way.
TEST_F(DailyBonusTest, StoredNumbersReadAsTheyHoldInEitherFormAndOthersAsTheDefault) {
    const std::string dayAgo = std::to_string(kStartMillis - kDay);
    const struct {
        const char* name;
        std::string lastOpened, index, delay, rewardType;  // JSON texts; empty: absent
        bool granted;
        // Counts the launch's own grant: a stored index of 2 unlocks two rewards, the due one
        // makes 3, and "3" is written back.
        size_t unlocked;
        // A schedule already used up saves nothing, so an index given as a number stays one in the
        // file and reads as "?" when asked for as text.
        const char* writtenIndex;  // "?": not written as text
        const char* writtenDelay;
        const char* writtenType;
    } cases[] = {
        {"all as text", '"' + dayAgo + '"', "\"2\"", "\"1\"", "\"1\"", true, 3, "3", "1", "1"},
        {"index as a number", '"' + dayAgo + '"', "5", "", "", true, 6, "6", "1", "1"},
        {"index as a whole real", '"' + dayAgo + '"', "5.0", "", "", true, 6, "6", "1", "1"},
        // Past the list the schedule is used up and writes nothing.
        {"index number past int range", '"' + dayAgo + '"', "99999999999", "", "", false, 0, "?", "?", "?"},
        {"index number past 64 bits", '"' + dayAgo + '"', "1e30", "", "", false, 0, "?", "?", "?"},
        {"time as a number", dayAgo, "", "", "", true, 1, "1", "1", "1"},
        {"time as a real past 64 bits", "1e300", "", "", "", false, 0, "0", "1", "1"},
        {"delay as a number", '"' + dayAgo + '"', "", "2", "", false, 0, "0", "2", "1"},
        {"delay text past int range", "", "", "\"99999999999\"", "", false, 0, "0", "1", "1"},
        {"delay number past int range", "", "", "99999999999", "", false, 0, "0", "1", "1"},
        {"delay not a number", "", "", "\"soon\"", "", false, 0, "0", "1", "1"},
        {"delay not whole", "", "", "0.5", "", false, 0, "0", "1", "1"},
        {"reward type as a number", '"' + dayAgo + '"', "", "", "0", false, 0, "0", "1", "0"},
        {"reward type text past int range", '"' + dayAgo + '"', "", "", "\"99999999999\"", true, 1, "1", "1", "1"},
        {"reward type not a number", '"' + dayAgo + '"', "", "", "\"off\"", true, 1, "1", "1", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clock().set(kStartMillis);
        // The JSON is put together by hand so that a case can hold forms such as 5.0 or 1e30
        // exactly as given. An empty text leaves its key out, and a comma goes in once something
        // follows the opening brace.
        std::string file = "{";
        // The first pair is spelled out because the element type is deduced from it; the bare
        // braces after it are converted to that type.
        for (auto [key, json] : {std::pair{DailyBonus::kLastOpenedKey, c.lastOpened},
                                 {DailyBonus::kUnlockIndexKey, c.index},
                                 {DailyBonus::kUnlockDelayKey, c.delay},
                                 {DailyBonus::kRewardTypeKey, c.rewardType}})
            if (!json.empty()) file += std::string(file.size() > 1 ? "," : "") + '"' + key + "\":" + json;
        // A flush still under way from the case before could otherwise replace the file after it
        // is written here.
        engine::Settings::getInstance()->waitForFlushes();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the launch reads it.
        std::ofstream(dataDir() + "/" + engine::Settings::kFileName) << file << "}";
        auto calls = visit();
        EXPECT_EQ(count(calls, kGrantEvent), c.granted ? 1u : 0u);
        EXPECT_EQ(unlockedRewards().size(), c.unlocked);
        EXPECT_EQ(stored(DailyBonus::kUnlockIndexKey), c.writtenIndex);
        // Cases without a stored time cannot grant, so for the bad delays the written-back "1" is
        // what shows that the default was used.
        EXPECT_EQ(stored(DailyBonus::kUnlockDelayKey), c.writtenDelay);
        EXPECT_EQ(stored(DailyBonus::kRewardTypeKey), c.writtenType);
    }
}

TEST_F(DailyBonusTest, AClockSetBackGivesNothingUntilItPassesTheStoredTimeByADay) {
    // The stored time is two days ahead of the clock, so the reward is due at day three.
    store(DailyBonus::kLastOpenedKey, std::to_string(kStartMillis + 2 * kDay));
    // A launch before the stored time must not pull it back to the present. If it did, a reward
    // would already be due at the next check, just under three days on.
    EXPECT_EQ(count(visit(), kGrantEvent), 0u);
    clock().set(kStartMillis + 3 * kDay - 1);
    EXPECT_EQ(count(visit(), kGrantEvent), 0u);
    clock().set(kStartMillis + 3 * kDay);
    EXPECT_EQ(count(visit(), kGrantEvent), 1u);
}

TEST_F(DailyBonusTest, DayArithmeticTruncatesTowardZero) {
    EXPECT_EQ(DailyBonus::milliToDays(kDay - 1), 0);
    EXPECT_EQ(DailyBonus::milliToDays(kDay), 1);
    // Division that rounds down would give -1 here and -2 in the next check. Truncation makes a
    // clock less than a day behind count as 0 days.
    EXPECT_EQ(DailyBonus::milliToDays(-kDay + 1), 0);
    EXPECT_EQ(DailyBonus::milliToDays(-kDay - 1), -1);
}

}  // namespace
