// The leg spa's layout, its tool choice and its navigation.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActionsManager.h"
#include "LegSpaFixture.h"
#include "ShoesMaking.h"
#include "engine/scene/TransitionScene.h"

namespace {

using engine::Sprite;
using engine::Vec2;

// Helpers that look into the opened scene, spa_, by picture file name and by position as a
// fraction of the background size.
class LegSpaSceneTest : public LegSpaFixture {
protected:
    // Finds the one sprite under the background with this picture. The count is an EXPECT because
    // GoogleTest's ASSERT can't be used in a function that returns a value; the caller gets null
    // when there is none and has to check for it.
    Sprite* only(const std::string& file) {
        auto found = sprites(spa_->background, file);
        EXPECT_EQ(found.size(), 1u) << file;
        return found.empty() ? nullptr : found.front();
    }
    void expectAt(const engine::Node* node, float fx, float fy, const std::string& what) {
        ASSERT_NE(node, nullptr) << what;
        EXPECT_NEAR(node->getPositionX(), fx * bg().width, 1e-3) << what;
        EXPECT_NEAR(node->getPositionY(), fy * bg().height, 1e-3) << what;
    }
    // The pictures of all tools now on the background, found by their folder: rfind with position
    // 0 matches at the start of the string only. More than one entry means that an earlier tool
    // was left behind.
    std::vector<std::string> toolPictures() {
        std::vector<std::string> out;
        for (const auto& child : spa_->background->getChildren())
            if (pictureOf(child.get()).rfind("3_LegSpaScene/Tools/", 0) == 0) out.push_back(pictureOf(child.get()));
        return out;
    }
    // Goes by the effect id that SoundManager holds for the voice, so clicks and loops playing at
    // the same time don't count. Gives an empty string once that effect is no longer playing.
    std::string voicePlaying() {
        for (const auto& e : audio().getPlayingEffects())
            if (e.id == SoundManager::sharedSoundManager()->voiceEffectId) return e.file;
        return "";
    }
};

TEST_F(LegSpaSceneTest, LaysOutTheGirlTheTreatmentPicturesTheHitLayersAndTheTub) {
    EXPECT_EQ(pictureOf(spa_->background), "3_LegSpaScene/background.png");
    EXPECT_EQ(bg(), spa_->background->getContentSize());

    Sprite* girl = spa_->getGirl();
    ASSERT_NE(girl, nullptr);
    EXPECT_EQ(pictureOf(girl), "Grid/Characters/Character_2/leg_spa.png");
    // The girl stands half her own width in from the right edge, so the expected position follows
    // the picture's size and not a fixed fraction.
    EXPECT_FLOAT_EQ(girl->getPositionX(), bg().width - girl->getContentSize().width / 2);
    EXPECT_FLOAT_EQ(girl->getPositionY(), 0.5f * bg().height);
    EXPECT_EQ(girl->getZOrder(), 0);

    struct Picture {
        Sprite* sprite;
        const char* file;
        int z;
        int opacity;
    } pictures[] = {
        {spa_->getHairLeg(), "3_LegSpaScene/hair_leg.png", 7, 255},
        {spa_->getDropLeg(), "3_LegSpaScene/drop_leg.png", 8, 0},
        {spa_->getScrubLeg(), "3_LegSpaScene/scrub_leg.png", 5, 0},
        {spa_->getSoapLeg(), "3_LegSpaScene/soap_leg.png", 9, 0},
        {spa_->getDirtLeg(), "3_LegSpaScene/dirt_leg.png", 4, 255},
        {spa_->getCreamLeg(), "3_LegSpaScene/cream_leg.png", 6, 0},
    };
    // All six pictures share one position and are told apart by z-order and opacity. The hair and
    // the dirt start at 255, the other four at 0 yet still visible as nodes, so the treatment
    // reveals or removes them through opacity alone.
    for (const auto& p : pictures) {
        ASSERT_NE(p.sprite, nullptr) << p.file;
        EXPECT_EQ(pictureOf(p.sprite), p.file);
        EXPECT_EQ(p.sprite->getParent(), spa_->background) << p.file;
        EXPECT_EQ(p.sprite->getZOrder(), p.z) << p.file;
        EXPECT_EQ(p.sprite->getOpacity(), p.opacity) << p.file;
        EXPECT_TRUE(p.sprite->isVisible()) << p.file;
        expectAt(p.sprite, 0.645f, 0.455f, p.file);
    }

    struct Layer {
        const char* file;
        float x, y;
    } layers[] = {
        {"3_LegSpaScene/Layers/layer_1.png", 0.75f, 0.44f},  {"3_LegSpaScene/Layers/layer_2.png", 0.67f, 0.57f},
        {"3_LegSpaScene/Layers/layer_3.png", 0.65f, 0.475f}, {"3_LegSpaScene/Layers/layer_4.png", 0.62f, 0.43f},
        {"3_LegSpaScene/Layers/layer_4.png", 0.58f, 0.37f},  {"3_LegSpaScene/Layers/layer_5.png", 0.54f, 0.29f},
    };
    const auto& hit = spa_->getHitLayers();
    ASSERT_EQ(hit.size(), 6u);
    // Compared by index, so the order of the layers counts. Five files make six layers:
    // layer_4.png is used twice, at different points.
    for (size_t i = 0; i < hit.size(); ++i) {
        EXPECT_EQ(pictureOf(hit[i]), layers[i].file) << i;
        EXPECT_EQ(hit[i]->getParent(), spa_->background) << i;
        EXPECT_EQ(hit[i]->getZOrder(), 15) << i;
        EXPECT_EQ(hit[i]->getOpacity(), 0) << i;
        expectAt(hit[i], layers[i].x, layers[i].y, layers[i].file);
    }

    // The tub shares the girl's z-order and is drawn over her, having come later.
    Sprite* tub = only("3_LegSpaScene/tub.png");
    expectAt(tub, 0.6f, 0.15f, "tub");
    // Needed although expectAt has checked for null: the ASSERT in there leaves only expectAt, and
    // this test would go on to use the pointer.
    ASSERT_NE(tub, nullptr);
    EXPECT_EQ(tub->getZOrder(), 0);
    // Puts the children in drawing order before their indexes are compared. With z-order 0 for
    // both the girl and the tub, only the order of arrival separates them.
    spa_->background->sortAllChildren();
    const auto& kids = spa_->background->getChildren();
    // A node that isn't found gets the number of children, so a missing girl fails the comparison
    // below.
    auto indexOf = [&](const engine::Node* n) {
        for (size_t i = 0; i < kids.size(); ++i)
            if (kids[i].get() == n) return i;
        return kids.size();
    };
    EXPECT_LT(indexOf(girl), indexOf(tub));

    EXPECT_EQ(spa_->getMode(), LegSpaScene::kModeNone);
    EXPECT_EQ(spa_->getTool(), nullptr);
    EXPECT_FALSE(spa_->isCreamed());
    EXPECT_FALSE(spa_->isScrubbed());
}

TEST_F(LegSpaSceneTest, PlacesThePaletteAndTheButtonRow) {
    const auto win = director().getWinSize();
    PopupLayer* palette = spa_->getPalette();
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->getParent(), spa_);
    EXPECT_EQ(palette->getZOrder(), 250);
    EXPECT_FLOAT_EQ(palette->getPositionX(), 0.3f * win.width);
    ASSERT_EQ(palette->getItems().size(), 6u);
    // The same object, not an equal one: the palette offers the game's own spaButtons.
    EXPECT_EQ(palette->getItems()[0].get(), game().spaButtons[0].get());

