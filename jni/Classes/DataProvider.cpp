/*
 * Makes each list afresh from a name stem and a number, so "heel_" and 4 give the item "heel_4".
 * Two templates do most of the work: one follows the fixed reward order and locks its first
 * entries, the other counts up from 1 and locks nothing. Characters and spa buttons are written
 * out by hand.
 */
#include "DataProvider.h"

#include <string>

namespace {

// Heels, straps and leg decorations share one layout: numbers 4 to 9 first,
// locked (the daily bonus rewards, in the order they are handed out), then 1 to 3.
constexpr int kRewardLayout[] = {4, 5, 6, 7, 8, 9, 1, 2, 3};
// Counts positions in the layout, not item numbers: the six locked places hold 4 to 9.
constexpr int kLockedCount = 6;

template <class T>
ItemList<T> rewardLayoutList(const std::string& stem, const std::string& typeName) {
    ItemList<T> list;
    // The bound must match the length of kRewardLayout. For heels, i = 0 gives "heel_4", locked,
    // and i = 6 gives "heel_1", open.
    for (int i = 0; i < 9; ++i) {
        std::string name = stem + std::to_string(kRewardLayout[i]);
        list.emplace_back(T::create(name, typeName, name, i < kLockedCount, 0, "", 0, 0, {}));
    }
    return list;
}

template <class T>
ItemList<T> numberedList(const std::string& stem, const std::string& typeName, int count) {
    ItemList<T> list;
    // Runs from 1 to count inclusive; a count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i) {
        std::string name = stem + std::to_string(i);
        list.emplace_back(T::create(name, typeName, name, false, 0, "", 0, 0, {}));
    }
    return list;
}

}  // namespace

ItemList<Character> DataProvider::getCharactersData() {
    return {Character::create("butterfly", "Character", "1", false, 0, "", 0, 1),
            Character::create("butterfly", "Character", "2", false, 0, "", 0, 1)};
}

ItemList<Button> DataProvider::getSpaButtonsData() {
    ItemList<Button> list;
    const char* tools[] = {"cream", "razor", "scrub", "shower", "soap", "sponge"};
    // The name is the position plus one, so "cream" is "1" and "sponge" is "6".
    for (int i = 0; i < 6; ++i)
        list.emplace_back(Button::create(std::to_string(i + 1), "button", tools[i], false, 0, "", 0, 0, {}));
    return list;
}

ItemList<Heel> DataProvider::getHeelsData() { return rewardLayoutList<Heel>("heel_", "Heel"); }
ItemList<Strap> DataProvider::getStrapsData() { return rewardLayoutList<Strap>("straps_", "Strap"); }
ItemList<LegDecoration> DataProvider::getLegDecorationData() {
    return rewardLayoutList<LegDecoration>("decoration_", "Decoration");
}
ItemList<Stocking> DataProvider::getStockingsData() { return numberedList<Stocking>("stocking_", "Stockings", 9); }
ItemList<Adons> DataProvider::getAdonsData() { return numberedList<Adons>("adons_", "Adons", 25); }
