#pragma once
// The daily login reward schedule: each time the main menu is shown after a
// whole delay of days since the last reward, the next locked item of the
// reward list is unlocked. Progress lives in the key-value store, so earned
// rewards are unlocked again at every launch. One instance, never destroyed.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "BaseItem.h"
#include "engine/core/Ref.h"

class DailyBonus {
public:
    static constexpr const char* kLastOpenedKey = "DLB_CCDefaults_Key_LastOpened";
    static constexpr const char* kUnlockIndexKey = "DLB_CCDefaults_Key_UnlockIndex";
    static constexpr const char* kUnlockDelayKey = "DLB_CCDefaults_Key_UnlockDelay";
    static constexpr const char* kRewardTypeKey = "DLB_CCDefaults_Key_RewardType";
    static constexpr int64_t kMillisPerDay = 86400000;

    using ItemList = std::vector<engine::Ptr<BaseItem>>;

    static DailyBonus* dailyLoginBouns();
    DailyBonus(const DailyBonus&) = delete;
    DailyBonus& operator=(const DailyBonus&) = delete;
    // Drops the instance, as the end of the process would: the next access
    // loads the schedule afresh. For tests that stand in for a new launch.
    static void destroyInstance();

    void initializeDailyLoginBonus();
    // Appends the item, then unlocks again what was earned before.
    void addBonusItem(BaseItem* item);
    void unlockOldItems();
    // The congratulation text when a reward was granted now, else nothing.
    std::optional<std::string> checkDailyBonus();
    // The item the last granting checkDailyBonus() unlocked; null before any.
    const BaseItem* lastGrantedItem() const { return lastGranted; }
    bool isBonusReady() const;
    static int milliToDays(int64_t ms);
    void saveCurrentTime();
    void loadDailyBonusState();
    void saveDailyBonusState();
    const ItemList& getBonusItemsList() const { return bonusItems; }

private:
    DailyBonus() = default;
    // Puts the three state values into the store without flushing it.
    void storeState();

    ItemList bonusItems;
    int unlockIndex = 0;
    int unlockDelay = 1;
    int rewardType = 1;
    const BaseItem* lastGranted = nullptr;  // non-owning: in bonusItems
};
