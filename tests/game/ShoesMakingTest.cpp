/*
 * Runs the shoe-making screen the way a player would, with taps, drags and stepped time, and
 * checks three kinds of result: the choices kept in the player, the pictures on the shoe and the
 * recorded sounds and events. A test starts the screen, lets the row of boxes slide in, then taps
 * boxes by their index in the grid, which matches the index in the catalogue list. Choices live in
 * the player while the pictures belong to the scene, so many checks compare the two. The last test
 * also renders frames and compares pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DressingSceneFixture.h"
#include "ShoesMaking.h"
#include "StockingScene.h"

namespace {

using engine::MenuItem;
using engine::Sprite;
using engine::Vec2;

// Adds shorthands for this one screen to the shared fixture. The screen opens on the heels, so a
// test that needs straps or add-ons has to go through tapCategory first.
class ShoesMakingTest : public DressingSceneFixture {
protected:
    // Returns the screen with its first row at rest. Until the slide ends the row's menu is far to
    // the left, below x = -1000, so a box is not yet where a tap should find it. Tests that look
    // at the opening moment call start directly instead.
    ShoesMaking* startShoes() {
        ShoesMaking* shoes = start<ShoesMaking>();
        wait(ItemGrid::kSlideInSeconds);  // the grid's row slides in
        return shoes;
    }
    // The base class name is spelled out because this overload hides the inherited one; an
    // unqualified call with a grid would not compile. The grid is fetched anew on each call, so
    // the index always refers to the row now shown.
    void tapBox(ShoesMaking* shoes, size_t index) { DressingSceneFixture::tapBox(shoes->getGrid(), index); }
    // Taps a category button and lets the new row slide in; returns the voice
    // line that sounded right after the tap.
    std::string tapCategory(ShoesMaking* shoes, const std::string& picture) {
        // A missing button comes back as text instead of a crash, so the caller's comparison with
        // the expected voice line fails and names the picture that was not found.
        auto* category = button(shoes, picture);
        if (!category) return "no button " + picture;
        tap(category);
        std::string voiceOver = voiceOverPlaying();
        wait(ItemGrid::kSlideInSeconds);
        return voiceOver;
    }
    // World position of the background's centre, where a tapped add-on lands. It is in world
    // coordinates because drags and pixel reads take those, while the positions of placed add-ons
    // are relative to the background.
    Vec2 middle(ShoesMaking* shoes) {
        engine::Size b = shoes->backgroundSize;
        return shoes->background->convertToWorldSpace({0.5f * b.width, 0.5f * b.height});
    }
};

TEST_F(ShoesMakingTest, SetUpClearsTheChoicesAndTheShoeShowsTheFirstHeelAndStrap) {
    // Every choice is filled in before the screen starts. On a player with nothing chosen, the
    // null and empty checks further down would pass even if the screen cleared nothing.
    Player& p = player();
    p.selectedHeel = game().heels[7];
    p.selectedStrap = game().straps[7];
    p.selectedStocking = game().stockings[0];
    p.selectedLegDecoration = game().legDecorations[7];
    p.placedAdons.emplace_back(Adons::create());

    ShoesMaking* shoes = start<ShoesMaking>();
    ASSERT_NE(shoes, nullptr);
    EXPECT_EQ(voiceOverPlaying(), "Sounds/vo_select_heel.wav");
    wait(ItemGrid::kSlideInSeconds);
    EXPECT_EQ(p.selectedHeel, nullptr);
    EXPECT_EQ(p.selectedStrap, nullptr);
    EXPECT_EQ(p.selectedStocking, nullptr);
    EXPECT_EQ(p.selectedLegDecoration, nullptr);
    EXPECT_TRUE(p.placedAdons.empty());

    Sprite* girl = shoes->getGirl();
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(girl->getPictureName(), "Grid/Characters/Character_2/shoe.png");
    // She hangs from the top edge of the background.
    EXPECT_FLOAT_EQ(girl->getPositionY() + girl->getContentSize().height / 2, shoes->backgroundSize.height);
    // The shoe shows the first heel and the first strap although both selections are null: these
    // are only the starting look, and they don't count as choices, so the next button stays
    // hidden.
    EXPECT_EQ(pictureNamesIn(girl), (std::vector<std::string>{game().heels[0]->getInGameImageName(),
                                                              game().straps[0]->getInGameImageName()}));
    EXPECT_EQ(shoes->getCategory(), ShoesMaking::kHeels);
    EXPECT_FALSE(shoes->nextButton->isVisible());
    EXPECT_FALSE(shoes->backButton->isVisible());
}

// The heels come last in the table because the screen opens on them; this way each tap really
// changes the category.
TEST_F(ShoesMakingTest, EachCategoryLaysItsRowFromRightToLeftWithItsNumbers) {
    struct Case {
        const char* button;
        int category;
        std::vector<BaseItem*> items;
        float startFactor, containerFactor, step;
        bool badges;
        const char* voiceOver;
    } cases[] = {
        {"4_ShoesMaker/buttons/button_strap.png", ShoesMaking::kStraps, ItemGrid::itemsOf(game().straps), 1.37f, 1.3f,
         1.17f, true, "Sounds/vo_select_strap.wav"},
        {"4_ShoesMaker/buttons/button_adons.png", ShoesMaking::kAdons, ItemGrid::itemsOf(game().adons), 1.22f, 1.08f,
         1.185f, false, "Sounds/vo_select_addon.wav"},
        {"4_ShoesMaker/buttons/button_heel.png", ShoesMaking::kHeels, ItemGrid::itemsOf(game().heels), 1.0f, 1.2f,
         1.17f, true, "Sounds/vo_select_heel.wav"},
    };
    ShoesMaking* shoes = startShoes();
    ASSERT_NE(shoes, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        EXPECT_EQ(tapCategory(shoes, c.button), c.voiceOver);
        EXPECT_EQ(shoes->getCategory(), c.category);

        const ItemGrid& grid = shoes->getGrid();
        ASSERT_EQ(grid.boxes().size(), c.items.size());
        EXPECT_EQ(grid.items(), c.items);
        // The width of the first item's picture sets the start of the row, whereas the steps
        // further down use each box's own width. With ten heels 90 wide, the row starts at 1.0 *
        // 90 * 10 = 900 and the scroll content is 1.2 * 900 = 1080 wide.
        float w0 = Sprite::create(c.items[0]->getGridImageName())->getContentSize().width;
        float startX = std::trunc(w0 * c.startFactor * static_cast<float>(c.items.size()));
        float panelHeight = grid.panel()->getContentSize().height;
        EXPECT_FLOAT_EQ(grid.scrollView()->getContentSize().width, startX * c.containerFactor);
        EXPECT_FLOAT_EQ(grid.scrollView()->getContentSize().height, panelHeight);
        EXPECT_EQ(grid.menu()->getPosition(), Vec2(0, 0));

        float x = startX;
        for (size_t i = 0; i < grid.boxes().size(); ++i) {
            MenuItem* box = grid.boxes()[i];
            EXPECT_FLOAT_EQ(box->getPositionX(), x) << "box " << i;
            EXPECT_FLOAT_EQ(box->getPositionY(), std::trunc(panelHeight / 2));
            // The position is truncated at every step, not once at the end. For boxes 90 wide and
            // a step of 1.17, x goes 900, 794, 688; a single formula would give 689.4 for the
            // third box and fail the comparison.
            x = std::trunc(x - c.step * box->getContentSize().width);

            EXPECT_EQ(picturesIn(box, c.items[i]->getGridImageName()).size(), 1u) << "box " << i;
            auto locks = picturesIn(box, "Grid/lock.png");
            // Add-ons are expected to carry no lock picture, even where the item itself is marked
            // as locked.
            bool badge = c.badges && c.items[i]->isLocked;
            ASSERT_EQ(locks.size(), badge ? 1u : 0u) << "box " << i;
            if (badge) {
                EXPECT_FLOAT_EQ(locks[0]->getScale(), 0.75f);
            }
        }
        // The first item of the list sits at the right end of the row.
        EXPECT_GT(centreOf(grid.boxes().front()).x, centreOf(grid.boxes().back()).x);
    }
}

TEST_F(ShoesMakingTest, TheRowSlidesInFromTheLeftAndAnOldRowLeavesNoBoxes) {
    ShoesMaking* shoes = start<ShoesMaking>();
    ASSERT_NE(shoes, nullptr);
    engine::Menu* heels = shoes->getGrid().menu();
    EXPECT_LT(heels->getPositionX(), -1000);
    wait(ItemGrid::kSlideInSeconds);
    EXPECT_EQ(heels->getPosition(), Vec2(0, 0));

    ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_strap.png"), "Sounds/vo_select_strap.wav");
    // The grid builds a new menu for each category instead of refilling the old one, so this
    // pointer still refers to the heels' row, now emptied.
    EXPECT_EQ(heels->getChildrenCount(), 0u);
    EXPECT_NE(shoes->getGrid().menu(), heels);
    EXPECT_EQ(shoes->getGrid().menu()->getChildrenCount(), game().straps.size());
}

// Runs once for heels and once for straps, each time on a newly started screen, so the message
// shown in the first pass cannot satisfy the second.
TEST_F(ShoesMakingTest, ALockedHeelOrStrapOnlyShowsTheBonusMessage) {
    for (bool strap : {false, true}) {
        SCOPED_TRACE(strap ? "strap" : "heel");
        ShoesMaking* shoes = startShoes();
        ASSERT_NE(shoes, nullptr);
        if (strap) {
            ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_strap.png"), "Sounds/vo_select_strap.wav");
        }
        Sprite* part = strap ? shoes->getStrapPicture() : shoes->getHeelPicture();
        std::string pictureBefore = part->getPictureName();
        unsigned voiceBefore = voiceId();
        // A precondition for the rest: were the first item unlocked, the tap would choose it and
        // no bonus message would be due.
        ASSERT_TRUE(shoes->getGrid().items()[0]->isLocked);

        // Empties the recorder, so that the events read afterwards can only come from the tap.
        HostRecorder::drain();
        tapBox(shoes, 0);
        EXPECT_TRUE(shoes->isBonusMessageShown);
        EXPECT_NE(shoes->bonusMessage, nullptr);
        EXPECT_EQ(player().selectedHeel, nullptr);
        EXPECT_EQ(player().selectedStrap, nullptr);
        EXPECT_EQ(part->getPictureName(), pictureBefore);
        // An unchanged id means no new voice line was started; comparing file names would miss the
        // same line being played again.
        EXPECT_EQ(voiceId(), voiceBefore);
        EXPECT_TRUE(events().empty());
        EXPECT_FALSE(shoes->nextButton->isVisible());
    }
}

TEST_F(ShoesMakingTest, HeelAndStrapTapsDressTheShoeAndTogetherShowTheNextButton) {
    // The two numbers are used up in order, 5 by the heel tap and 7 by the strap tap. Another draw
    // from this source before or between them could shift which voice lines are heard.
    engine::setRandomSource(engine::sequenceSource({5, 7}));  // vo_ah_3, then vo_ah_2
    ShoesMaking* shoes = startShoes();
    ASSERT_NE(shoes, nullptr);

    size_t heelIndex = firstUnlocked(shoes->getGrid().items());
    Heel* heel = game().heels[heelIndex];
    HostRecorder::drain();
    tapBox(shoes, heelIndex);
    EXPECT_EQ(player().selectedHeel, heel);
    EXPECT_EQ(shoes->getHeelPicture()->getPictureName(), heel->getInGameImageName());
    EXPECT_EQ(shoes->getHeelPicture()->getOpacity(), 255);
    EXPECT_EQ(events(), std::vector<std::string>{"Engagement|Button|Heel"});
    EXPECT_EQ(voiceOverPlaying(), "Sounds/vo_ah_3.wav");
    EXPECT_FALSE(shoes->isBonusMessageShown);
    EXPECT_FALSE(shoes->nextButton->isVisible()) << "a heel alone";
    auto sparkles = particlesIn(shoes->getGirl());
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->getZOrder(), 15);
    EXPECT_FLOAT_EQ(sparkles[0]->getDuration(), 0.2f);

    ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_strap.png"), "Sounds/vo_select_strap.wav");
    // Relies on the strap after the first unlocked one being unlocked too; a locked one would
    // leave the selection null.
    size_t strapIndex = firstUnlocked(shoes->getGrid().items()) + 1;
    Strap* strap = game().straps[strapIndex];
    // Read before the tap, because the button starts to sway as soon as it appears and its resting
    // place could no longer be taken from it.
    Vec2 rest = shoes->nextButton->getPosition();
    tapBox(shoes, strapIndex);
    EXPECT_EQ(player().selectedStrap, strap);
    EXPECT_EQ(player().selectedHeel, heel);
    EXPECT_EQ(shoes->getStrapPicture()->getPictureName(), strap->getInGameImageName());
    // Only the strap event is expected although nothing was drained since the heel tap, so this
    // relies on the earlier events() call having taken the heel event out.
    EXPECT_EQ(events(), std::vector<std::string>{"Engagement|Button|Strap"});
    EXPECT_EQ(voiceOverPlaying(), "Sounds/vo_ah_2.wav");
    ASSERT_TRUE(shoes->nextButton->isVisible());

    // To and fro: out to x + 10 design points in 0.5 s, back in the next 0.5 s.
    frames(30);
    EXPECT_NEAR(shoes->nextButton->getPositionX(), rest.x + GameManager::getWidthAdjustedPoint(10), 0.5f);
    EXPECT_FLOAT_EQ(shoes->nextButton->getPositionY(), rest.y);
    frames(30);
    EXPECT_NEAR(shoes->nextButton->getPositionX(), rest.x, 0.5f);
}

// The next button depends on a heel and a strap both being chosen; add-ons are optional and don't
// count towards it.
TEST_F(ShoesMakingTest, AddOnsAloneNeverShowTheNextButtonAndSendNoEvent) {
    ShoesMaking* shoes = startShoes();
    ASSERT_NE(shoes, nullptr);
    ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_adons.png"), "Sounds/vo_select_addon.wav");
    HostRecorder::drain();
    size_t last = game().adons.size() - 1;
    tapBox(shoes, last);
    tapBox(shoes, last - 1);
    EXPECT_EQ(shoes->getPlacedAdonPictures().size(), 2u);
    EXPECT_EQ(player().placedAdons.size(), 2u);
    EXPECT_FALSE(shoes->nextButton->isVisible());
    EXPECT_TRUE(events().empty());

    // A copy of the catalogue item, placed in the middle; the catalogue's stays at (0, 0).
    Adons* placed = player().placedAdons[0];
    Adons* catalogue = game().adons[last];
    EXPECT_NE(placed, catalogue);
    EXPECT_EQ(placed->name, catalogue->name);
    EXPECT_EQ(placed->imageName, catalogue->imageName);
    // Relative to the background, unlike the result of middle(), because the pictures are children
    // of the background.
    Vec2 centre{0.5f * shoes->backgroundSize.width, 0.5f * shoes->backgroundSize.height};
    EXPECT_EQ(placed->getPosition(), centre);
    EXPECT_EQ(catalogue->getPosition(), Vec2(0, 0));
    EXPECT_EQ(shoes->getPlacedAdonPictures()[0]->getPosition(), centre);
    EXPECT_EQ(shoes->getPlacedAdonPictures()[0]->getParent(), shoes->background);
}

TEST_F(ShoesMakingTest, DraggingPicksTheLatestAddOnAndTheDustbinTakesItAtItsIndex) {
    ShoesMaking* shoes = startShoes();
    ASSERT_NE(shoes, nullptr);
    ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_adons.png"), "Sounds/vo_select_addon.wav");
    size_t last = game().adons.size() - 1;
    for (size_t k = 0; k < 3; ++k) tapBox(shoes, last - k);  // three add-ons on top of each other
    // Both are references, so the sizes and positions checked below follow every drag and the
    // removal. Entry i of one list belongs to entry i of the other, and new add-ons go to the end.
    const auto& pictures = shoes->getPlacedAdonPictures();
    auto& placed = player().placedAdons;
    ASSERT_EQ(pictures.size(), 3u);
    std::string a = game().adons[last]->getInGameImageName();
    std::string c = game().adons[last - 2]->getInGameImageName();
    engine::Size b = shoes->backgroundSize;
    // Turns fractions of the background into a world position, which keeps the drag targets
    // independent of the screen size.
    auto world = [&](float fx, float fy) {
        return shoes->background->convertToWorldSpace({fx * b.width, fy * b.height});
    };

    // The one placed last lies on top and is the one picked up.
    Vec2 aside = world(0.25f, 0.7f);
    drag(middle(shoes), {world(0.4f, 0.6f), aside});
    EXPECT_EQ(pictures[2]->getPosition(), shoes->background->convertToNodeSpace(aside));
    EXPECT_EQ(placed[2]->getPosition(), pictures[2]->getPosition());
    EXPECT_EQ(pictures[0]->getPosition(), pictures[1]->getPosition());

    // At or above 0.82 of the background's height it does not move.
    drag(aside, {world(0.25f, 0.82f), world(0.25f, 0.9f)});
    EXPECT_EQ(pictures[2]->getPosition(), shoes->background->convertToNodeSpace(aside));

    // The middle one now lies on top in the middle: into the dustbin with it.
    Sprite* dustbin = shoes->getDustbin();
    drag(middle(shoes), {middle(shoes) + Vec2(1, 0), centreOf(dustbin)});  // two frames since the throw
    ASSERT_EQ(pictures.size(), 2u);
    ASSERT_EQ(placed.size(), 2u);
    // -1 means that nothing is being dragged. An index left at 1 would now point at the add-on
    // that moved up into the gap.
    EXPECT_EQ(shoes->getDraggedIndex(), -1);
    EXPECT_EQ(picturesIn(shoes->background, game().adons[last - 1]->getInGameImageName()).size(), 0u);
    // The rest stay paired, picture i showing item i where it sits.
    EXPECT_EQ(pictures[0]->getPictureName(), a);
    EXPECT_EQ(placed[0]->getInGameImageName(), a);
    // Removing index 1 of three moves the former index 2 down to 1, so the third add-on is now
    // found here, still at the spot it was dragged to.
    EXPECT_EQ(pictures[1]->getPictureName(), c);
    EXPECT_EQ(placed[1]->getInGameImageName(), c);
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(placed[i]->getPosition(), pictures[i]->getPosition());

    // The dustbin swells, shakes and settles, with a burst of particles.
    auto burst = particlesIn(dustbin);
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0]->getZOrder(), 50);
    EXPECT_FLOAT_EQ(burst[0]->getDuration(), 0.5f);
    EXPECT_EQ(burst[0]->getPosition(), Vec2(dustbin->getContentSize().width / 2, dustbin->getContentSize().height / 2));
    // Frames are 1/60 s: the two already spent in the drag plus these ten make 12, or 0.2 s, when
    // the swelling peaks.
    frames(10);  // 0.2 s
    EXPECT_NEAR(dustbin->getScale(), 1.5f, 0.01f);
    frames(6);  // 0.3 s
    EXPECT_NEAR(dustbin->getRotation(), 20, 0.5f);
    frames(6);  // 0.4 s
    EXPECT_NEAR(dustbin->getRotation(), -20, 0.5f);
    // Brings the total to 44 frames, about 0.73 s, just past the end of the animation, so scale
    // and rotation can be compared with their exact resting values.
    frames(20);  // 0.7 s
    EXPECT_FLOAT_EQ(dustbin->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(dustbin->getRotation(), 0);
}

TEST_F(ShoesMakingTest, TheNextButtonLeadsToTheStockingsAndTheBackKeyOnlyClicks) {
    ShoesMaking* shoes = startShoes();
    ASSERT_NE(shoes, nullptr);
    backKey();
    // Leaves a screen change time to happen; the next button's change further down is checked
    // after only 0.6 s.
    wait(1);
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    EXPECT_EQ(screen<ShoesMaking>(), shoes) << "the back key stays on the shoe making";

    tapBox(shoes, firstUnlocked(shoes->getGrid().items()));
    ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_strap.png"), "Sounds/vo_select_strap.wav");
    tapBox(shoes, firstUnlocked(shoes->getGrid().items()));
    ASSERT_TRUE(shoes->nextButton->isVisible());
    tap(shoes->nextButton);
    wait(0.6);
    ASSERT_NE(screen<StockingScene>(), nullptr);
    EXPECT_NE(player().selectedHeel, nullptr) << "the stockings show what was chosen";
}

}  // namespace

namespace {

using ShoesMakingDrawingTest = ShoesMakingTest;

TEST_F(ShoesMakingDrawingTest, TheChosenHeelAndPlacedAddOnsAreDrawn) {
    startRendering();
    ShoesMaking* shoes = startShoes();
    ASSERT_NE(shoes, nullptr);
    frames(1);
    // The area is measured once, before the heel changes, so both captures cover the same
    // rectangle even if the new picture has another size.
    engine::Rect heelArea = shoes->getHeelPicture()->worldBoundingBox();
    Vec2 middleSpot = middle(shoes);
    auto heelBefore = regionOf(heelArea);
    uint32_t middleBefore = pixelAt(middleSpot);
    EXPECT_TRUE(saveFrame("shoes_making_start"));

    size_t heel = firstUnlocked(shoes->getGrid().items()) + 1;
    tapBox(shoes, heel);
    // Waiting until no particles are left makes sure the changed pixels are due to the heel and
    // not to sparkles over it.
    wait(1.5);  // the sparkles die down
    EXPECT_TRUE(particlesIn(shoes->getGirl()).empty());
    // More than a twentieth of the region has to differ, for example over 200 entries out of 4000,
    // so a few stray pixels are not enough.
    EXPECT_GT(changed(heelBefore, regionOf(heelArea)), heelBefore.size() / 20) << "the heel is drawn anew";

    ASSERT_EQ(tapCategory(shoes, "4_ShoesMaker/buttons/button_adons.png"), "Sounds/vo_select_addon.wav");
    tapBox(shoes, game().adons.size() - 1);
    frames(1);
    EXPECT_NE(pixelAt(middleSpot), middleBefore);
    EXPECT_TRUE(saveFrame("shoes_making_dressed"));
}

}  // namespace
