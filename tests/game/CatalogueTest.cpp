/*
 * Checks the built-in item catalogue against tables written out in the test, then the game manager
 * that holds the same lists. Each list from DataProvider is flattened into plain rows by entries()
 * and compared row by row, so order counts as much as content. The expected rows of the regular
 * lists come from rewardLayout() and numbered(), while the irregular ones are spelled out. Further
 * tests cover the extra fields, the positions, the independence of two calls and the manager's
 * start state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DataProvider.h"
#include "GameFixture.h"
#include "GameManager.h"

namespace {

// Holds copies of the four compared fields, so the rows stay valid after the temporary list they
// were read from is gone.
struct Entry {
    std::string name, typeName, imageName;
    bool locked;
};

// A template because the lists hold different item types; each type needs only these four members.
// The order of the list is kept.
template <class T>
std::vector<Entry> entries(const ItemList<T>& list) {
    std::vector<Entry> out;
    for (const auto& item : list) out.push_back({item->name, item->typeName, item->imageName, item->isLocked});
    return out;
}

// The shared layout of heels, straps and leg decorations: 4..9 locked, then 1..3.
std::vector<Entry> rewardLayout(const std::string& stem, const std::string& typeName) {
    // Name and image are the same text. The stem "heel_" gives heel_4 to heel_9 locked at indices
    // 0 to 5, then heel_1 to heel_3 unlocked at indices 6 to 8.
    std::vector<Entry> out;
    for (int n : {4, 5, 6, 7, 8, 9})
        out.push_back({stem + std::to_string(n), typeName, stem + std::to_string(n), true});
    for (int n : {1, 2, 3}) out.push_back({stem + std::to_string(n), typeName, stem + std::to_string(n), false});
    return out;
}

// Counts from 1 up to and including count, with nothing locked: "stocking_" and 9 give stocking_1
// to stocking_9. A count of 0 gives an empty list.
std::vector<Entry> numbered(const std::string& stem, const std::string& typeName, int count) {
    std::vector<Entry> out;
    for (int n = 1; n <= count; ++n)
        out.push_back({stem + std::to_string(n), typeName, stem + std::to_string(n), false});
    return out;
}

void expectEntries(const std::vector<Entry>& actual, const std::vector<Entry>& expected, const char* list) {
    // A wrong size ends only this helper, not the calling test, so the remaining lists are still
    // compared. It also keeps actual[i] within range below.
    ASSERT_EQ(actual.size(), expected.size()) << list;
    for (size_t i = 0; i < expected.size(); ++i) {
        // The helper is shared by all lists, so the trace is what tells which list and row a
        // failure belongs to.
        SCOPED_TRACE(std::string(list) + " index " + std::to_string(i));
        EXPECT_EQ(actual[i].name, expected[i].name);
        EXPECT_EQ(actual[i].typeName, expected[i].typeName);
        EXPECT_EQ(actual[i].imageName, expected[i].imageName);
        EXPECT_EQ(actual[i].locked, expected[i].locked);
    }
}

// Every entry carries the neutral extra values; only the girls have extraIntB 1.
template <class T>
void expectExtras(const ItemList<T>& list, int extraIntB) {
    // An empty list would pass without a single check; the sizes are pinned by the catalogue order
    // test.
    for (const auto& item : list) {
        EXPECT_EQ(item->extraValue, 0.0f) << item->name;
        EXPECT_EQ(item->extraText, "") << item->name;
        EXPECT_EQ(item->extraIntA, 0) << item->name;
        EXPECT_EQ(item->extraIntB, extraIntB) << item->name;
    }
}

template <class T>
void expectAtOrigin(const ItemList<T>& list) {
    for (const auto& item : list) EXPECT_EQ(item->getPosition(), engine::Vec2(0, 0)) << item->name;
}

using CatalogueTest = GameFixture;

TEST_F(CatalogueTest, EveryListHasItsEntriesInCatalogueOrder) {
    // Both girls share name and type, so the image name "1" or "2" is what tells the rows apart.
    expectEntries(entries(DataProvider::getCharactersData()),
                  {{"butterfly", "Character", "1", false}, {"butterfly", "Character", "2", false}}, "characters");
    expectEntries(entries(DataProvider::getSpaButtonsData()),
                  {{"1", "button", "cream", false},
                   {"2", "button", "razor", false},
                   {"3", "button", "scrub", false},
                   {"4", "button", "shower", false},
                   {"5", "button", "soap", false},
                   {"6", "button", "sponge", false}},
                  "spa tools");
    expectEntries(entries(DataProvider::getHeelsData()), rewardLayout("heel_", "Heel"), "heels");
    expectEntries(entries(DataProvider::getStrapsData()), rewardLayout("straps_", "Strap"), "straps");
    expectEntries(entries(DataProvider::getLegDecorationData()), rewardLayout("decoration_", "Decoration"),
                  "leg decorations");
    expectEntries(entries(DataProvider::getStockingsData()), numbered("stocking_", "Stockings", 9), "stockings");
    expectEntries(entries(DataProvider::getAdonsData()), numbered("adons_", "Adons", 25), "add-ons");
}

TEST_F(CatalogueTest, ExtraValuesAndPositionsAreNeutral) {
    expectExtras(DataProvider::getCharactersData(), 1);
    expectExtras(DataProvider::getSpaButtonsData(), 0);
    expectExtras(DataProvider::getHeelsData(), 0);
    expectExtras(DataProvider::getStrapsData(), 0);
    expectExtras(DataProvider::getLegDecorationData(), 0);
    expectExtras(DataProvider::getStockingsData(), 0);
    expectExtras(DataProvider::getAdonsData(), 0);
    expectAtOrigin(DataProvider::getSpaButtonsData());
    expectAtOrigin(DataProvider::getHeelsData());
    expectAtOrigin(DataProvider::getAdonsData());
    expectAtOrigin(DataProvider::getStockingsData());
}

TEST_F(CatalogueTest, BuildersMakeFreshItemsEachCall) {
    auto first = DataProvider::getHeelsData();
    auto second = DataProvider::getHeelsData();
    // Index 0 is heel_4, which starts locked. If both calls shared their items, unlocking it in
    // the first list would unlock it in the second too.
    first[0]->isLocked = false;
    EXPECT_TRUE(second[0]->isLocked);
    EXPECT_NE(first[0].get(), second[0].get());
}

TEST_F(CatalogueTest, GameManagerHoldsTheListsWithEighteenLockedItemsAndTheSecondGirl) {
    auto* gm = GameManager::sharedGameManager();
    EXPECT_EQ(gm->characters.size(), 2u);
    EXPECT_EQ(gm->spaButtons.size(), 6u);
    EXPECT_EQ(gm->adons.size(), 25u);
    EXPECT_EQ(gm->heels.size(), 9u);
    EXPECT_EQ(gm->straps.size(), 9u);
    EXPECT_EQ(gm->legDecorations.size(), 9u);
    EXPECT_EQ(gm->stockings.size(), 9u);
    // Both pointers are asserted before the lines below dereference them, so a missing player
    // fails the test instead of crashing it.
    ASSERT_TRUE(gm->player);
    ASSERT_NE(gm->player->selectedCharacter, nullptr);
    // Compares addresses: the player points at the manager's own item at index 1, not at an equal
    // copy.
    EXPECT_EQ(gm->player->selectedCharacter, gm->characters[1].get());
    EXPECT_EQ(gm->player->selectedCharacter->imageName, "2");
    EXPECT_FALSE(gm->player->showShareButton);
    EXPECT_TRUE(gm->player->placedAdons.empty());
    EXPECT_EQ(gm->player->selectedHeel, nullptr);
    EXPECT_EQ(gm->player->selectedStocking, nullptr);
}

TEST_F(CatalogueTest, GameManagerStartValues) {
    auto* gm = GameManager::sharedGameManager();
    EXPECT_EQ(gm->brand, 2);
    EXPECT_EQ(gm->orientation, 1);
    EXPECT_EQ(gm->houseBannerPosition, 1);
    EXPECT_TRUE(gm->isSignInDisabled);
    EXPECT_FALSE(gm->showPlayGameScene);
    EXPECT_FALSE(gm->isRequestPending);
    EXPECT_EQ(gm->server, nullptr);
}

}  // namespace