    const float bh = bg().height;
    for (auto* b : {spa_->cameraButton, spa_->menuButton, spa_->homeButton, spa_->soundButton, spa_->replayButton}) {
        ASSERT_NE(b, nullptr);
        EXPECT_FLOAT_EQ(b->getPositionY(), 0.85f * bh);
    }
    ASSERT_NE(spa_->backButton, nullptr);
    ASSERT_NE(spa_->nextButton, nullptr);
    EXPECT_FLOAT_EQ(spa_->backButton->getPositionX(), 0.11f * win.width);
    EXPECT_FLOAT_EQ(spa_->backButton->getPositionY(), 0.8f * bh);
    EXPECT_FLOAT_EQ(spa_->nextButton->getPositionX(), 0.89f * win.width);
    EXPECT_FLOAT_EQ(spa_->nextButton->getPositionY(), 0.8f * bh);
    // Back and next exist from the start but are hidden, so code that wants to offer them changes
    // their visibility.
    EXPECT_FALSE(spa_->backButton->isVisible());
    EXPECT_FALSE(spa_->nextButton->isVisible());
}

// The tools are chosen one after another in the same scene, so from the second case on this also
// checks that the new choice replaces the tool and the voice of the one before.
TEST_F(LegSpaSceneTest, EveryToolFliesInWithItsAnchorAndVoiceOver) {
    struct Case {
        Tool tool;
        int mode;
        const char* picture;
        const char* voiceOver;
        Vec2 anchor;
    } cases[] = {
        {kCream, LegSpaScene::kModeCream, "3_LegSpaScene/Tools/tool_cream.png", "Sounds/vo_cream.wav", {0.5f, 0.5f}},
        {kRazor, LegSpaScene::kModeRazor, "3_LegSpaScene/Tools/tool_razor.png", "Sounds/vo_razor.wav", {0.5f, 0.5f}},
        {kScrub, LegSpaScene::kModeScrub, "3_LegSpaScene/Tools/tool_scrub.png", "Sounds/vo_scrub.wav", {0.5f, 0.5f}},
        {kShower,
         LegSpaScene::kModeShower,
         "3_LegSpaScene/Tools/tool_shower.png",
         "Sounds/vo_shower.wav",
         {0.5f, 0.8f}},
        {kSoap, LegSpaScene::kModeSoap, "3_LegSpaScene/Tools/tool_soap.png", "Sounds/vo_soap.wav", {0.5f, 0.5f}},
        {kSponge,
         LegSpaScene::kModeSponge,
         "3_LegSpaScene/Tools/tool_sponge.png",
         "Sounds/vo_spunge.wav",
         {0.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        choose(c.tool);
        Sprite* tool = spa_->getTool();
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(pictureOf(tool), c.picture);
        EXPECT_EQ(toolPictures(), std::vector<std::string>{c.picture});  // the previous tool is gone
        EXPECT_EQ(spa_->getMode(), c.mode);
        EXPECT_EQ(voicePlaying(), c.voiceOver);
        EXPECT_EQ(tool->getAnchorPoint(), c.anchor);
        EXPECT_EQ(tool->getTag(), LegSpaScene::kToolResting);
        EXPECT_EQ(tool->getZOrder(), 11);
        EXPECT_EQ(tool->getParent(), spa_->background);
        // One frame has passed since the choice: the back-in-out ease first pulls it lower.
        EXPECT_NEAR(tool->getPositionX(), 0.5f * bg().width, 1e-3);
        EXPECT_LE(tool->getPositionY(), -0.5f * bg().height);

        // The flight goes from -0.5 to 0.15 of the background height and takes one second. Halfway
        // through, the tool must lie strictly between the two; after the second half it must have
        // arrived exactly.
        wait(0.5);
        EXPECT_GT(tool->getPositionY(), -0.5f * bg().height);
        EXPECT_LT(tool->getPositionY(), 0.15f * bg().height);
        wait(0.5);
        EXPECT_FLOAT_EQ(tool->getPositionX(), 0.5f * bg().width);
        EXPECT_FLOAT_EQ(tool->getPositionY(), 0.15f * bg().height);

        // It wobbles by up to 6 degrees either way, for as long as it lives.
        float low = 0, high = 0;
        // Samples 120 frames, two seconds, to catch both ends of the wobble. The half degree of
        // tolerance allows for the peak falling between two frames.
        for (int i = 0; i < 120; ++i) {
            frames(1);
            low = std::min(low, tool->getRotation());
            high = std::max(high, tool->getRotation());
        }
        EXPECT_NEAR(low, -6.0f, 0.5f);
        EXPECT_NEAR(high, 6.0f, 0.5f);
    }
}

TEST_F(LegSpaSceneTest, ChoosingAnyToolFadesWaterAndCreamAndStopsTheLoops) {
    struct Case {
        Tool held;
        const char* loop;
        Tool next;
    } cases[] = {
        {kShower, "Sounds/shower.wav", kShower},  // the tool already held
        {kCream, "Sounds/cream.wav", kSoap},
        {kRazor, "Sounds/razor.wav", kSponge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.loop);
        take(c.held);
        // The choice itself has started a fade; let it finish, then build the pictures up again.
        wait(2.0);
        // 120 makes the fade easy to read: it takes two seconds, so 60 is left after one second
        // and 0 after two.
        spa_->getDropLeg()->setOpacity(120);
        spa_->getCreamLeg()->setOpacity(120);
        press();
        // Without this check the three "not playing" checks below would also pass if the loop had
        // never started.
        ASSERT_TRUE(isPlaying(c.loop));
        choose(c.next);
        EXPECT_FALSE(isPlaying("Sounds/shower.wav"));
        EXPECT_FALSE(isPlaying("Sounds/cream.wav"));
        EXPECT_FALSE(isPlaying("Sounds/razor.wav"));
        wait(1.0);
        EXPECT_NEAR(spa_->getDropLeg()->getOpacity(), 60, 2);
        EXPECT_NEAR(spa_->getCreamLeg()->getOpacity(), 60, 2);
        wait(1.0);
        EXPECT_EQ(spa_->getDropLeg()->getOpacity(), 0);
        EXPECT_EQ(spa_->getCreamLeg()->getOpacity(), 0);
        release();
    }
}

// What to do is said on arrival, after the line still playing from the
// girl's choice; the first tool's name cuts it off.
TEST_F(LegSpaSceneTest, ArrivingSaysWhatToDoOnceTheLineBeforeHasEnded) {
    // The scene opened by the fixture has no earlier line to wait for, so the guidance is already
    // playing when the test begins.
    EXPECT_EQ(voicePlaying(), "Sounds/vo_guide_spa.wav") << "nothing played before: at once";

    SoundManager::sharedSoundManager()->playSelect();  // a stand-in of three seconds
    openSpa();
    EXPECT_EQ(voicePlaying(), "Sounds/select.wav");
    // The two waits close in on the change: at 2.4 seconds the old line is still heard, and at 2.6
    // the guidance has taken its place.
    wait(2.4);
    EXPECT_EQ(voicePlaying(), "Sounds/select.wav");
    wait(0.2);
    EXPECT_EQ(voicePlaying(), "Sounds/vo_guide_spa.wav");

    choose(kRazor);
    EXPECT_EQ(voicePlaying(), "Sounds/vo_razor.wav");
    EXPECT_FALSE(isPlaying("Sounds/vo_guide_spa.wav"));
}

// The back key must not leave this scene. The wait of one second gives a scene change time to
// show; then the running scene must be the same object, with none queued and no request to end the
// game.
TEST_F(LegSpaSceneTest, TheBackKeyOnlyClicks) {
    engine::Scene* before = running();
    backKey();
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    wait(1.0);
    EXPECT_EQ(running(), before);
    EXPECT_EQ(director().getNextScene(), nullptr);
    EXPECT_FALSE(director().isEndRequested());
}

TEST_F(LegSpaSceneTest, TheNextButtonClicksAndLeadsOn) {
    // Shows the button directly, without going through the treatment, which has its own tests.
    spa_->showNextScene();
    ASSERT_TRUE(spa_->nextButton->isVisible());
    // Silences everything first, so the click heard next belongs to the tap.
    audio().stopAllEffects();
    tap(spa_->nextButton);
    EXPECT_TRUE(isPlaying("Sounds/click.wav"));
    // A frame for the scene change to begin, then a second for the transition, before the new
    // scene is looked up.
    frames(1);
    wait(1.0);
    EXPECT_NE(first<ShoesMaking>(running()), nullptr);
}

}  // namespace
