#include "DailyBonus.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

#include "GoogleAnalyticsX.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/storage/Settings.h"

namespace {

DailyBonus* instance = nullptr;

engine::Settings& store() { return *engine::Settings::getInstance(); }

// A refused flush has logged why; the schedule goes on with what it holds.
void flushStore() { static_cast<void>(store().flush()); }

// A whole number read from the store. Past 64 bits only its side is kept.
struct StoredWhole {
    int64_t value = 0;
    int beyond = 0;  // -1 below the 64-bit range, +1 above it
};

// The decimal text this game writes.
std::optional<StoredWhole> wholeFromText(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error == std::errc::invalid_argument || stop != end) return std::nullopt;
    if (error == std::errc::result_out_of_range) return StoredWhole{0, text[0] == '-' ? -1 : 1};
    return StoredWhole{value, 0};
}

// A JSON number, as an older build or a restored backup may have written it.
// The store hands it over as a double, exact for every whole number up to 2^53.
std::optional<StoredWhole> wholeFromNumber(double number) {
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!std::isfinite(number) || number != std::trunc(number)) return std::nullopt;
    if (number >= kTwoTo63) return StoredWhole{0, 1};
    if (number < -kTwoTo63) return StoredWhole{0, -1};
    return StoredWhole{static_cast<int64_t>(number), 0};
}

std::optional<StoredWhole> storedWhole(const char* key) {
    double number = store().getDoubleForKey(key, std::numeric_limits<double>::quiet_NaN());
    if (!std::isnan(number)) return wholeFromNumber(number);
    return wholeFromText(store().getStringForKey(key));
}

// The stored value when it is a whole number in T's range, else the key's default.
template <class T>
T storedOrDefault(const char* key, T fallback) {
    std::optional<StoredWhole> whole = storedWhole(key);
    if (!whole || whole->beyond != 0 || whole->value < std::numeric_limits<T>::min() ||
        whole->value > std::numeric_limits<T>::max())
        return fallback;
    return static_cast<T>(whole->value);
}

// An index too large for an int is still past the end of the list, and one too
// small still before its start; anything that is no whole number reads as 0.
int storedIndex() {
    std::optional<StoredWhole> whole = storedWhole(DailyBonus::kUnlockIndexKey);
    if (!whole) return 0;
    if (whole->beyond != 0) return whole->beyond > 0 ? INT_MAX : INT_MIN;
    return static_cast<int>(std::clamp<int64_t>(whole->value, INT_MIN, INT_MAX));
}

int64_t storedLastOpened() { return storedOrDefault<int64_t>(DailyBonus::kLastOpenedKey, 0); }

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
    if (storedLastOpened() == 0) saveCurrentTime();
    loadDailyBonusState();
    bonusItems.clear();
    lastGranted = nullptr;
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
    lastGranted = item;
    unlockIndex = static_cast<int>(j + 1);
    std::string text = "Congratulations !! You have unlocked \n a " + item->typeName +
                       ". Keep returning each day to unlock \n new cool items";
    GoogleAnalyticsX::GA_sendEvent("Engagement", "Button", "Daily_Bonus");
    // The time and the index go to disk in one flush: an app that dies on the
    // way keeps either the old pair or the new one, never a grant twice or lost.
    store().setStringForKey(kLastOpenedKey, std::to_string(engine::nowMillis()));
    storeState();
    flushStore();
    engine::log("DailyBonus: unlocked %s, next index %d", item->name.c_str(), unlockIndex);
    return text;
}

bool DailyBonus::isBonusReady() const {
    int64_t last = storedLastOpened();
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
    flushStore();
}

void DailyBonus::loadDailyBonusState() {
    unlockIndex = storedIndex();
    unlockDelay = storedOrDefault(kUnlockDelayKey, 1);
    rewardType = storedOrDefault(kRewardTypeKey, 1);
}

void DailyBonus::saveDailyBonusState() {
    storeState();
    flushStore();
}

void DailyBonus::storeState() {
    store().setStringForKey(kUnlockIndexKey, std::to_string(unlockIndex));
    store().setStringForKey(kUnlockDelayKey, std::to_string(unlockDelay));
    store().setStringForKey(kRewardTypeKey, std::to_string(rewardType));
}
