// The leg spa's touch treatment: picking a tool up, rubbing the leg, the
// opacity steps with their snap, hairs, sounds, jets, cancel and completion.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LegSpaFixture.h"
#include "engine/core/Random.h"

namespace {

using engine::Sprite;
using engine::Vec2;

// Drives the treatment through the fixture's touch helpers. Most tests set a picture's opacity by
// hand just before a move and read it straight after, which isolates a single step from the long
// way there.
class LegSpaTreatmentTest : public LegSpaFixture {
protected:
    void TearDown() override {
        // The random source is global to the engine, so the fixed sequence one test installs must
        // not reach the tests after it.
        engine::setRandomSource({});
        LegSpaFixture::TearDown();
    }

    // Whether the picture is drawn (alpha above 0) at a background point.
    static bool drawnAt(const Sprite* picture, Vec2 point) {
        const engine::Pixels& pixels = picture->getTexture()->getPixels();
        // Takes the point from the background's coordinates into the picture's own. The y axis is
        // then turned over, because node coordinates count from the bottom and pixel rows from the
        // top. This relies on one unit of content size being one pixel of the texture.
        const Vec2 local = picture->parentToNodeTransform().apply(point);
        const int px = static_cast<int>(local.x), py = static_cast<int>(picture->getContentSize().height - local.y);
        // Points outside the bitmap count as not drawn, which also keeps alphaAt within its range.
        if (px < 0 || py < 0 || px >= pixels.width() || py >= pixels.height()) return false;
        return pixels.alphaAt(px, py) != 0;
    }

    // The plays of a sound during `action`, seen as new effect ids right after each step.
    int plays(const std::string& file, const std::function<void(const std::function<void()>&)>& action) {
        // Ids already playing go into `before` and are left out of the count. A play that starts
        // and ends between two notes would be missed, so the action has to call the function it is
        // given right after each step.
        std::set<unsigned> before, seen;
        notePlaying(file, before);
        action([&] { notePlaying(file, seen); });
        int n = 0;
        for (unsigned id : seen) n += before.count(id) == 0;
        return n;
    }

