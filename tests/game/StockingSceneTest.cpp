/*
 * Drives the stocking screen through taps on its item grid and checks the girl's pictures, the
 * player's choices, the voice lines and the reported events. The grid shows stockings first and
 * leg decorations after a tap on the category button, and both kinds must be chosen before the
 * next button appears. Heel and strap come from the player's earlier choices, so tests that need
 * them set them before the scene starts. Taps on the grid follow only after its slide-in time has
 * passed. The last test compares drawn pixels instead of scene objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DressingSceneFixture.h"
#include "EndScene.h"
#include "ShoesMaking.h"
#include "StockingScene.h"

namespace {

using engine::Sprite;
using engine::Vec2;

class StockingSceneTest : public DressingSceneFixture {
protected:
    // Returns once the grid has had time to slide in, so the boxes can be tapped straight away.
    // Tests that need the voice line or the state right at the start call start() themselves.
    StockingScene* startStockings() {
        StockingScene* stockings = start<StockingScene>();
        wait(ItemGrid::kSlideInSeconds);
        return stockings;
    }
    // Switches the grid to the leg decorations; returns the voice line that
    // sounded right after the tap.
    std::string showDecorations(StockingScene* stockings) {
        auto* category = button(stockings, "5_StockingScene/buttons/button_adons.png");
        // This text equals no voice file name, so the caller's comparison fails and prints the
        // reason.
        if (!category) return "no decorations button";
        tap(category);
        // Read before the wait, since the line could be over by the time the grid has slid in.
        std::string voiceOver = voiceOverPlaying();
        wait(ItemGrid::kSlideInSeconds);
        EXPECT_EQ(stockings->getCategory(), StockingScene::kLegDecorations);
        return voiceOver;
    }
    // Looks only at the girl's direct children and recognises a stocking by its picture folder,
    // which covers the sets of both girls. Children that are not sprites are skipped.
    static std::vector<Sprite*> stockingPictures(Sprite* girl) {
        std::vector<Sprite*> found;
        for (const auto& child : girl->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child.get());
            if (sprite && sprite->getPictureName().starts_with("5_StockingScene/stockings/")) found.push_back(sprite);
        }
        return found;
    }
};

TEST_F(StockingSceneTest, TheGirlWearsExactlyTheChosenHeelAndStrap) {
    struct Case {
        Heel* heel;
        Strap* strap;
    } cases[] = {
        {game().heels[6], game().straps[8]},
        {game().heels[7], nullptr},
        {nullptr, game().straps[6]},
        {nullptr, nullptr},
    };
    for (const auto& c : cases) {
        player().selectedHeel = c.heel;
        player().selectedStrap = c.strap;
        StockingScene* stockings = start<StockingScene>();
        ASSERT_NE(stockings, nullptr);
        Sprite* girl = stockings->getGirl();
        ASSERT_NE(girl, nullptr);
        EXPECT_EQ(girl->getPictureName(), "Grid/Characters/Character_2/girl.png");
        engine::Size g = girl->getContentSize();

        // The lists are compared in order: heel, strap, decoration, with a missing choice simply
        // left out. The decoration picture is there from the start, so with neither heel nor strap
        // the list still holds one name.
        std::vector<std::string> expected;
        if (c.heel) expected.push_back(c.heel->getStockingHeelImageName());
        if (c.strap) expected.push_back(c.strap->getStockingStrapImageName());
        expected.push_back(game().legDecorations[0]->getInGameImageName());  // the decoration picture
        EXPECT_EQ(pictureNamesIn(girl), expected);
        if (c.heel) {
            Sprite* heel = picturesIn(girl, c.heel->getStockingHeelImageName())[0];
            EXPECT_FLOAT_EQ(heel->getScale(), 0.63f);
            EXPECT_EQ(heel->getZOrder(), 5);
            // Positions are fractions of the girl's own size: on a picture 400 wide and 1000 high
            // the heel would sit at (124, 130).
            EXPECT_EQ(heel->getPosition(), Vec2(0.31f * g.width, 0.13f * g.height));
        }
        if (c.strap) {
            Sprite* strap = picturesIn(girl, c.strap->getStockingStrapImageName())[0];
            EXPECT_FLOAT_EQ(strap->getScale(), 0.63f);
            EXPECT_EQ(strap->getPosition(), Vec2(0.28f * g.width, 0.18f * g.height));
        }
        // Her back layer is drawn over her.
        auto backs = picturesIn(stockings->background, "Grid/Characters/Character_2/girl_back.png");
        // Exactly one back layer is required before its order is compared with hers.
        ASSERT_EQ(backs.size(), 1u);
        EXPECT_GT(backs[0]->getZOrder(), girl->getZOrder());
    }
}

TEST_F(StockingSceneTest, TheDecorationIsInvisibleUntilTheFirstDecorationTap) {
    engine::setRandomSource(engine::sequenceSource({4}));  // vo_ah_2
    StockingScene* stockings = start<StockingScene>();
    ASSERT_NE(stockings, nullptr);
    EXPECT_EQ(voiceOverPlaying(), "Sounds/vo_select_stocking.wav");
    wait(ItemGrid::kSlideInSeconds);
    Sprite* decoration = stockings->getDecorationPicture();
    ASSERT_NE(decoration, nullptr);
    // The picture already exists but is fully transparent, so the first tap has to change its
    // opacity as well as its image.
    EXPECT_EQ(decoration->getOpacity(), 0);
    EXPECT_EQ(decoration->getZOrder(), 10);

    EXPECT_EQ(showDecorations(stockings), "Sounds/vo_select_lase.wav");
    const ItemGrid& grid = stockings->getGrid();
    // The picture starts out as decoration 0. Going two past the first unlocked box gives at least
    // index 2, so the check on the picture name cannot pass on the starting image.
    size_t index = firstUnlocked(grid.items()) + 2;
    LegDecoration* chosen = game().legDecorations[index];
    // Drops the events reported up to now, the category tap's among them, so that only the
    // decoration tap is compared.
    HostRecorder::drain();
    tapBox(grid, index);
    EXPECT_EQ(player().selectedLegDecoration, chosen);
    EXPECT_EQ(decoration->getOpacity(), 255);
    EXPECT_EQ(decoration->getPictureName(), chosen->getInGameImageName());
    EXPECT_EQ(events(), std::vector<std::string>{"Engagement|Button|Decoration"});
    EXPECT_EQ(voiceOverPlaying(), "Sounds/vo_ah_2.wav");
    EXPECT_FALSE(stockings->nextButton->isVisible()) << "a decoration alone";
}

TEST_F(StockingSceneTest, TwoStockingTapsLeaveOneStockingFromTheGirlsOwnSet) {
    struct Case {
        size_t girl;
        const char* set;
    } cases[] = {{0, "5_StockingScene/stockings/girl_1/"}, {1, "5_StockingScene/stockings/girl_2/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.set);
        // Set before the scene starts, so that it is built for this girl. Index 0 belongs to the
        // folder girl_1 and index 1 to girl_2.
        player().selectedCharacter = game().characters[c.girl];
        StockingScene* stockings = startStockings();
        ASSERT_NE(stockings, nullptr);
        EXPECT_EQ(stockingPictures(stockings->getGirl()).size(), 0u);
        HostRecorder::drain();
        tapBox(stockings->getGrid(), 3);
        tapBox(stockings->getGrid(), 5);

        auto worn = stockingPictures(stockings->getGirl());
        // The second tap must replace the first stocking. If it only added one, two pictures would
        // be found here.
        ASSERT_EQ(worn.size(), 1u);
        EXPECT_EQ(worn[0], stockings->getStockingPicture());
        EXPECT_EQ(worn[0]->getPictureName(), std::string(c.set) + game().stockings[5]->imageName + ".png");
        // The heel has order 5 and the decoration 10, so the stocking lies beneath both.
        EXPECT_EQ(worn[0]->getZOrder(), 0);
        engine::Size g = stockings->getGirl()->getContentSize();
        EXPECT_EQ(worn[0]->getPosition(), Vec2(g.width / 2, g.height / 2));
        EXPECT_EQ(player().selectedStocking, game().stockings[5]);
        // Both taps are reported, although only the second stocking is still worn.
        EXPECT_EQ(events(), (std::vector<std::string>{"Engagement|Button|Stockings", "Engagement|Button|Stockings"}));
    }
}

TEST_F(StockingSceneTest, ALockedDecorationOnlyShowsTheBonusMessage) {
    StockingScene* stockings = startStockings();
    ASSERT_NE(stockings, nullptr);
    ASSERT_EQ(showDecorations(stockings), "Sounds/vo_select_lase.wav");
    const ItemGrid& grid = stockings->getGrid();
    size_t locked = firstLocked(grid.items());
    // Makes sure that a locked box was found before the index is used on the list of boxes.
    ASSERT_LT(locked, grid.items().size());
    EXPECT_EQ(picturesIn(grid.boxes()[locked], "Grid/lock.png").size(), 1u);
    // The line that invited the choice may still be playing, so silence cannot be expected. An
    // unchanged id shows that the tap started no new voice line.
    unsigned voiceBefore = voiceId();
    HostRecorder::drain();

    tapBox(grid, locked);
    EXPECT_TRUE(stockings->isBonusMessageShown);
    EXPECT_EQ(player().selectedLegDecoration, nullptr);
    // Still transparent: a refused tap must not reveal the picture that is waiting on the girl.
    EXPECT_EQ(stockings->getDecorationPicture()->getOpacity(), 0);
    EXPECT_EQ(voiceId(), voiceBefore);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(particlesIn(stockings->getGirl()).empty()) << "no sparkles";
}

TEST_F(StockingSceneTest, AStockingAndADecorationShowTheNextButtonToTheEndScene) {
    StockingScene* stockings = startStockings();
    ASSERT_NE(stockings, nullptr);
    // Taken while the button is still hidden, before it starts to move, as the starting point for
    // the shift measured below.
    Vec2 rest = stockings->nextButton->getPosition();
    EXPECT_EQ(rest, Vec2(0.89f * 768, 0.8f * stockings->backgroundSize.height));
    tapBox(stockings->getGrid(), 0);
    EXPECT_FALSE(stockings->nextButton->isVisible()) << "a stocking alone";
    ASSERT_EQ(showDecorations(stockings), "Sounds/vo_select_lase.wav");
    tapBox(stockings->getGrid(), firstUnlocked(stockings->getGrid().items()));
    ASSERT_TRUE(stockings->nextButton->isVisible());
    frames(30);
    // After 30 frames the button stands ten width-adjusted points to the right of its resting
    // place. The tolerance of half a point allows for rounding in the movement.
    EXPECT_NEAR(stockings->nextButton->getPositionX(), rest.x + GameManager::getWidthAdjustedPoint(10), 0.5f);

    tap(stockings->nextButton);
    // Gives the change of screen time to finish before the new scene is looked up.
    wait(0.6);
    EXPECT_NE(screen<EndScene>(), nullptr);
}

TEST_F(StockingSceneTest, TheBackKeyReturnsToTheShoeMakingWhichClearsTheChoices) {
    // Heel and strap are chosen up front and a stocking is tapped later, so all three choices hold
    // something before the return is expected to clear them.
    player().selectedHeel = game().heels[6];
    player().selectedStrap = game().straps[6];
    StockingScene* stockings = startStockings();
    ASSERT_NE(stockings, nullptr);
    // The button is hidden on this screen, so the way back is tested through the key alone.
    ASSERT_FALSE(stockings->backButton->isVisible());
    tapBox(stockings->getGrid(), 0);
    ASSERT_NE(player().selectedStocking, nullptr);

    backKey();
    wait(0.6);
    EXPECT_NE(screen<ShoesMaking>(), nullptr);
    EXPECT_EQ(player().selectedHeel, nullptr);
    EXPECT_EQ(player().selectedStrap, nullptr);
    EXPECT_EQ(player().selectedStocking, nullptr);
}

}  // namespace

namespace {

using StockingSceneDrawingTest = StockingSceneTest;

TEST_F(StockingSceneDrawingTest, TheStockingAndTheDecorationAreDrawnOnTheGirl) {
    player().selectedHeel = game().heels[6];
    player().selectedStrap = game().straps[7];
    startRendering();
    StockingScene* stockings = startStockings();
    ASSERT_NE(stockings, nullptr);
    frames(1);
    EXPECT_TRUE(saveFrame("stockings_start"));
    engine::Rect leg = stockings->getGirl()->worldBoundingBox();
    engine::Rect decorationArea = stockings->getDecorationPicture()->worldBoundingBox();
    // The picture before the tap, with heel and strap already on, so the later difference comes
    // from the stocking.
    auto legBefore = regionOf(leg);

    tapBox(stockings->getGrid(), 2);
    wait(1.5);  // the sparkles die down
    auto legStocking = regionOf(leg);
    // More than a fiftieth of the area has to change: of 10,000 pixels, at least 201. This keeps a
    // few stray pixels from counting as a stocking.
    EXPECT_GT(changed(legBefore, legStocking), legBefore.size() / 50) << "the stocking is drawn";
    // Taken after the stocking is on and its sparkles are gone, so that neither counts as a change
    // made by the decoration.
    auto decorationBefore = regionOf(decorationArea);

    ASSERT_EQ(showDecorations(stockings), "Sounds/vo_select_lase.wav");
    tapBox(stockings->getGrid(), firstUnlocked(stockings->getGrid().items()));
    wait(1.5);
    decorationArea = stockings->getDecorationPicture()->worldBoundingBox();
    // The limit is a twentieth here, stricter than for the stocking, because the area is the
    // decoration's own box and not the whole girl.
    EXPECT_GT(changed(decorationBefore, regionOf(decorationArea)), decorationBefore.size() / 20)
        << "the decoration shows once chosen";
    EXPECT_TRUE(saveFrame("stockings_dressed"));
}

}  // namespace
