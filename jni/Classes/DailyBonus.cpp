#include "DailyBonus.h"

#include <charconv>
#include <climits>

#include "GoogleAnalyticsX.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Settings.h"

namespace {

DailyBonus* instance = nullptr;

engine::Settings& store() { return *engine::Settings::getInstance(); }

// A stored decimal integer; anything that is not wholly one reads as 0.
int64_t parseInt64(const std::string& text) {
    int64_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

int parseInt(const std::string& text) {
    int64_t value = parseInt64(text);
    return value < INT_MIN || value > INT_MAX ? 0 : static_cast<int>(value);
}

}  // namespace

DailyBonus* DailyBonus::dailyLoginBouns() {
    if (!instance) {
        instance = new DailyBonus();
        instance->initializeDailyLoginBonus();
    }
    return instance;
}

void DailyBonus::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void DailyBonus::initializeDailyLoginBonus() {
    // A missing, zero or unreadable time starts the day count from this launch.
    if (parseInt64(store().getStringForKey(kLastOpenedKey, "0")) == 0) saveCurrentTime();
    loadDailyBonusState();
    bonusItems.clear();
}

void DailyBonus::addBonusItem(BaseItem* item) {
    if (!item) return;
    bonusItems.emplace_back(item);
    unlockOldItems();
}

void DailyBonus::unlockOldItems() {
    if (unlockIndex <= 0 || static_cast<size_t>(unlockIndex) > bonusItems.size()) return;
    for (int i = 0; i < unlockIndex; ++i) bonusItems[static_cast<size_t>(i)]->isLocked = false;
}

std::optional<std::string> DailyBonus::checkDailyBonus() {
    if (rewardType == 0 || !isBonusReady()) {
        saveDailyBonusState();
        return std::nullopt;
    }
    // A negative index is as bad as an unreadable one: start from the beginning.
    size_t j = unlockIndex < 0 ? 0 : static_cast<size_t>(unlockIndex);
    while (j < bonusItems.size() && !bonusItems[j]->isLocked) ++j;
    if (j >= bonusItems.size()) return std::nullopt;  // used up: the stored time keeps the last grant

    BaseItem* item = bonusItems[j].get();
    item->isLocked = false;
    unlockIndex = static_cast<int>(j + 1);
    std::string text = "Congratulations !! You have unlocked \n a " + item->typeName +
                       ". Keep returning each day to unlock \n new cool items";
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "Daily_Bonus");
    // The time and the index go to disk in one flush: an app that dies on the
    // way keeps either the old pair or the new one, never a grant twice or lost.
    store().setStringForKey(kLastOpenedKey, std::to_string(engine::nowMillis()));
    storeState();
    store().flush();
    engine::log("DailyBonus: unlocked %s, next index %d", item->name.c_str(), unlockIndex);
    return text;
}

bool DailyBonus::isBonusReady() const {
    int64_t last = parseInt64(store().getStringForKey(kLastOpenedKey, "0"));
    int64_t elapsed = 0;
    if (__builtin_sub_overflow(engine::nowMillis(), last, &elapsed)) elapsed = last < 0 ? INT64_MAX : INT64_MIN;
    return milliToDays(elapsed) >= unlockDelay;
}

int DailyBonus::milliToDays(int64_t ms) {
    int64_t days = ms / kMillisPerDay;
    if (days > INT_MAX) return INT_MAX;
    if (days < INT_MIN) return INT_MIN;
    return static_cast<int>(days);
}

void DailyBonus::saveCurrentTime() {
    store().setStringForKey(kLastOpenedKey, std::to_string(engine::nowMillis()));
    store().flush();
}

void DailyBonus::loadDailyBonusState() {
    unlockIndex = parseInt(store().getStringForKey(kUnlockIndexKey, "0"));
    unlockDelay = parseInt(store().getStringForKey(kUnlockDelayKey, "1"));
    rewardType = parseInt(store().getStringForKey(kRewardTypeKey, "1"));
}

void DailyBonus::saveDailyBonusState() {
    storeState();
    store().flush();
}

void DailyBonus::storeState() {
    store().setStringForKey(kUnlockIndexKey, std::to_string(unlockIndex));
    store().setStringForKey(kUnlockDelayKey, std::to_string(unlockDelay));
    store().setStringForKey(kRewardTypeKey, std::to_string(rewardType));
}