    // The whole treatment in an order that leaves the cream faded and the soap on.
    void treatFully() {
        // 102 moves at two per move take the hair from 255 to 0, the last one by the snap. One
        // move each is enough for cream and scrub, and one of the sponge takes the scrub from 2
        // back to 0. The soap comes last: its 102 moves clear the dirt and bring the soap itself
        // to 255, while the tool choices since the cream have faded the cream out.
        stroke(kRazor, 102);
        stroke(kCream, 1);
        stroke(kScrub, 1);
        stroke(kSponge, 1);
        stroke(kSoap, 102);
    }
};

TEST_F(LegSpaTreatmentTest, TouchesDoNothingUntilAToolIsChosen) {
    auto& touches = director().getTouchDispatcher();
    // The guidance may be playing already, so the sounds are compared with this snapshot and not
    // with silence.
    const auto arrival = playingEffects();  // the spoken guidance
    touches.touchBegan(1, world(kKnee));
    touches.touchMoved(1, world(kShin));
    touches.touchEnded(1, world(kShin));
    frames(1);
    EXPECT_EQ(spa_->getHairLeg()->getOpacity(), 255);
    EXPECT_EQ(playingEffects(), arrival);
    EXPECT_FALSE(spa_->nextButton->isVisible());
}

TEST_F(LegSpaTreatmentTest, OnlyATouchOnTheRestingToolPicksItUp) {
    take(kRazor);
    Sprite* tool = spa_->getTool();
    auto& touches = director().getTouchDispatcher();
    // Beside the tool: nothing is held, moves do nothing.
    touches.touchBegan(1, world(tool->getPosition() + Vec2{0, tool->getContentSize().height}));
    touches.touchMoved(1, world(kKnee));
    touches.touchEnded(1, world(kKnee));
    EXPECT_EQ(tool->getTag(), LegSpaScene::kToolResting);
    EXPECT_FLOAT_EQ(tool->getPositionY(), 0.15f * bg().height);
    EXPECT_EQ(spa_->getHairLeg()->getOpacity(), 255);

    // The same tool picked up properly: its tag turns to held, the loop starts and it follows the
    // finger. Letting go undoes the tag and the loop.
    press();
    EXPECT_EQ(tool->getTag(), LegSpaScene::kToolHeld);
    EXPECT_TRUE(isPlaying("Sounds/razor.wav"));
    moveTo(kKnee);
    EXPECT_EQ(tool->getPosition(), kKnee);
    release();
    EXPECT_EQ(tool->getTag(), LegSpaScene::kToolResting);
    EXPECT_FALSE(isPlaying("Sounds/razor.wav"));
}

TEST_F(LegSpaTreatmentTest, TheRazorTakes102MovesAndDropsAHairOnEachButTheLast) {
    // Fixes the draws, repeating 0, 1, 2, so the sideways shift of the first three hairs is known:
    // right, left, none.
    engine::setRandomSource(engine::sequenceSource({0, 1, 2}));
    take(kRazor);
    press();
    // Clears what taking and pressing have started, so a shimmer found later comes from the moves.
    audio().stopAllEffects();
    Sprite* hair = spa_->getHairLeg();
    const float shift = 0.04f * bg().width;
    for (int i = 1; i <= 101; ++i) {
        const Vec2 at = i % 2 ? kKnee : kShin;
        moveTo(at);
        // After move 101 the opacity is 255 - 202 = 53, which still stands. Move 102 would give 51
        // and goes to 0 instead, which is why the last move is checked apart from the loop.
        ASSERT_EQ(hair->getOpacity(), 255 - 2 * i) << "move " << i;
        auto fallen = hairs();
        // A hair lasts about a second and the loop doesn't wait between moves, so all the fallen
        // ones can still be counted.
        ASSERT_EQ(fallen.size(), static_cast<size_t>(i)) << "move " << i;
        if (i <= 3) {
            // Shifted right, left, not at all, by the random draw, at the point as received.
            const float dx[] = {shift, -shift, 0};
            EXPECT_FLOAT_EQ(fallen.back()->getPositionX(), at.x + dx[i - 1]) << "move " << i;
            EXPECT_FLOAT_EQ(fallen.back()->getPositionY(), at.y) << "move " << i;
        }
    }
    EXPECT_TRUE(bursts().empty());
    EXPECT_FALSE(isPlaying("Sounds/shimmer.wav"));

    // The finishing move drops no hair, so the count stays at 101, and fires one sparkle at the
    // centre of the treatment pictures.
    moveTo(kKnee);
    EXPECT_EQ(hair->getOpacity(), 0);
    EXPECT_EQ(hairs().size(), 101u);
    auto burst = bursts();
    ASSERT_EQ(burst.size(), 1u);
    EXPECT_EQ(burst[0]->getPosition(), spa_->getDirtLeg()->getPosition());
    EXPECT_EQ(burst[0]->getZOrder(), 20);
    EXPECT_FLOAT_EQ(burst[0]->getDuration(), 0.2f);
    EXPECT_TRUE(isPlaying("Sounds/shimmer.wav"));

    // Further moves change nothing.
    moveTo(kShin);
    EXPECT_EQ(hair->getOpacity(), 0);
    EXPECT_EQ(hairs().size(), 101u);
    EXPECT_EQ(bursts().size(), 1u);

    // The hairs turn once and fall below the screen, then are gone.
    Sprite* first = hairs().front();
    wait(0.5);
    EXPECT_LT(first->getPositionY(), kKnee.y);
    EXPECT_GT(first->getRotation(), 0.0f);
    wait(0.55);
    EXPECT_TRUE(hairs().empty());
}

TEST_F(LegSpaTreatmentTest, AMoveAtOrAboveTheLineLeavesTheToolWhereItIs) {
    take(kRazor);
    press();
    moveTo(kKnee);
    const int opacity = spa_->getHairLeg()->getOpacity();
    // From 0.82 of the background height upwards a move is ignored altogether: no following, no
    // effect. Below it the move counts, but the tool is held at 0.6 of the height at most, so line
    // - 1 puts it at 0.6 and not just under the line.
    const float line = 0.82f * bg().height;
    moveTo({kShin.x, line});
    EXPECT_EQ(spa_->getTool()->getPosition(), kKnee);
    EXPECT_EQ(spa_->getHairLeg()->getOpacity(), opacity);
    moveTo({kShin.x, line + 100});
    EXPECT_EQ(spa_->getTool()->getPosition(), kKnee);
    // Just below the line the tool follows, clamped into the play area.
    moveTo({kShin.x, line - 1});
    EXPECT_EQ(spa_->getTool()->getPosition(), (Vec2{kShin.x, 0.6f * bg().height}));
}

TEST_F(LegSpaTreatmentTest, EffectsFollowTheDrawnLegAndNothingBesideIt) {
    take(kCream);
    press();
    // The cream suits this scan because it changes just one picture, and a change in its opacity
    // shows that the move had an effect.
    Sprite* cream = spa_->getCreamLeg();
    // The scrub picture covers exactly the bare leg: it stands for the drawn leg.
    const Sprite* leg = spa_->getScrubLeg();
    int onLeg = 0, disagree = 0;
    // An 8 unit grid over the box around the leg: 64 rows of 34 points, 2176 moves in all.
    for (float y = 104; y < 614; y += 8) {
        for (float x = 310; x < 576; x += 8) {
            // A full cream can't rise any further, and a move on the leg would then look like one
            // beside it. Starting again from 0 keeps a step visible.
            if (cream->getOpacity() == 255) cream->setOpacity(0);
            const int before = cream->getOpacity();
            moveTo({x, y});
            const bool effect = cream->getOpacity() != before;
            const bool drawn = drawnAt(leg, {x, y});
            onLeg += drawn;
            disagree += effect != drawn;
        }
    }
    // Guards the ratio below: with hardly any points on the leg, the scan would prove nothing.
    EXPECT_GT(onLeg, 300);
    // Only the leg's very edge may disagree.
    EXPECT_LE(disagree * 20, onLeg) << disagree << " of " << onLeg;

    struct Point {
        Vec2 at;
        bool effect;
    } named[] = {{kKnee, true}, {kShin, true}, {kAnkle, true}, {kBesideKnee, false}, {kOtherLeg, false}};
    for (const auto& p : named) {
        // 100 is far from both ends, so a single step shows as 102 and no snap gets in the way.
        cream->setOpacity(100);
        moveTo(p.at);
        EXPECT_EQ(cream->getOpacity() != 100, p.effect) << p.at.x << "," << p.at.y;
    }
}

TEST_F(LegSpaTreatmentTest, EachToolStepsItsPictures) {
    // `up` and `down` give the picture that a tool builds up and the one it takes away. An empty
    // function means that there is none, and the checks below skip it. They are functions so that
    // the picture is looked up when needed.
    struct Case {
        Tool tool;
        std::function<Sprite*()> up, down;
    } cases[] = {
        {kCream, [&] { return spa_->getCreamLeg(); }, nullptr},
        {kShower, [&] { return spa_->getDropLeg(); }, [&] { return spa_->getSoapLeg(); }},
        {kSoap, [&] { return spa_->getSoapLeg(); }, [&] { return spa_->getDirtLeg(); }},
        {kScrub, [&] { return spa_->getScrubLeg(); }, nullptr},
        {kSponge, nullptr, [&] { return spa_->getScrubLeg(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool);
        take(c.tool);
        press();
        // Set after the pick-up and right before the move, so exactly one step lies between 100
        // and the value read.
        if (c.up) c.up()->setOpacity(100);
        if (c.down) c.down()->setOpacity(100);
        moveTo(kKnee);
        if (c.up) {
            EXPECT_EQ(c.up()->getOpacity(), 102);
        }
        if (c.down) {
            EXPECT_EQ(c.down()->getOpacity(), 98);
        }
        release();
    }
    // The sponge also washes the soap off.
    take(kSponge);
    press();
    spa_->getSoapLeg()->setOpacity(100);
    moveTo(kShin);
    EXPECT_EQ(spa_->getSoapLeg()->getOpacity(), 98);
}

// Steps are two, and the snap depends on the value a step would reach. Going down, 54 stands but
// 52 becomes 0; going up, 202 stands but 204 becomes 255. Reaching an end fires one sparkle, and a
// picture already at its end fires no more.
TEST_F(LegSpaTreatmentTest, OpacitySnapsAtTheEndsWithOneSparkleEach) {
    take(kSoap);
    press();
    Sprite* soap = spa_->getSoapLeg();
    Sprite* dirt = spa_->getDirtLeg();
    soap->setOpacity(198);
    dirt->setOpacity(56);
    moveTo(kKnee);  // 198 → 200, 56 → 54
    EXPECT_EQ(soap->getOpacity(), 200);
    EXPECT_EQ(dirt->getOpacity(), 54);
    moveTo(kShin);  // 200 → 202, 54 → 0 with a sparkle
    EXPECT_EQ(soap->getOpacity(), 202);
    EXPECT_EQ(dirt->getOpacity(), 0);
    EXPECT_EQ(bursts().size(), 1u);
    moveTo(kKnee);  // 202 → 255 with a sparkle; dirt stays at 0
    EXPECT_EQ(soap->getOpacity(), 255);
    EXPECT_EQ(dirt->getOpacity(), 0);
    EXPECT_EQ(bursts().size(), 2u);
    // Both pictures are at their ends now, so the move adds no burst.
    moveTo(kShin);
    EXPECT_EQ(bursts().size(), 2u);
    // A burst is short: it ends and leaves the background.
    wait(2.0);
    EXPECT_TRUE(bursts().empty());
}

TEST_F(LegSpaTreatmentTest, TheScrubSoundPlaysWhileTheScrubBuildsUpAtMostTwiceASecond) {
    take(kScrub);
    press();
    const std::string scrub = "Sounds/scrub.wav";
    // The 29 moves start at frames 0 to 28, all within the half second that the first play blocks,
    // so one play is heard. The two extra frames below bring the time to 31 frames, just over 0.5
    // seconds, and the next move sounds again.
    EXPECT_EQ(plays(scrub,
                    [&](auto note) {
                        for (int i = 0; i < 29; ++i) {  // 0.48 s of moves, one a frame
                            moveTo(i % 2 ? kKnee : kShin);
                            note();
                            frames(1);
                        }
                    }),
              1);
    EXPECT_TRUE(spa_->isScrubbed());
    EXPECT_EQ(plays(scrub,
                    [&](auto note) {
                        frames(2);
                        moveTo(kKnee);
                        note();
                    }),
              1);
    // Built up past 200, the scrub is silent even with the throttle open.
    spa_->getScrubLeg()->setOpacity(200);
    // Longer than the throttle, so the silence that follows is due to the opacity and not to a
    // sound played shortly before.
    wait(0.6);
    EXPECT_EQ(plays(scrub,
                    [&](auto note) {
                        moveTo(kShin);
                        note();
                    }),
              0);
    EXPECT_EQ(spa_->getScrubLeg()->getOpacity(), 202);
    // A move that plays nothing must not start the throttle either.
    EXPECT_FALSE(spa_->isSoundBusy(LegSpaScene::kScrubSound));
}

TEST_F(LegSpaTreatmentTest, TheSoapSoundPlaysWhileTheSoapBuildsUpAtMostTwiceASecond) {
    take(kSoap);
    press();
    const std::string soap = "Sounds/soap.wav";
    EXPECT_EQ(plays(soap,
                    [&](auto note) {
                        // 61 moves and not 60: the last one falls at frame 60, exactly one second
                        // in, and brings the third play.
                        for (int i = 0; i < 61; ++i) {  // one second of moves
                            moveTo(i % 2 ? kKnee : kShin);
                            note();
                            frames(1);
                        }
                    }),
              3);  // at 0, 0.5 and 1.0 s
    // Same limit as for the scrub: from 200 on, a move still builds the soap up but makes no
    // sound.
    spa_->getSoapLeg()->setOpacity(200);
    wait(0.6);
    EXPECT_EQ(plays(soap,
                    [&](auto note) {
                        moveTo(kShin);
                        note();
                    }),
              0);
}

TEST_F(LegSpaTreatmentTest, TheSpongeSoundPlaysOnlyWhileThereIsScrubToWashOff) {
    take(kSponge);
    press();
    const std::string sponge = "Sounds/sponge.wav";
    // With the scrub at 0 there is nothing to wash off, so the sponge moves in silence.
    EXPECT_EQ(plays(sponge,
                    [&](auto note) {
                        moveTo(kKnee);
                        note();
                    }),
              0);
    spa_->getScrubLeg()->setOpacity(56);
    EXPECT_EQ(plays(sponge,
                    [&](auto note) {
                        moveTo(kShin);  // 56 → 54: scrub left to wash off
                        note();
                        moveTo(kKnee);  // throttled
                        note();
                    }),
              1);
    EXPECT_TRUE(spa_->isSoundBusy(LegSpaScene::kSpongeSound));
    wait(0.5);
    EXPECT_FALSE(spa_->isSoundBusy(LegSpaScene::kSpongeSound));
    // The throttle has just been seen to be open, so the silence of the next move comes from the
    // scrub being gone after the step.
    spa_->getScrubLeg()->setOpacity(54);
    EXPECT_EQ(plays(sponge,
                    [&](auto note) {
                        moveTo(kShin);  // 54 → 0: the last of it goes at once, silently
                        note();
                    }),
              0);
    EXPECT_EQ(spa_->getScrubLeg()->getOpacity(), 0);
}

// The jet exists only from the press to the release: the getter gives null before and after, and
// the tool keeps no particle system as a child.
TEST_F(LegSpaTreatmentTest, ShowerAndCreamSprayWhileHeld) {
    struct Case {
        Tool tool;
        const char* loop;
        std::function<engine::ParticleSystem*()> jet;
        const char* plist;
    } cases[] = {
        {kShower, "Sounds/shower.wav", [&] { return spa_->getShowerParticles(); }, "Particles/showerParticle.plist"},
        {kCream, "Sounds/cream.wav", [&] { return spa_->getCreamParticles(); }, "Particles/right_spray.plist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plist);
        take(c.tool);
        EXPECT_EQ(c.jet(), nullptr);
        press();
        engine::ParticleSystem* jet = c.jet();
        ASSERT_NE(jet, nullptr);
        // Loads the same particle file again and compares its texture name and particle limit,
        // which tells the two jets apart without copying numbers into the test.
        engine::Ptr<engine::ParticleSystem> expected = engine::ParticleSystem::create(c.plist);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(jet->getConfig().textureFileName, expected->getConfig().textureFileName);
        EXPECT_EQ(jet->getConfig().maxParticles, expected->getConfig().maxParticles);
        Sprite* tool = spa_->getTool();
        EXPECT_EQ(jet->getParent(), tool);
        EXPECT_EQ(jet->getZOrder(), -1);
        // The jet is a child of the tool, so its place is a fraction of the tool's size and it
        // moves along with it. Its z-order of -1 puts it behind the tool.
        EXPECT_FLOAT_EQ(jet->getPositionX(), 0.85f * tool->getContentSize().width);
        EXPECT_FLOAT_EQ(jet->getPositionY(), 0.9f * tool->getContentSize().height);
        EXPECT_FLOAT_EQ(jet->getScale(), 1.0f / director().getContentScaleFactor());
        EXPECT_TRUE(isPlaying(c.loop));
        rub(10);
        // Particles come with time, so some frames must pass before they can be counted.
        wait(0.2);
        EXPECT_GT(jet->getParticleCount(), 0u);
        release();
        EXPECT_EQ(c.jet(), nullptr);
        EXPECT_TRUE(all<engine::ParticleSystem>(tool).empty());
        EXPECT_FALSE(isPlaying(c.loop));
    }
}

TEST_F(LegSpaTreatmentTest, ACancelRestsTheToolAndStopsAllThreeLoops) {
    for (Tool tool : {kShower, kCream, kRazor, kSoap, kScrub, kSponge}) {
        SCOPED_TRACE(tool);
        take(tool);
        // Leaves silence before the press, so the loops to be stopped come from the press or from
        // the calls below.
        audio().stopAllEffects();
        press();
        // Whatever is held, all three must end: for a tool without a sound of
        // its own, the ones another tool left on.
        SoundManager* sounds = SoundManager::sharedSoundManager();
        if (tool != kShower && tool != kCream && tool != kRazor) {
            sounds->playShower();
            sounds->playCream();
            sounds->playRazor();
        }
        moveTo(kKnee);
        cancel();
        EXPECT_EQ(spa_->getTool()->getTag(), LegSpaScene::kToolResting);
        EXPECT_FALSE(isPlaying("Sounds/shower.wav"));
        EXPECT_FALSE(isPlaying("Sounds/cream.wav"));
        EXPECT_FALSE(isPlaying("Sounds/razor.wav"));
        EXPECT_EQ(spa_->getShowerParticles(), nullptr);
        EXPECT_EQ(spa_->getCreamParticles(), nullptr);
        EXPECT_TRUE(all<engine::ParticleSystem>(spa_->getTool()).empty());
        // The tool can be picked up again.
        press();
        EXPECT_EQ(spa_->getTool()->getTag(), LegSpaScene::kToolHeld);
        release();
    }
}

// The cheer comes with the next button, once: later completions find the
// button shown and say nothing more.
TEST_F(LegSpaTreatmentTest, TheNextButtonComesWithACheerOnce) {
    treatFully();
    ASSERT_TRUE(spa_->nextButton->isVisible());
    EXPECT_TRUE(isPlaying("Sounds/vo_guide_spa_done.wav"));
    // Long enough for the cheer to end, so that one heard later would be a new one.
    wait(3.0);
    EXPECT_FALSE(isPlaying("Sounds/vo_guide_spa_done.wav"));
    // One move of scrub and one of sponge bring the scrub from 0 to 2 and back to 0, so all steps
    // are done again when the sponge is let go. That completion must stay silent.
    stroke(kScrub, 1);
    stroke(kSponge, 1);
    wait(3.0);
    EXPECT_FALSE(isPlaying("Sounds/vo_guide_spa_done.wav"));
    EXPECT_TRUE(spa_->nextButton->isVisible());
}

TEST_F(LegSpaTreatmentTest, TheFullTreatmentShowsTheNextButtonOnceWithSoapStillOn) {
    treatFully();
    EXPECT_EQ(spa_->getHairLeg()->getOpacity(), 0);
    EXPECT_EQ(spa_->getDirtLeg()->getOpacity(), 0);
    EXPECT_EQ(spa_->getScrubLeg()->getOpacity(), 0);
    // Soap left on the leg doesn't hold up completion, and neither does cream that has faded since
    // it was applied.
    EXPECT_EQ(spa_->getSoapLeg()->getOpacity(), 255);
    EXPECT_EQ(spa_->getCreamLeg()->getOpacity(), 0);  // faded by the later tool choices
    engine::MenuItem* next = spa_->nextButton;
    ASSERT_TRUE(next->isVisible());

    // The sparkle fires at the button's position, taken as a background point.
    const Vec2 at{0.89f * director().getWinSize().width, 0.8f * bg().height};
    int atButton = 0;
    // Adds 1 for a burst exactly at the button. Other sparkles may still be alive from the last
    // strokes, so the total number of bursts would not do.
    for (auto* b : bursts()) atButton += b->getPosition() == at;
    EXPECT_EQ(atButton, 1);

    // To and fro: 20 design units to the right and back, once a second.
    EXPECT_EQ(next->numberOfRunningActions(), 1u);
    float left = at.x, right = at.x;
    int turns = 0;
    float last = next->getPositionX(), direction = 0;
    // 110 frames are about 1.8 seconds. With half a second each way, the button turns at about
    // 0.5, 1.0 and 1.5 seconds, which makes the three turns expected below.
    for (int i = 0; i < 110; ++i) {
        frames(1);
        const float x = next->getPositionX();
        left = std::min(left, x);
        right = std::max(right, x);
        if (x != last) {
            const float d = x > last ? 1.0f : -1.0f;
            // Counts a change of direction; a direction of 0 means that nothing has moved yet, so
            // the first movement isn't a turn.
            turns += direction != 0 && d != direction;
            direction = d;
        }
        last = x;
        EXPECT_FLOAT_EQ(next->getPositionY(), at.y);
    }
    EXPECT_FLOAT_EQ(left, at.x);
    EXPECT_FLOAT_EQ(right, at.x + 20);
    EXPECT_EQ(turns, 3);  // under two seconds: right, left, right, left

    // Treating on changes nothing about the button.
    stroke(kShower, 3);
    // Gives the water two seconds to fade and any burst time to end before both are checked.
    wait(2.0);
    EXPECT_TRUE(next->isVisible());
    EXPECT_EQ(next->numberOfRunningActions(), 1u);
    EXPECT_TRUE(bursts().empty());
    // The completion has washed the water away again.
    EXPECT_EQ(spa_->getDropLeg()->getOpacity(), 0);
}

// Every case leaves out one step and does the others. The last one does scrub but skips the
// sponge, so the scrub stays at 2: it has to be applied and also washed off.
TEST_F(LegSpaTreatmentTest, CompletionNeedsEveryStep) {
    struct Case {
        const char* missing;
        std::vector<std::pair<Tool, int>> strokes;
    } cases[] = {
        {"hair", {{kCream, 1}, {kScrub, 1}, {kSponge, 1}, {kSoap, 102}}},
        {"dirt", {{kRazor, 102}, {kCream, 1}, {kScrub, 1}, {kSponge, 1}}},
        {"cream", {{kRazor, 102}, {kScrub, 1}, {kSponge, 1}, {kSoap, 102}}},
        {"scrub", {{kRazor, 102}, {kCream, 1}, {kSponge, 1}, {kSoap, 102}}},
        {"scrub washed off", {{kRazor, 102}, {kCream, 1}, {kScrub, 1}, {kSoap, 102}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.missing);
        // A fresh scene for each case, since progress from the one before would fill in the
        // missing step.
        openSpa();
        for (const auto& [tool, moves] : c.strokes) stroke(tool, moves);
        // One more touch end, away from the tool, gives completion another chance to be noticed;
        // the button must stay hidden all the same.
        tapAt(world({700, 60}));
        EXPECT_FALSE(spa_->nextButton->isVisible());
    }
}

TEST_F(LegSpaTreatmentTest, ACancelNeverCompletesButAnyLaterTouchEndDoes) {
    stroke(kRazor, 102);
    stroke(kCream, 1);
    stroke(kScrub, 1);
    stroke(kSponge, 1);
    // The last step is spelled out here because it has to end in a cancel, not in a normal
    // release.
    take(kSoap);
    press();
    rub(102);
    cancel();
    // The work itself is done, with the dirt at 0, so the hidden button is due to the cancel
    // alone. The next ordinary touch end then brings it.
    EXPECT_EQ(spa_->getDirtLeg()->getOpacity(), 0);
    EXPECT_FALSE(spa_->nextButton->isVisible());
    // A touch far from the tool: nothing is held, but the test runs.
    tapAt(world({700, 60}));
    EXPECT_TRUE(spa_->nextButton->isVisible());
}

}  // namespace
