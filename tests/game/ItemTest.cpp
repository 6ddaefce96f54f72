/*
 * Checks how the item classes turn their creation arguments into picture file names, and that
 * create() stores those arguments in the item's fields. The first test builds items of seven
 * classes and compares their name getters with literal paths, the second looks at an item created
 * without arguments, and the third builds a copy field by field. Nothing is drawn and no picture
 * is asked for by these names, so a wrong path shows up here as a plain string difference.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Adons.h"
#include "Button.h"
#include "Character.h"
#include "GameFixture.h"
#include "Heel.h"
#include "LegDecoration.h"
#include "Stocking.h"
#include "Strap.h"

namespace {

using ItemTest = GameFixture;

// The girl shows which argument goes into the path: her first argument is "butterfly", but the
// folder is Character_2, from the third argument "2". For the heel, strap, adon, decoration and
// stocking the first and third arguments are equal, so those rows pin down the folder and the
// suffix but not which argument was used.
TEST_F(ItemTest, EveryPictureNameOperationFillsItsPattern) {
    auto* girl = Character::create("butterfly", "Character", "2", false, 0, "", 0, 1);
    auto* tool = Button::create("1", "button", "cream", false, 0, "", 0, 0, {});
    auto* heel = Heel::create("heel_4", "Heel", "heel_4", true, 0, "", 0, 0, {});
    auto* strap = Strap::create("straps_4", "Strap", "straps_4", true, 0, "", 0, 0, {});
    auto* adon = Adons::create("adons_3", "Adons", "adons_3", false, 0, "", 0, 0, {});
    auto* deco = LegDecoration::create("decoration_1", "Decoration", "decoration_1", false, 0, "", 0, 0, {});
    auto* stocking = Stocking::create("stocking_7", "Stockings", "stocking_7", false, 0, "", 0, 0, {});

    // The getters run while the table is being built, so a row holds two finished strings. An
    // empty expected string, as for the button and the stocking, means that the class has no
    // in-game picture name of its own to offer.
    struct Case {
        std::string actual, expected;
    } cases[] = {
        {girl->getGridImageName(), "Grid/Characters/Character_2/selection.png"},
        {girl->getInGameImageName(), "Grid/Characters/Character_2/selection.png"},
        {girl->getLegSpaImageName(), "Grid/Characters/Character_2/leg_spa.png"},
        {girl->getShoeImageName(), "Grid/Characters/Character_2/shoe.png"},
        {girl->getStockingGirlImageName(), "Grid/Characters/Character_2/girl.png"},
        {girl->getStockingGirl_Back_ImageName(), "Grid/Characters/Character_2/girl_back.png"},
        {girl->getEndImageName(), "Grid/Characters/Character_2/end.png"},
        {girl->getEndBodyImageName(), "Grid/Characters/Character_2/end_body.png"},
        {tool->getGridImageName(), "Grid/GridButtons/button_cream.png"},
        {tool->getInGameImageName(), ""},
        {heel->getGridImageName(), "4_ShoesMaker/grid_items/heels/heel_4_grid.png"},
        {heel->getInGameImageName(), "4_ShoesMaker/grid_items/heels/heel_4.png"},
        {heel->getStockingHeelImageName(), "4_ShoesMaker/grid_items/heels/heel_4_stocking.png"},
        {strap->getGridImageName(), "4_ShoesMaker/grid_items/straps/straps_4_grid.png"},
        {strap->getInGameImageName(), "4_ShoesMaker/grid_items/straps/straps_4.png"},
        {strap->getStockingStrapImageName(), "4_ShoesMaker/grid_items/straps/straps_4_stocking.png"},
        {adon->getGridImageName(), "4_ShoesMaker/grid_items/adons/adons_3_grid.png"},
        {adon->getInGameImageName(), "4_ShoesMaker/grid_items/adons/adons_3.png"},
        {deco->getGridImageName(), "5_StockingScene/leg_decorations/decoration_1_grid.png"},
        {deco->getInGameImageName(), "5_StockingScene/leg_decorations/decoration_1.png"},
        {stocking->getGridImageName(), "5_StockingScene/stockings/stocking_7_grid.png"},
        {stocking->getInGameImageName(), ""},
        {stocking->getGirl_first_InGameImageName(), "5_StockingScene/stockings/girl_1/stocking_7.png"},
        {stocking->getGirl_second_InGameImageName(), "5_StockingScene/stockings/girl_2/stocking_7.png"},
    };
    // EXPECT rather than ASSERT lets the loop go on after a mismatch, so one run reports every
    // wrong name.
    for (const auto& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST_F(ItemTest, PlainCreateGivesEmptyFieldsAndTheBaseNamesAreEmpty) {
    auto* item = BaseItem::create();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, "");
    EXPECT_EQ(item->imageName, "");
    EXPECT_FALSE(item->isLocked);
    EXPECT_EQ(item->getGridImageName(), "");
    EXPECT_EQ(item->getInGameImageName(), "");
    EXPECT_EQ(Adons::create()->getPosition(), engine::Vec2(0, 0));
}

// The arguments differ from the empty defaults, and the two integers differ from each other (7 and
// 9), so a field that is dropped or swapped fails. 2.5f is exact in binary, which makes the plain
// equality on extraValue sound.
TEST_F(ItemTest, FullCreateCopiesEveryFieldAndTheCopyHasItsOwnPosition) {
    auto* original = Adons::create("adons_5", "Adons", "adons_5", true, 2.5f, "extra", 7, 9, {0, 0});
    auto* copy =
        Adons::create(original->name, original->typeName, original->imageName, original->isLocked, original->extraValue,
                      original->extraText, original->extraIntA, original->extraIntB, {120, 340});
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->name, original->name);
    EXPECT_EQ(copy->typeName, original->typeName);
    EXPECT_EQ(copy->imageName, original->imageName);
    EXPECT_EQ(copy->isLocked, original->isLocked);
    EXPECT_EQ(copy->extraValue, original->extraValue);
    EXPECT_EQ(copy->extraText, original->extraText);
    EXPECT_EQ(copy->extraIntA, original->extraIntA);
    EXPECT_EQ(copy->extraIntB, original->extraIntB);
    EXPECT_EQ(copy->getPosition(), engine::Vec2(120, 340));
    // Moving the copy after the comparison shows that the two items share no position: the
    // original must still be at (0, 0).
    copy->setPosition({1, 2});
    EXPECT_EQ(original->getPosition(), engine::Vec2(0, 0));
}

}  // namespace
